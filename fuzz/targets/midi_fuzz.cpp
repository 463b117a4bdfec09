// PlayMusic's MIDI songs: a Standard MIDI file checked chunk by chunk, then played by FluidSynth, a
// bounded stretch of it rendered, then rewound and rendered again.
//
// The decoder loads the system's General MIDI SoundFont (megabytes) for every song; here FluidSynth's
// SoundFont load is redirected (the link option --wrap=fluid_synth_sfload) to a SoundFont of a few
// hundred bytes written at start-up (support/tiny_soundfont.h), so each input costs the MIDI file's
// reading and playing rather than the bank's loading. The decoder still finds a system SoundFont
// first, as a game's run does.
#include <fluidsynth.h>

#include <cstdlib>

#include "audio/decode/pcm_source.h"
#include "support/fuzz_file.h"
#include "support/render_song.h"
#include "support/tiny_soundfont.h"

extern "C" int __real_fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets);

extern "C" int __wrap_fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets) {
  static const std::string tiny = writeTinySoundFont();
  return __real_fluid_synth_sfload(synth, tiny.c_str(), reset_presets);
}

// FluidSynth loads a SoundFont's samples in an OpenMP loop; a team of threads for a few hundred bytes
// would only spin between inputs.
extern "C" void omp_set_num_threads(int);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  omp_set_num_threads(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  const std::string& path = file.write(".mid", data, size);
  std::unique_ptr<PcmSource> song = openMidiSong(path);
  if (song) renderSongBounded(*song);
  return 0;
}
