// Shared test helpers: a temporary folder per test, small fixture writers, the test sound bank.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zv::test {

// A fresh folder under the system temp folder, removed when the object dies.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

// Interleaved 16-bit PCM written as a canonical WAV file.
void writeWav16(const std::string& path, const std::vector<std::int16_t>& samples, int rate, int channels);

// A sine of `hz` at `amplitude` (0..1), `frames` frames, `channels` interleaved copies.
std::vector<std::int16_t> sine16(double hz, double amplitude, std::int64_t frames, int rate, int channels);

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::string& path);

// Runs a command line with the shell of the test machine (fixture tools only: sox, lame); true on exit 0.
bool runTool(const std::string& commandLine);
bool haveTool(const std::string& name);

// The small General MIDI bank the tests load (Debian's timgm6mb-soundfont).
std::string testSoundFont();

}  // namespace zv::test
