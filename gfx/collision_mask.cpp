// The word-shift collision tests on one-bit masks.
#include "gfx/collision_mask.h"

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

bool masksCollide(const PlacedMask& a, const PlacedMask& b) {
  // P is the mask with the smaller left edge; Q's words are shifted onto P's word grid.
  const PlacedMask& p = b.x >= a.x ? a : b;
  const PlacedMask& q = b.x >= a.x ? b : a;
  const int left = q.x;
  const int right = std::min(p.x + p.width, q.x + q.width);
  const int top = std::max(p.y, q.y);
  const int bottom = std::min(p.y + p.height, q.y + q.height);

  const int shift = (left - p.x) & 31;
  const int firstWord = (left - p.x) >> 5;
  const int last = right - p.x - 1;
  const uint32_t endMask = rightMask[last & 31];
  const int words = (last >> 5) - firstWord;
  // When the overlap ends in a P word that only Q's previous word reaches, Q's row has no word at index
  // `words`: its contribution is the carry alone, and the word is not read (it would lie past the row).
  const bool tailInRow = words < q.pitch;

  for (int r = top; r < bottom; ++r) {
    const uint32_t* pw = p.bits + static_cast<intptr_t>(r - p.y) * p.pitch + firstWord;
    const uint32_t* qw = q.bits + static_cast<intptr_t>(r - q.y) * q.pitch;
    uint32_t carry = 0;
    for (int i = 0; i < words; ++i) {
      const uint32_t w = qw[i];
      if (((w >> shift) | carry) & pw[i]) return true;
      carry = shift ? w << (32 - shift) : 0;
    }
    const uint32_t w = tailInRow ? qw[words] : 0;
    if (endMask & ((w >> shift) | carry) & pw[words]) return true;
  }
  return false;
}

bool maskHitsRect(const PlacedMask& a, int rx, int ry, int rw, int rh) {
  const int l = std::max(rx, a.x);
  const int r = std::min(rx + rw, a.x + a.width);
  const int t = std::max(ry, a.y);
  const int b = std::min(a.y + a.height, ry + rh);
  // A rectangle of width or height ≤ 0 holds no pixel, though the box test lets it through when its
  // corner lies inside the frame; the word arithmetic below would then test columns outside it.
  if (l >= r || t >= b) return false;

  const int firstWord = (l - a.x) >> 5;
  const int lastWord = (r - a.x - 1) >> 5;
  const int count = lastWord - firstWord;
  uint32_t startMask = leftMask[(l - a.x) & 31];
  const uint32_t endMask = rightMask[(r - a.x - 1) & 31];
  if (count == 0) startMask &= endMask;

  for (int row = t; row < b; ++row) {
    const uint32_t* p = a.bits + static_cast<intptr_t>(row - a.y) * a.pitch + firstWord;
    if (startMask & p[0]) return true;
    for (int i = 1; i < count; ++i)
      if (p[i]) return true;
    if (count > 0 && (endMask & p[count])) return true;
  }
  return false;
}

}  // namespace collision
