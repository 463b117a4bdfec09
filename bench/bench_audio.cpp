// Audio, each figure from one run of one process, with OpenAL Soft writing its mix to a WAV file (so
// the benchmark needs no sound device and can look at what played):
//  - LoadSound of a 10-second 16-bit stereo WAV, against libsndfile's sf_readf_short of the same file
//    alone (target: at most 1.2x the time), in processor time of the program's thread, best of 9;
//  - LoadSound of a 30-second Ogg/Vorbis stereo song, against libsndfile decoding the same file into
//    memory of its own (target: at most 1.2x the time);
//  - PlaySound call cost (target: at most 5 us);
//  - CPU time of the process while 32 voices and one music stream play and the program's thread
//    sleeps, as a fraction of real time: OpenAL Soft's mixer and the stream thread (target: 3 % of
//    one core);
//  - latency from PlaySound to its first non-silent sample in the rendered mix (target: 30 ms); the
//    mix starts when the output device opens, inside the first LoadSound, and is timed from the end of
//    that call, so the figure is an upper bound (it includes the rest of the device's setup).
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_symbols.h"
#include "core/strings.h"
#include "host/quiet_debugger.h"
#include "krandle/host.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

struct {
  int (*loadSound)(StringObject*);
  void (*freeSound)(int);
  void (*loopSound)(int);
  int (*playSound)(int);
  int (*playMusic)(StringObject*);
  void (*stopChannel)(int);
  void (*delay)(int);
} cmd;

std::string dir;
double loadSeconds, sndfileSeconds, oggLoadSeconds, oggSndfileSeconds, playSeconds, cpuFraction;
int64_t playBytes;
std::string mixPath;
constexpr int kLoads = 9, kOggLoads = 3, kPlays = 2000;

void writeSine(const std::string& path, int channels, double seconds, double freq, int format) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<short> frames(static_cast<size_t>(seconds * 44100) * channels);
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i] =
        static_cast<short>(12000 * std::sin(2 * M_PI * freq * static_cast<double>(i / channels) / 44100));
  sf_writef_short(f, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
  sf_close(f);
}

double threadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The baseline: libsndfile's own decode of a whole file into `frames` (kept between calls where the
// caller keeps the vector). A function of its own, so that a profiler can set it beside LoadSound.
[[gnu::noinline]] void sndfileDecode(const std::string& path, std::vector<short>& frames) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  frames.resize(static_cast<size_t>(info.frames) * info.channels);
  sf_readf_short(f, frames.data(), info.frames);
  sf_close(f);
}

