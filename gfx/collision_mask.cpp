// The word-shift collision tests on one-bit masks.
#include "gfx/collision_mask.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace collision {

namespace {
constexpr uint32_t leftAt(int n) { return 0xFFFFFFFFu >> n; }
constexpr uint32_t rightAt(int n) { return 0xFFFFFFFFu << (31 - n); }
}  // namespace

const uint32_t leftMask[32] = {
    leftAt(0),  leftAt(1),  leftAt(2),  leftAt(3),  leftAt(4),  leftAt(5),  leftAt(6),  leftAt(7),
    leftAt(8),  leftAt(9),  leftAt(10), leftAt(11), leftAt(12), leftAt(13), leftAt(14), leftAt(15),
    leftAt(16), leftAt(17), leftAt(18), leftAt(19), leftAt(20), leftAt(21), leftAt(22), leftAt(23),
    leftAt(24), leftAt(25), leftAt(26), leftAt(27), leftAt(28), leftAt(29), leftAt(30), leftAt(31)};
const uint32_t rightMask[32] = {
    rightAt(0),  rightAt(1),  rightAt(2),  rightAt(3),  rightAt(4),  rightAt(5),  rightAt(6),  rightAt(7),
    rightAt(8),  rightAt(9),  rightAt(10), rightAt(11), rightAt(12), rightAt(13), rightAt(14), rightAt(15),
    rightAt(16), rightAt(17), rightAt(18), rightAt(19), rightAt(20), rightAt(21), rightAt(22), rightAt(23),
    rightAt(24), rightAt(25), rightAt(26), rightAt(27), rightAt(28), rightAt(29), rightAt(30), rightAt(31)};

namespace {

// Rows whose overlap spans two P words (most sprites are at most 64 pixels wide), two rows to a
// register. Each row's pair of words is taken as one 64-bit number, first word high, so that a single
// shift carries Q's bits from its first word into its second. Q's second word is read only when the row
// has one (kQHasTail); the last column's mask applies to P's second word.
#if defined(__SSE2__)
template <bool kQHasTail>
bool twoWordRowsCollide(const uint32_t* pw, int pPitch, const uint32_t* qw, int qPitch, int rows, int shift,
                        uint32_t endMask) {
  const __m128i count = _mm_cvtsi32_si128(shift);
  const __m128i keep = _mm_set_epi32(-1, static_cast<int>(endMask), -1, static_cast<int>(endMask));
  const __m128i zero = _mm_setzero_si128();
  auto rowP = [](const uint32_t* w) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w)); };
  auto rowQ = [](const uint32_t* w) {
    return kQHasTail ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w))
                     : _mm_cvtsi32_si128(static_cast<int>(w[0]));
  };
  // Both 64-bit lanes: swap the words (first word high), shift Q, and keep the common bits.
  auto common = [&](__m128i pv, __m128i qv) {
    constexpr int kSwap = _MM_SHUFFLE(2, 3, 0, 1);
    return _mm_and_si128(_mm_shuffle_epi32(pv, kSwap), _mm_srl_epi64(_mm_shuffle_epi32(qv, kSwap), count));
  };
  auto any = [&](__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, keep), zero)) != 0xFFFF;
  };
  for (; rows >= 2; rows -= 2, pw += 2 * pPitch, qw += 2 * qPitch) {
    const __m128i pv = _mm_unpacklo_epi64(rowP(pw), rowP(pw + pPitch));
    const __m128i qv = _mm_unpacklo_epi64(rowQ(qw), rowQ(qw + qPitch));
    if (any(common(pv, qv))) return true;
  }
  return rows > 0 && any(common(rowP(pw), rowQ(qw)));
}
#else
// The same on 64-bit integers, one row at a time (a 64-bit processor holds a row's pair in one register).
template <bool kQHasTail>
bool twoWordRowsCollide(const uint32_t* pw, int pPitch, const uint32_t* qw, int qPitch, int rows, int shift,
                        uint32_t endMask) {
  const uint64_t keep = 0xFFFFFFFF00000000u | endMask;
  for (; rows > 0; --rows, pw += pPitch, qw += qPitch) {
    const uint64_t pv = (uint64_t{pw[0]} << 32) | pw[1];
    const uint64_t qv = (uint64_t{qw[0]} << 32) | (kQHasTail ? qw[1] : 0u);
    if (pv & (qv >> shift) & keep) return true;
  }
  return false;
}
#endif

}  // namespace

