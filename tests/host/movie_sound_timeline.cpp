// The timeline that keeps a movie's sound in place against its pictures: pieces land where their
// timestamps put them, a gap reads as silence, a piece that comes after its time was read is skipped
// (the rest keeps its place), small timestamp jitter joins pieces seamlessly, and a writer that laps
// the reader (no reader at all: the null output) never makes it read stale or wrong frames.
#include <gtest/gtest.h>

#include <vector>

#include "movie/movie_sound.h"

namespace {

constexpr int kRate = MovieSoundRing::kRate;

// `frames` stereo frames whose both values are `value`.
std::vector<int16_t> piece(int frames, int16_t value) { return std::vector<int16_t>(frames * 2, value); }

// Reads `frames` frames; returns the left values (-1 for frames that did not come).
std::vector<int> take(MovieSoundRing& ring, int frames) {
  std::vector<int16_t> out(frames * 2, -1);
  int got = ring.read(out.data(), frames);
  std::vector<int> left(frames, -1);
  for (int i = 0; i < got; ++i) left[i] = out[i * 2];
  return left;
}

TEST(MovieSoundTimeline, PiecesLandAtTheirTimesWithSilenceBetween) {
  MovieSoundRing ring;
  ring.write(0, piece(1000, 7).data(), 1000);
  ring.write(kRate, piece(1000, 9).data(), 1000);  // one second later
  std::vector<int> a = take(ring, 1000);
  EXPECT_EQ(a.front(), 7);
  EXPECT_EQ(a.back(), 7);
  std::vector<int> gap = take(ring, kRate - 1000);
  EXPECT_EQ(gap.front(), 0);
  EXPECT_EQ(gap.back(), 0);
  EXPECT_EQ(take(ring, 1000).front(), 9);
}

TEST(MovieSoundTimeline, JitterJoinsAndLatePiecesAreSkipped) {
  MovieSoundRing ring;
  ring.write(0, piece(4410, 1).data(), 4410);
  // 10 ms early or late: still the continuation.
  ring.write(4410 - 441, piece(4410, 2).data(), 4410);
  ring.write(2 * 4410 + 441, piece(4410, 3).data(), 4410);
  EXPECT_EQ(ring.writtenUpTo(), 3 * 4410);
  std::vector<int> all = take(ring, 3 * 4410);
  EXPECT_EQ(all[4409], 1);
  EXPECT_EQ(all[4410], 2);
  EXPECT_EQ(all[2 * 4410], 3);
  // The reader ran ahead of the decoder: silence took the place, and what comes late is skipped so
  // that the next piece still plays at its own time.
  std::vector<int> early = take(ring, 4410);
  EXPECT_EQ(early.front(), 0);
  ring.write(3 * 4410, piece(4410, 4).data(), 4410);  // its time has been read
  ring.write(4 * 4410, piece(4410, 5).data(), 4410);
  EXPECT_EQ(take(ring, 4410).front(), 5);
}

TEST(MovieSoundTimeline, ReaderStartsWhereTheClockIsAndEndsAfterTheLastPiece) {
  MovieSoundRing ring;
  ring.write(0, piece(kRate, 1).data(), kRate);
  ring.write(kRate, piece(kRate, 2).data(), kRate);
  ring.startReaderAt(kRate + 100);
  EXPECT_EQ(take(ring, 10).front(), 2);
  ring.finish();
  std::vector<int16_t> out(2 * kRate * 2);
  EXPECT_EQ(ring.read(out.data(), 2 * kRate), kRate - 110);  // only what is left
  EXPECT_EQ(ring.read(out.data(), 10), 0);
}

TEST(MovieSoundTimeline, AWriterThatLapsTheReaderLeavesOnlyTheLatestFrames) {
  MovieSoundRing ring;
  const int64_t cap = MovieSoundRing::kCapacity;
  for (int64_t at = 0; at < 3 * cap; at += 4410)
    ring.write(at, piece(4410, static_cast<int16_t>(at / 4410)).data(), 4410);
  // The reader never read: it goes on from the oldest frame still held.
  std::vector<int> next = take(ring, 1);
  EXPECT_EQ(next.front(), static_cast<int>((ring.writtenUpTo() - cap) / 4410));
  // A piece longer than the ring keeps its end.
  MovieSoundRing big;
  std::vector<int16_t> huge(static_cast<size_t>(cap + 1000) * 2, 3);
  huge[huge.size() - 2] = 4;
  big.write(0, huge.data(), static_cast<int>(cap + 1000));
  EXPECT_EQ(big.writtenUpTo(), cap + 1000);
  big.startReaderAt(cap + 999);
  EXPECT_EQ(take(big, 1).front(), 4);
}

}  // namespace
