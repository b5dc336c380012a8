/*
 * Gives tests a scratch folder tied to an object's lifetime, plus helpers that write and read
 * small files, make sine samples and run shell commands. The WAV writer builds its header by hand
 * through put16 and put32, which append to the stream in call order, so the sequence of calls is
 * the file layout.
 */
#include "test_support.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace zv::test {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("zvtest-" + std::to_string(rd()) + "-" + std::to_string(attempt));
    // False means the name is already taken, so another is tried; other errors throw at once.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(path_, ec);
}

// Bytes are split off low first, so the file is little-endian whatever the host's byte order.
static void put16(std::ofstream& f, std::uint16_t v) {
  char b[2] = {char(v & 0xff), char(v >> 8)};
  f.write(b, 2);
}
static void put32(std::ofstream& f, std::uint32_t v) {
  char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
  f.write(b, 4);
}

void writeWav16(const std::string& path, const std::vector<std::int16_t>& samples, int rate, int channels) {
  std::ofstream f(path, std::ios::binary);
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. 100 samples give 236.
  put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);
  put16(f, std::uint16_t(channels));
  put32(f, std::uint32_t(rate));
  put32(f, std::uint32_t(rate * channels * 2));
  put16(f, std::uint16_t(channels * 2));
  put16(f, 16);
  f.write("data", 4);
  put32(f, dataBytes);
  for (auto s : samples) put16(f, std::uint16_t(s));
}

std::vector<std::int16_t> sine16(double hz, double amplitude, std::int64_t frames, int rate, int channels) {
  std::vector<std::int16_t> out(std::size_t(frames * channels));
  for (std::int64_t i = 0; i < frames; ++i) {
    // Amplitude 1 peaks at 32767, the largest 16-bit value.
    auto v = std::int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * double(i) / rate)));
    for (int c = 0; c < channels; ++c) out[std::size_t(i * channels + c)] = v;
  }
  return out;
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as empty, the same as an empty file.
std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool runTool(const std::string& commandLine) { return std::system(commandLine.c_str()) == 0; }

bool haveTool(const std::string& name) { return runTool("command -v " + name + " >/dev/null 2>&1"); }

std::string testSoundFont() { return "/usr/share/sounds/sf2/TimGM6mb.sf2"; }

}  // namespace zv::test
