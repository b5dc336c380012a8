// Writes the seed files of the MIDI reader's fuzzer: small files of every kind the reader meets.
// Usage: make_seeds <folder>. Built and run by scripts/fuzz.sh.
#include "smf_writer.h"
#include "test_support.h"

#include <string>

using zv::test::SmfTrack;
using Bytes = std::vector<std::uint8_t>;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  auto put = [&](const std::string& name, const Bytes& b) { zv::test::writeBytes(dir + "/" + name + ".mid", b); };

  SmfTrack notes, meta, sysex;
  for (int i = 0; i < 8; ++i) notes.note(std::uint32_t(i) * 240, 200, i % 3, 60 + i);
  notes.raw(2000, {0x90, 0x3C, 0x40}).raw(2010, {0x3E, 0x40});  // running status
  meta.tempo(0, 500000).timeSignature(0, 4, 2).raw(0, {0xFF, 0x59, 0x02, 0xFD, 0x00});
  meta.tempo(480, 250000).tempo(480, 300000).meta(480, 0x06, "verse").meta(500, 0x05, "la").meta(520, 0x01, "text");
  sysex.sysex(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}).sysex(0, {0x01, 0x02});
  sysex.raw(0, {0xF7, 0x02, 0x04, 0xF7}).control(0, 0, 101, 0).control(0, 0, 100, 0).control(0, 0, 6, 12);
  sysex.pitchBend(5, 0, 0x2800).program(5, 1, 5).raw(5, {0xD1, 0x40}).raw(6, {0xA1, 60, 30});

  const Bytes format0 = zv::test::smfFile(0, 480, {notes});
  const Bytes format1 = zv::test::smfFile(1, 480, {meta, notes, sysex});
  put("format0", format0);
  put("format1", format1);
  Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0};
  riff.insert(riff.end(), format0.begin(), format0.end());
  put("riff", riff);
  Bytes smpte = format0;
  smpte[12] = 0xE7, smpte[13] = 0x28;
  put("smpte", smpte);
  Bytes wrong = format1;
  wrong[21] = 0x03;  // the first track's length is far too short
  put("wronglength", wrong);
  put("cut", Bytes(format1.begin(), format1.end() - 20));
  SmfTrack tempos;
  for (std::uint32_t i = 1; i < 60; ++i) tempos.tempo(i, i * 1000);
  put("tempos", zv::test::smfFile(0, 96, {tempos}));
  return 0;
}
