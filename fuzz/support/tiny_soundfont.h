// A SoundFont of a few hundred bytes for the MIDI target: one looped sine cycle, one instrument over
// it, and two presets (melodic bank 0 program 0 and the drum bank 128 program 0) that play it;
// FluidSynth substitutes program 0 for every other program. Loading it costs microseconds, where a
// General MIDI bank costs milliseconds per song.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tiny_soundfont {

inline void put16(std::string& s, unsigned v) { s += char(v & 0xff), s += char(v >> 8 & 0xff); }
inline void put32(std::string& s, uint32_t v) { put16(s, v & 0xffff), put16(s, v >> 16); }
inline void putName(std::string& s, const char* name) {
  char field[20] = {};
  std::strncpy(field, name, sizeof field - 1);
  s.append(field, sizeof field);
}
inline std::string chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  put32(s, static_cast<uint32_t>(body.size()));
  s += body;
  if (body.size() % 2) s += '\0';
  return s;
}
inline std::string list(const char* type, const std::string& chunks) { return chunk("LIST", type + chunks); }

// The SoundFont's bytes.
inline std::string bytes() {
  constexpr int kPoints = 64, kPad = 46;  // a sample is followed by 46 zero points
  std::string smpl;
  for (int i = 0; i < kPoints; ++i)
    put16(smpl, static_cast<uint16_t>(int(12000 * std::sin(i * 6.2832 / 32))));
  for (int i = 0; i < kPad; ++i) put16(smpl, 0);

  std::string ifil, isng = std::string("EMU8000") + '\0', inam = std::string("fuzz\0\0", 6);
  put16(ifil, 2), put16(ifil, 1);
  const std::string info = list("INFO", chunk("ifil", ifil) + chunk("isng", isng) + chunk("INAM", inam));
  const std::string sdta = list("sdta", chunk("smpl", smpl));

  std::string phdr, pbag, pmod(10, '\0'), pgen, inst, ibag, imod(10, '\0'), igen, shdr;
  const unsigned banks[2] = {0, 128};
  for (unsigned i = 0; i < 2; ++i) {  // two presets, one zone each, both on instrument 0
    putName(phdr, "tone"), put16(phdr, 0), put16(phdr, banks[i]), put16(phdr, i);
    put32(phdr, 0), put32(phdr, 0), put32(phdr, 0);
    put16(pbag, i), put16(pbag, 0);
    put16(pgen, 41), put16(pgen, 0);  // instrument 0
  }
  putName(phdr, "EOP"), put16(phdr, 0), put16(phdr, 0), put16(phdr, 2);
  put32(phdr, 0), put32(phdr, 0), put32(phdr, 0);
  put16(pbag, 2), put16(pbag, 0);
  put32(pgen, 0);
  putName(inst, "sine"), put16(inst, 0);
  putName(inst, "EOI"), put16(inst, 1);
  put16(ibag, 0), put16(ibag, 0);
  put16(ibag, 2), put16(ibag, 0);
  put16(igen, 54), put16(igen, 1);  // sampleModes: looped
  put16(igen, 53), put16(igen, 0);  // sampleID 0, last in its zone
  put32(igen, 0);
  putName(shdr, "sine");
  put32(shdr, 0), put32(shdr, kPoints), put32(shdr, 8), put32(shdr, 8 + 32), put32(shdr, 44100);
  shdr += char(60), shdr += char(0), put16(shdr, 0), put16(shdr, 1);  // key 60, mono
  putName(shdr, "EOS");
  shdr.append(26, '\0');
  const std::string pdta = list("pdta", chunk("phdr", phdr) + chunk("pbag", pbag) + chunk("pmod", pmod) +
                                            chunk("pgen", pgen) + chunk("inst", inst) + chunk("ibag", ibag) +
                                            chunk("imod", imod) + chunk("igen", igen) + chunk("shdr", shdr));
  return chunk("RIFF", "sfbk" + info + sdta + pdta);
}

}  // namespace tiny_soundfont

// Writes the SoundFont into a memory file of this process and returns a name that opens it.
inline std::string writeTinySoundFont() {
  const std::string sf = tiny_soundfont::bytes();
  const int fd = memfd_create("krandle-fuzz-soundfont", MFD_CLOEXEC);
  if (fd < 0 || ::write(fd, sf.data(), sf.size()) != static_cast<ssize_t>(sf.size())) std::abort();
  return "/proc/self/fd/" + std::to_string(fd);
}
