// Short videos made once per test program with Debian's ffmpeg: frame n of the picture clips is painted
// the grey level 16 + 2n (so a picture tells its number), the sound is a 440 Hz sine.
#pragma once

#include "platform/ffmpeg/ffmpeg_library.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zv::test {

class VideoFixtures {
public:
  static VideoFixtures& get() {
    static VideoFixtures f;
    return f;
  }

  // The fixture's path, made on first use; empty when ffmpeg could not make it.
  std::string path(const std::string& name) {
    std::lock_guard lock(lock_);
    auto it = made_.find(name);
    if (it != made_.end()) return it->second;
    const std::string out = dir_.file(name);
    const bool ok = make(name, out);
    EXPECT_TRUE(ok) << "cannot make the fixture " << name << " (ffmpeg missing? scripts/install-deps.sh)";
    return made_[name] = ok ? out : std::string();
  }

private:
  bool make(const std::string& name, const std::string& out) {
    const std::string ff = "ffmpeg -nostdin -hide_banner -loglevel error -y ";
    const auto greyOf = [](int w, int h, double seconds) {
      return "-f lavfi -i \"nullsrc=s=" + std::to_string(w) + "x" + std::to_string(h) +
             ":r=25:d=" + std::to_string(seconds) + ",geq=lum='16+2*N':cb=128:cr=128,format=yuv420p\" ";
    };
    const std::string grey = greyOf(160, 120, 3);
    const std::string sine = "-f lavfi -i \"sine=frequency=440:sample_rate=44100:duration=3\" -ac 2 ";
    const std::string h264 = "-c:v libx264 -bf 2 -x264-params keyint=25:min-keyint=25:scenecut=0 -crf 4 ";
    const std::string aac = "-c:a aac -b:a 96k ";
    const std::string q = " '" + out + "'";
    std::string cmd;
    if (name == "clip.mp4") cmd = ff + grey + sine + h264 + aac + "-shortest" + q;
    else if (name == "clip.3gp") cmd = ff + grey + sine + h264 + aac + "-shortest -f 3gp" + q;
    else if (name == "front.mp4") cmd = ff + grey + sine + h264 + aac + "-shortest -movflags +faststart" + q;
    else if (name == "clip.avi") cmd = ff + grey + sine + "-c:v mpeg4 -q:v 2 -g 25 -c:a libmp3lame -shortest" + q;
    else if (name == "sound.mp4") cmd = ff + sine + aac + q;
    else if (name == "picture.mp4") cmd = ff + grey + h264 + q;
    else if (name == "two.mp4") cmd = ff + grey + h264 + "-frames:v 2" + q;  // its first two pictures only
    else if (name == "longer-sound.mp4")  // the picture ends at 2 s, the sound half a second later
      cmd = ff + greyOf(160, 120, 2) + "-f lavfi -i \"sine=frequency=440:sample_rate=44100:duration=2.5\" -ac 2 " +
            h264 + aac + q;
    else if (name == "onset.mp4")  // silent for half a second, then the tone
      cmd = ff + grey + "-f lavfi -i \"sine=frequency=440:sample_rate=44100:duration=2.5,adelay=500:all=1\" -ac 2 " +
            h264 + aac + "-shortest" + q;
    else if (name == "late-two.mp4")  // two pictures, the first half a second after the start
      cmd = ff + grey + h264 + "-frames:v 2 -vf setpts=PTS+0.5/TB -an" + q;
    else if (name == "late.mp4")  // the first picture comes half a second after the start
      cmd = ff + grey + h264 + "-vf setpts=PTS+0.5/TB -an" + q;
    else if (name == "big.mp4")
      cmd = ff + "-f lavfi -i \"testsrc=s=1920x1080:r=25:d=0.2\" -c:v libx264 -pix_fmt yuv420p" + q;
    else if (name == "sizes.ts") {
      const std::string a = dir_.file("a.ts"), b = dir_.file("b.ts");
      cmd = ff + grey + "-c:v libx264 -t 1 -f mpegts '" + a + "' && " + ff +
            "-f lavfi -i \"nullsrc=s=320x240:r=25:d=1,geq=lum=128:cb=128:cr=128,format=yuv420p\" -c:v libx264 "
            "-f mpegts '" + b + "' && cat '" + a + "' '" + b + "' >" + q;
    } else if (name == "cut-end.mp4" || name == "cut-front.mp4") {  // the first half of the file
      const std::string whole = name == "cut-end.mp4" ? "clip.mp4" : "front.mp4";
      const std::string from = path(whole);
      std::vector<std::uint8_t> bytes = readBytes(from);
      bytes.resize(bytes.size() / 2);
      writeBytes(out, bytes);
      return !bytes.empty();
    } else if (name == "text.mp4") {
      writeBytes(out, std::vector<std::uint8_t>{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', '\n'});
      return true;
    }
    return !cmd.empty() && runTool(cmd);
  }

  std::recursive_mutex lock_;  // a cut file makes its whole one first
  TempDir dir_;
  std::map<std::string, std::string> made_;
};

inline std::string videoFixture(const std::string& name) { return VideoFixtures::get().path(name); }

// The frame number a picture's grey level tells (RGBA, limited-range conversion of 16 + 2n).
inline int frameOfGrey(int red) { return int(std::lround(red / (2.0 * 255.0 / 219.0))); }

}  // namespace zv::test