void program() {
  const std::string big = dir + "/big.wav", blip = dir + "/blip.wav", music = dir + "/music.ogg",
                    song = dir + "/song.ogg";
  writeSine(big, 2, 10, 440, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  writeSine(blip, 1, 0.25, 880, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  writeSine(music, 1, 5, 330, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  writeSine(song, 2, 30, 550, SF_FORMAT_OGG | SF_FORMAT_VORBIS);

  // The first play, for the latency: the device opens in this LoadSound and mixes silence until the
  // play. The wave writer mixes in real time and writes each period once it is mixed, so the bytes in
  // the file when PlaySound returns are mix that was done before the play: the sound's onset counted
  // from there bounds the latency from above.
  int b = cmd.loadSound(newString(blip.c_str()));
  cmd.delay(300);
  cmd.playSound(b);
  struct stat st {};
  playBytes = stat(mixPath.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  cmd.delay(300);

  // Rounds alternate between LoadSound and the baseline and each keeps its best, in processor time of
  // this thread: the mixer's thread and the machine's other work stay out of both figures.
  std::vector<short> frames;
  loadSeconds = sndfileSeconds = oggLoadSeconds = oggSndfileSeconds = 1e30;
  for (int i = 0; i < kLoads; ++i) {
    double c = threadCpuSeconds();
    cmd.freeSound(cmd.loadSound(newString(big.c_str())));
    loadSeconds = std::min(loadSeconds, threadCpuSeconds() - c);
    c = threadCpuSeconds();
    sndfileDecode(big, frames);
    sndfileSeconds = std::min(sndfileSeconds, threadCpuSeconds() - c);
  }
  // A long compressed song: the decoding itself dominates, so LoadSound should cost what libsndfile's
  // decode into a fresh buffer of the song's size costs.
  for (int i = 0; i < kOggLoads; ++i) {
    double c = threadCpuSeconds();
    cmd.freeSound(cmd.loadSound(newString(song.c_str())));
    oggLoadSeconds = std::min(oggLoadSeconds, threadCpuSeconds() - c);
    c = threadCpuSeconds();
    std::vector<short> decoded;
    sndfileDecode(song, decoded);
    oggSndfileSeconds = std::min(oggSndfileSeconds, threadCpuSeconds() - c);
  }

  Clock::time_point t;
  // The median call: a call that the machine's other work interrupted does not count.
  std::vector<double> calls(kPlays);
  for (int i = 0; i < kPlays; ++i) {
    t = Clock::now();
    int c = cmd.playSound(b);
    calls[i] = secondsSince(t);
    cmd.stopChannel(c);
  }
  std::nth_element(calls.begin(), calls.begin() + kPlays / 2, calls.end());
  playSeconds = calls[kPlays / 2];

  cmd.loopSound(b);
  for (int i = 0; i < 32; ++i) cmd.playSound(b);
  cmd.playMusic(newString(music.c_str()));
  cmd.delay(200);
  double cpu = cpuSeconds();
  t = Clock::now();
  cmd.delay(2000);
  cpuFraction = (cpuSeconds() - cpu) / secondsSince(t);
}

// Seconds from the mix's position `fromBytes` (a size of the file while it was written) to its first
// sample above a small threshold, or -1 when there is none.
double firstSoundAfter(const std::string& path, int64_t fromBytes) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return -1;
  std::error_code error;
  const int64_t frameBytes = 2 * info.channels;
  const int64_t header =
      static_cast<int64_t>(std::filesystem::file_size(path, error)) - info.frames * frameBytes;
  const int64_t from = (fromBytes - header) / frameBytes;
  std::vector<short> buf(4096 * info.channels);
  sf_count_t at = 0, n;
  while ((n = sf_readf_short(f, buf.data(), 4096)) > 0) {
    for (sf_count_t i = 0; i < n * info.channels; ++i)
      if (std::abs(buf[i]) > 300) {
        sf_close(f);
        return static_cast<double>(at + i / info.channels - from) / info.samplerate;
      }
    at += n;
  }
  sf_close(f);
  return -1;
}

struct ErrorPrinter : QuietDebugger {
  void debugError(const char* m) override { std::fprintf(stderr, "error: %s\n", m); }
};

}  // namespace

int main() {
  char pattern[] = "/tmp/bench_audio_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  dir = pattern;
  mixPath = dir + "/mix.wav";
  const std::string& mix = mixPath;
  const std::string conf = dir + "/alsoft.conf";
  std::ofstream(conf)
      << "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n[wave]\nfile = " << mix
      << "\n";
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", conf.c_str(), 1);

  krandle::HostRuntime* host = runtimeGetRuntime();
  auto symbols = walkSymbols(host);
  bool ok = lookUp(symbols, cmd.loadSound, "%LoadSound$filename") &&
            lookUp(symbols, cmd.freeSound, "FreeSound%sound") &&
            lookUp(symbols, cmd.loopSound, "LoopSound%sound") &&
            lookUp(symbols, cmd.playSound, "%PlaySound%sound") &&
            lookUp(symbols, cmd.playMusic, "%PlayMusic$midifile") &&
            lookUp(symbols, cmd.stopChannel, "StopChannel%channel") &&
            lookUp(symbols, cmd.delay, "Delay%millisecs");
  if (!ok) return 1;
  ErrorPrinter debugger;
  host->execute(program, "", &debugger, false, 0);

  std::printf(
      "LoadSound 10 s 16-bit stereo WAV: %.2f ms, sf_readf_short alone: %.2f ms, ratio %.2fx (target <= "
      "1.2x)\n",
      loadSeconds * 1e3, sndfileSeconds * 1e3, loadSeconds / sndfileSeconds);
  std::printf(
      "LoadSound 30 s Ogg/Vorbis stereo: %.1f ms, libsndfile decode alone: %.1f ms, ratio %.2fx (target <= "
      "1.2x)\n",
      oggLoadSeconds * 1e3, oggSndfileSeconds * 1e3, oggLoadSeconds / oggSndfileSeconds);
  std::printf("PlaySound: %.2f us per call, median (target <= 5 us)\n", playSeconds * 1e6);
  std::printf("mixing 32 voices and one music stream: %.1f %% of one core (target <= 3 %%)\n",
              cpuFraction * 100);
  double onset = playBytes < 0 ? -1 : firstSoundAfter(mix, playBytes);
  if (onset < 0)
    std::printf("latency PlaySound to first sound: no sound found in the mix\n");
  else
    std::printf("latency PlaySound to first sound: at most %.1f ms (target <= 30 ms)\n", onset * 1e3);
  std::filesystem::remove_all(dir);
  return 0;
}