bool masksCollide(const PlacedMask& a, const PlacedMask& b) {
  // P is the mask with the smaller left edge; Q's words are shifted onto P's word grid.
  const PlacedMask& p = b.x >= a.x ? a : b;
  const PlacedMask& q = b.x >= a.x ? b : a;
  // Column offsets into P and row numbers into P and Q are small once the boxes overlap.
  const int left = static_cast<int>(q.x - p.x);
  const int right = static_cast<int>(std::min(p.x + p.width, q.x + q.width) - p.x);
  const int top = static_cast<int>(std::max(p.y, q.y) - p.y);
  const int bottom = static_cast<int>(std::min(p.y + p.height, q.y + q.height) - p.y);
  const int qRow = static_cast<int>(p.y - q.y);  // Q's row at P's row 0

  const int shift = left & 31;
  const int firstWord = left >> 5;
  const int last = right - 1;
  const uint32_t endMask = rightMask[last & 31];
  const int words = (last >> 5) - firstWord;
  // When the overlap ends in a P word that only Q's previous word reaches, Q's row has no word at index
  // `words`: its contribution is the carry alone. That word is then not read (it would lie past the row):
  // word 0 is read in its place and cleared by tailKeep.
  const bool tailInRow = words < q.pitch;
  const int tail = tailInRow ? words : 0;
  const uint32_t tailKeep = tailInRow ? ~0u : 0u;
  // The bits of a Q word that spill into the next P word: w << (32 - shift), and nothing when shift is 0.
  const int carryShift = 31 - shift;

  const uint32_t* pw = p.bits + static_cast<intptr_t>(top) * p.pitch + firstWord;
  const uint32_t* qw = q.bits + static_cast<intptr_t>(top + qRow) * q.pitch;
  const int rows = bottom - top;
  // Rows of one word need no carry: tested without an inner loop, on an end pointer (a row counter would
  // live on the stack for want of registers).
  const uint32_t* const pEnd = pw + static_cast<intptr_t>(rows) * p.pitch;
  if (words == 0) {
    for (; pw != pEnd; pw += p.pitch, qw += q.pitch)
      if (endMask & pw[0] & (qw[0] >> shift)) return true;
    return false;
  }
  if (words == 1) {
    return tailInRow ? twoWordRowsCollide<true>(pw, p.pitch, qw, q.pitch, rows, shift, endMask)
                     : twoWordRowsCollide<false>(pw, p.pitch, qw, q.pitch, rows, shift, endMask);
  }
  for (int r = 0; r < rows; ++r, pw += p.pitch, qw += q.pitch) {
    uint32_t carry = 0;
    for (int i = 0; i < words; ++i) {
      const uint32_t w = qw[i];
      if (((w >> shift) | carry) & pw[i]) return true;
      carry = (w << carryShift) << 1;
    }
    if (endMask & (((qw[tail] & tailKeep) >> shift) | carry) & pw[words]) return true;
  }
  return false;
}

bool maskHitsRect(const PlacedMask& a, int64_t rx, int64_t ry, int64_t rw, int64_t rh) {
  // The overlap in the mask's own columns and rows.
  const int64_t l = std::max(rx, a.x) - a.x;
  const int64_t r = std::min(rx + rw, a.x + a.width) - a.x;
  const int64_t t = std::max(ry, a.y) - a.y;
  const int64_t b = std::min(a.y + a.height, ry + rh) - a.y;
  // A rectangle of width or height ≤ 0 holds no pixel, though the box test lets it through when its
  // corner lies inside the frame; the word arithmetic below would then test columns outside it.
  if (l >= r || t >= b) return false;

  const int firstWord = static_cast<int>(l >> 5);
  const int lastWord = static_cast<int>((r - 1) >> 5);
  const int count = lastWord - firstWord;
  uint32_t startMask = leftMask[l & 31];
  const uint32_t endMask = rightMask[(r - 1) & 31];
  if (count == 0) startMask &= endMask;

  for (int64_t row = t; row < b; ++row) {
    const uint32_t* p = a.bits + static_cast<intptr_t>(row) * a.pitch + firstWord;
    if (startMask & p[0]) return true;
    for (int i = 1; i < count; ++i)
      if (p[i]) return true;
    if (count > 0 && (endMask & p[count])) return true;
  }
  return false;
}

}  // namespace collision
