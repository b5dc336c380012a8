// The one FFmpeg loader, each case in a process of its own (a success is kept for the process): the
// folder first, the bare sonames next, a missing library, the optional libswresample, a retried failure.
#include "platform/ffmpeg/ffmpeg_library.h"
#include "test_support.h"

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace zv::test {
namespace {

using namespace zv::ffmpeg;

// The order matters: the tests replace entries by position (1 is libswresample, 3 is libavcodec)
// and read position 4 of FFmpegLibHandles.
const std::array<std::string, 5> kSonames{"libavutil.so.57", "libswresample.so.4", "libswscale.so.6",
                                          "libavcodec.so.59", "libavformat.so.59"};

// Asks the dynamic linker for the handle's link map, whose l_name is the path the library was
// loaded from. That tells a copy in the test folder from the system's own. A null handle or a
// failed query gives an empty string.
std::string openedPath(void* handle) {
  link_map* map = nullptr;
  if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return {};
  return map->l_name;
}

struct Lines {
  std::vector<std::string> all;
  Lines() {
    SetConsoleSink([this](const std::string& l) { all.push_back(l); });
  }
  long count(const std::string& prefix) const {
    // rfind with position 0 can match at the start of the line alone, so this is a test for the
    // prefix.
    return std::count_if(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
};

// Runs `body` in a child process; the child exits 0 when `body` returned true.
template <class Body>
void inOwnProcess(Body body) {
  // In the threadsafe style GoogleTest starts the test program again for the child, which runs the
  // test up to the EXPECT_EXIT. Code before inOwnProcess therefore runs in both processes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The result of body crosses the process border as an exit code. The child's output is not
  // checked, as the empty pattern matches whatever it prints.
  EXPECT_EXIT(std::exit(body() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

std::string systemFolder() {
  const std::string lib = "/usr/lib/x86_64-linux-gnu/";
  return std::filesystem::exists(lib + kSonames[0]) ? lib : std::string();
}

TEST(FFmpegLoaderTest, LibrariesInTheFolderAreTakenFromThere) {
  const std::string sys = systemFolder();
  if (sys.empty()) GTEST_SKIP() << "FFmpeg's libraries are not where Debian puts them";
  TempDir dir;
  // copy_file follows symbolic links, so the folder gets real library files under their sonames.
  for (const auto& name : kSonames) std::filesystem::copy_file(sys + name, dir.file(name));
  inOwnProcess([&] {
    Lines lines;
    SetFFmpegFolder(dir.path().string() + "/");
    const bool ok = LoadFFmpeg() && FFmpegTable() != nullptr;
    const std::string path = openedPath(FFmpegLibHandles[4]);
    std::cerr << "opened " << path << "\n";
    // The path must begin with the folder: had the loader gone on to the bare soname, the system's
    // path would stand here.
    return ok && path.rfind(dir.path().string(), 0) == 0 && lines.count("[FFmpeg] FAIL") == 0 &&
           lines.count("[FFmpeg] VerifyFFmpegStructs: skip") == 1;
  });
}

TEST(FFmpegLoaderTest, AnEmptyFolderFallsBackToTheBareSonames) {
  TempDir dir;
  inOwnProcess([&] {
    Lines lines;
    SetFFmpegFolder(dir.path().string() + "/");
    const bool ok = LoadFFmpeg();
    const std::string path = openedPath(FFmpegLibHandles[4]);
    // Here the path must not begin with the folder. It must also be non-empty, since an empty path
    // would pass that check without a library being open.
    return ok && !path.empty() && path.rfind(dir.path().string(), 0) != 0 && lines.count("[FFmpeg] FAIL") == 0;
  });
}

TEST(FFmpegLoaderTest, ANameFoundNowhereFailsWithOneLineAndIsTriedAgainNextTime) {
  TempDir dir;
  inOwnProcess([&] {
    Lines lines;
    auto names = kSonames;
    // Replaces libavcodec with a name found neither in the folder nor by the linker.
    names[3] = "libavcodec-missing.so.0";
    SetFFmpegFolder(dir.path().string() + "/");
    SetFFmpegLibNames(names);
    const std::string line = "[FFmpeg] FAIL load " + dir.path().string() + "/libavcodec-missing.so.0";
    const bool first = LoadFFmpeg();
    const bool once = lines.count(line) == 1 && lines.count("[FFmpeg] FAIL") == 1 && !FFmpegTable();
    // The second call has to try again: the count of the failure line going from 1 to 2 shows that
    // the first failure was not kept.
    const bool second = LoadFFmpeg();
    return !first && once && !second && lines.count(line) == 2 &&
           lines.count("[FFmpeg] VerifyFFmpegStructs: skip") == 2;
  });
}

TEST(FFmpegLoaderTest, OnlyLibswresampleMissingStillLoads) {
  TempDir dir;
  inOwnProcess([&] {
    Lines lines;
    auto names = kSonames;
    // Position 1 is libswresample, the one library whose absence the loader accepts.
    names[1] = "libswresample-missing.so.0";
    SetFFmpegFolder(dir.path().string() + "/");
    SetFFmpegLibNames(names);
    const bool ok = LoadFFmpeg();
    const ffmpeg::FfmpegLibrary* t = FFmpegTable();
    // One failed load is reported, yet the table exists and sws_scale is filled in, so the other
    // libraries were still bound.
    return ok && t && t->sws_scale && lines.count("[FFmpeg] FAIL load ") == 1 &&
           lines.count("[FFmpeg] FAIL: simboli") == 0;
  });
}

}  // namespace
}  // namespace zv::test
