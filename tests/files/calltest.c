/* A small shared library for CallDLL tests. Every function follows the CallDLL contract:
 * (in data, in size, out data, out size) -> int, cdecl. */

/* Sum of the in-bank's bytes; -1 when it gets no in-bank at all (null pointer with size 0). */
int sum_bytes(const unsigned char* in, int in_size, unsigned char* out, int out_size) {
  if (!in) return in_size == 0 ? -1 : -2;
  int sum = 0;
  for (int i = 0; i < in_size; i++) sum += in[i];
  return sum;
}

/* Writes the in-bank's bytes backwards into the out-bank; the count written. */
int reverse_into(const unsigned char* in, int in_size, unsigned char* out, int out_size) {
  int n = in_size < out_size ? in_size : out_size;
  for (int i = 0; i < n; i++) out[i] = in[in_size - 1 - i];
  return n;
}

/* A checksum of the four arguments' shape: in size * 1000 + out size, negated when out is null. */
int sizes(const unsigned char* in, int in_size, unsigned char* out, int out_size) {
  int r = in_size * 1000 + out_size;
  return out ? r : -r;
}
