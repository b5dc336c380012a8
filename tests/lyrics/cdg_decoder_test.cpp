// The CD+G reader: packet sequences and the pixels they leave in the shown picture, timing, seeks and
// broken files.
#include "cdg_writer.h"
#include "lyrics/cdg_decoder.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace zv::test {
namespace {

// The colour table the cases load first: entry i as 0xRGB, then as the picture shows it.
constexpr std::array<std::uint16_t, 8> kLow{0x000, 0x00F, 0xF00, 0x0F0, 0xFF0, 0x0FF, 0xF0F, 0x888};
constexpr std::uint32_t kArgb[8] = {0xFF000000, 0xFF0000FF, 0xFFFF0000, 0xFF00FF00,
                                    0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF888888};

CdgWriter::Rows allBits(std::uint8_t b = 0x3F) {
  CdgWriter::Rows r;
  r.fill(b);
  return r;
}

QImage frame() {
  CopyBitmapRect(CdgWorkBitmap, CdgBitmap, 0, 0, 0, 16, CdgWidth, CdgHeight);
  CdgPictureChanged = false;
  return CdgBitmap;
}

class CdgDecoder : public ::testing::Test {
protected:
  void SetUp() override {
    CdgCreateBitmaps();
    CdgPalette.fill(0);
  }
  void TearDown() override { CdgClose(); }
  QString write(const CdgWriter& w, const std::string& name = "song.cdg") {
    const std::string path = dir.file(name);
    EXPECT_TRUE(w.Save(path));
    return QString::fromStdString(path);
  }
  TempDir dir;
};

struct Px {
  int x, y;
  std::uint32_t argb;
};
struct Case {
  const char* name;
  std::function<void(CdgWriter&)> build;  // after the colour load and a memory preset of colour 1
  std::vector<Px> expect;
};

TEST_F(CdgDecoder, PacketSequencesGiveTheirPixels) {
  const std::vector<Case> cases{
      {"memory preset", [](CdgWriter&) {}, {{0, 0, kArgb[1]}, {150, 100, kArgb[1]}, {299, 215, kArgb[1]}}},
      {"memory preset with repeat count 1 changes nothing", [](CdgWriter& w) { w.MemoryPreset(2, 1); },
       {{150, 100, kArgb[1]}}},
      {"border preset", [](CdgWriter& w) { w.BorderPreset(3); },
       {{0, 100, kArgb[3]}, {299, 100, kArgb[3]}, {100, 0, kArgb[3]}, {100, 215, kArgb[3]}, {6, 12, kArgb[1]},
        {293, 203, kArgb[1]}}},
      {"plain tile", [](CdgWriter& w) {
         CdgWriter::Rows r = allBits(0);
         r[0] = 0x20;  // leftmost pixel of the top row
         w.Tile(4, 2, 1, 1, r);
       },
       {{6, 12, kArgb[2]}, {7, 12, kArgb[4]}, {6, 13, kArgb[4]}, {11, 23, kArgb[4]}, {12, 12, kArgb[1]}}},
      {"xor tile", [](CdgWriter& w) {
         w.Tile(0, 3, 2, 2, allBits());
         w.Tile(0, 1, 2, 2, allBits(), true);
       },
       {{12, 24, kArgb[2]}}},
      {"tile at row field 18 or column field 50 is ignored", [](CdgWriter& w) {
         w.Tile(2, 2, 18, 1, allBits());
         w.Tile(2, 2, 1, 50, allBits());
         w.Tile(2, 2, 17, 49, allBits());  // the last tile on screen still paints
       },
       {{6, 215, kArgb[1]}, {6, 0, kArgb[1]}, {294, 204, kArgb[2]}, {299, 215, kArgb[2]}}},
      {"scroll preset up with fill colour 5", [](CdgWriter& w) {
         w.Tile(2, 2, 2, 3, allBits());
         w.Scroll(true, 5, 0, 0, 2, 0);
       },
       {{18, 12, kArgb[2]}, {18, 23, kArgb[2]}, {18, 24, kArgb[1]}, {100, 204, kArgb[5]}, {100, 215, kArgb[5]}}},
      {"scroll copy right wraps columns 294..299 to 0..5", [](CdgWriter& w) {
         w.Tile(3, 3, 5, 49, allBits());
         w.Scroll(false, 5, 1, 0, 0, 0);
       },
       {{0, 60, kArgb[3]}, {5, 71, kArgb[3]}, {294, 60, kArgb[1]}}},
      {"other modes and unknown instructions are ignored", [](CdgWriter& w) {
         w.Raw(8, 1, {2});
         w.Raw(9 | 0x40, 1, {3});  // the upper bits of the mode do not count
         w.Raw(9, 3, {2});
         w.Raw(9, 28, {2});
       },
       {{150, 100, kArgb[3]}}},
      // The table is indexed colour: a load recolours what is on screen already.
      {"a colour load recolours pixels painted before it", [](CdgWriter& w) {
         w.Tile(2, 2, 1, 1, allBits());
         w.LoadColors(false, {0x000, 0x00F, 0x0F0, 0x0F0, 0xFF0, 0x0FF, 0xF0F, 0x888});
       },
       {{6, 12, kArgb[3]}}},
      {"high table", [](CdgWriter& w) {
         w.LoadColors(true, {0x123, 0x456, 0x789, 0xABC, 0xDEF, 0x000, 0xFFF, 0x0A0});
         w.Tile(9, 9, 1, 1, allBits());
       },
       {{6, 12, 0xFF445566}}},
      // A fine offset moves the inner picture at once and keeps the border in place.
      {"fine offsets", [](CdgWriter& w) {
         w.BorderPreset(3);
         w.Tile(2, 2, 1, 1, allBits());
         w.Scroll(false, 0, 0, 3, 0, 4);
       },
       {{9, 16, kArgb[2]}, {14, 27, kArgb[2]}, {6, 12, kArgb[3]}, {8, 15, kArgb[3]}, {15, 28, kArgb[1]},
        {0, 100, kArgb[3]}, {100, 0, kArgb[3]}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CdgWriter w;
    w.LoadColors(false, kLow);
    w.MemoryPreset(1);
    c.build(w);
    ASSERT_TRUE(CdgOpen(write(w)));
    CdgAdvance(1000);
    const QImage img = frame();
    for (const Px& p : c.expect) EXPECT_EQ(img.pixel(p.x, p.y), p.argb) << p.x << "," << p.y;
    CdgClose();
  }
}

TEST_F(CdgDecoder, ColourLoadAndFineValues) {
  CdgWriter w;
  w.LoadColors(false, {0xFFF, 0, 0, 0, 0, 0, 0, 0});
  w.Scroll(false, 0, 0, 7, 0, 15);
  ASSERT_TRUE(CdgOpen(write(w)));
  CdgAdvance(10);
  EXPECT_EQ(CdgPalette[0], 0xFFFFFFu);
  EXPECT_EQ(CdgScrollX, 5);
  EXPECT_EQ(CdgScrollY, 11);
}

TEST_F(CdgDecoder, RunsThreePacketsEveryTenMs) {
  CdgWriter w;
  w.Empty(100);
  ASSERT_TRUE(CdgOpen(write(w)));
  CdgAdvance(95);
  EXPECT_EQ(CdgTimeMs, 90);
  EXPECT_EQ(CdgStream->pos(), 27 * 24);
  CdgAdvance(100);
  EXPECT_EQ(CdgStream->pos(), 30 * 24);
  CdgAdvance(50);  // behind: nothing runs
  EXPECT_EQ(CdgStream->pos(), 30 * 24);
  CdgAdvance(-5);
  EXPECT_EQ(CdgTimeMs, 100);
}

TEST_F(CdgDecoder, PaintsOnlyWhenSomethingChanged) {
  CdgWriter w;
  w.LoadColors(false, kLow);
  w.PadTo(1000);
  w.Tile(2, 2, 3, 3, allBits());
  ASSERT_TRUE(CdgOpen(write(w)));
  EXPECT_TRUE(CdgPictureChanged);  // the reset screen
  frame();
  CdgAdvance(500);
  EXPECT_TRUE(CdgPictureChanged);  // the colour load
  frame();
  CdgAdvance(900);
  EXPECT_FALSE(CdgPictureChanged);
  CdgAdvance(1100);
  EXPECT_TRUE(CdgPictureChanged);
  EXPECT_EQ(frame().pixel(18, 36), kArgb[2]);
}

TEST_F(CdgDecoder, SeekReplayEqualsPlaying) {
  CdgWriter w;
  w.LoadColors(false, kLow);
  w.MemoryPreset(1);
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    switch (rng() % 7) {
      case 0: w.Scroll(rng() % 2, int(rng() % 16), int(rng() % 3), 0, int(rng() % 3), 0); break;
      case 1: w.LoadColors(false, {std::uint16_t(rng() & 0xFFF), 0x00F, 0xF00, 0x0F0, 0xFF0, 0, 0, 0}); break;
      case 2: w.Empty(int(rng() % 20)); break;
      default: {
        CdgWriter::Rows r;
        for (auto& b : r) b = std::uint8_t(rng());
        w.Tile(int(rng() % 16), int(rng() % 16), int(rng() % 18), int(rng() % 50), r, rng() % 2);
      }
    }
  }
  const QString path = write(w);
  ASSERT_TRUE(CdgOpen(path));
  for (int t = 0; t <= 12000; t += 100) CdgAdvance(t);
  const QImage played = frame().copy();
  CdgReset();
  CdgRewind();
  CdgAdvance(12000);
  EXPECT_EQ(frame(), played);
  // A new song shows none of the old picture.
  CdgClose();
  CdgWriter empty;
  empty.Empty(3);
  ASSERT_TRUE(CdgOpen(write(empty, "next.cdg")));
  CdgAdvance(10);
  const QImage next = frame();
  EXPECT_EQ(next.pixel(150, 100), 0xFF000000u | CdgPalette[0]);
}

TEST_F(CdgDecoder, BadFilesAreHarmless) {
  CdgWriter last;
  last.MemoryPreset(3);
  ASSERT_TRUE(CdgOpen(write(last, "last.cdg")));
  CdgPalette[3] = 0x00FF00;
  CdgAdvance(100);
  frame();
  EXPECT_FALSE(CdgOpen(QString::fromStdString(dir.file("missing.cdg"))));
  EXPECT_FALSE(CdgOpened);
  EXPECT_EQ(frame().pixel(150, 100), 0xFF000000u | CdgPalette[0]);  // the last song's picture is gone
  EXPECT_FALSE(CdgOpen(QString::fromStdString(dir.file(""))));  // a folder
  CdgAdvance(1000);  // nothing open: nothing runs
  // Empty, truncated and random files.
  writeBytes(dir.file("empty.cdg"), {});
  ASSERT_TRUE(CdgOpen(QString::fromStdString(dir.file("empty.cdg"))));
  CdgAdvance(60000);
  CdgWriter w;
  w.LoadColors(false, kLow);
  w.MemoryPreset(1);
  std::string bytes = w.Bytes();
  bytes.resize(bytes.size() - 1);  // the preset is cut short and does not run
  writeBytes(dir.file("cut.cdg"), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(CdgOpen(QString::fromStdString(dir.file("cut.cdg"))));
  CdgAdvance(1000);
  EXPECT_EQ(frame().pixel(150, 100), kArgb[0]);
  std::mt19937 rng(3);
  std::vector<std::uint8_t> noise(24 * 5000);
  for (auto& b : noise) b = std::uint8_t(rng());
  for (std::size_t i = 0; i < noise.size(); i += 24) noise[i] = 9;  // every packet a graphics packet
  writeBytes(dir.file("noise.cdg"), noise);
  ASSERT_TRUE(CdgOpen(QString::fromStdString(dir.file("noise.cdg"))));
  CdgAdvance(20000);
  EXPECT_LE(CdgScrollX, 5);
  EXPECT_LE(CdgScrollY, 11);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Our picture against FFmpeg's decoder of the same file, between groups of packets, pixel for pixel.
TEST_F(CdgDecoder, SameFramesAsFfmpeg) {
  const std::string source = ZV_SOURCE_DIR;
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is missing";
  // Every instruction but the fine offsets, in groups 200 ms apart.
  CdgWriter w;
  std::vector<int> groupEnds;
  int t = 0;
  const auto group = [&](const std::function<void()>& packets) {
    t += 200;
    w.PadTo(t - 100);
    packets();
    groupEnds.push_back(t);
  };
  CdgWriter::Rows glyph{0x00, 0x1E, 0x21, 0x21, 0x3F, 0x21, 0x21, 0x21, 0x21, 0x00, 0x00, 0x00};
  group([&] { w.LoadColors(false, kLow); });
  group([&] { w.MemoryPreset(1); });
  group([&] { w.BorderPreset(2); });
  group([&] {
    for (int c = 1; c < 20; ++c) w.Tile(1, 4, 3, c, glyph);
  });
  group([&] {
    for (int c = 5; c < 12; ++c) w.Tile(0, 5, 3, c, allBits(0x0F), true);
  });
  group([&] { w.LoadColors(true, {0xF00, 0x0F0, 0x00F, 0xFFF, 0x123, 0x456, 0x789, 0xABC}); });
  group([&] { w.Tile(8, 11, 10, 30, glyph); });
  group([&] { w.Scroll(true, 6, 0, 0, 2, 0); });   // up, filled
  group([&] { w.Scroll(false, 0, 1, 0, 0, 0); });  // right, wrapped
  group([&] { w.Scroll(true, 3, 2, 0, 1, 0); });   // left and down, filled
  group([&] { w.Scroll(false, 0, 0, 0, 1, 0); });  // down, wrapped
  group([&] { w.Raw(9, 28, {4}); });               // transparent colour: no change
  group([&] { w.Tile(6, 7, 17, 49, glyph); });     // the last tile
  group([&] { w.LoadColors(false, {0x0F0, 0x00F, 0xF00, 0x0F0, 0xFF0, 0x0FF, 0xF0F, 0x888}); });
  w.PadTo(t + 200);
  const QString cdg = write(w, "all.cdg");
  const std::string frames = dir.file("frames");
  ASSERT_TRUE(runTool("'" + source + "/tests/fixtures/cdg-ffmpeg-frames.sh' '" + cdg.toStdString() +
                      "' '" + frames + "'"));

  // One frame for each painting packet: the colour loads, presets, tiles and scrolls above.
  EXPECT_GE(QDir(QString::fromStdString(frames)).entryList({"f_*.png"}).size(), 35);
  ASSERT_TRUE(CdgOpen(cdg));
  for (const int end : groupEnds) {
    SCOPED_TRACE(end);
    CdgAdvance(end);
    const QImage ours = frame();
    // FFmpeg's last frame before this time: its file is named by the packet's index.
    QImage theirs;
    for (int packet = end / 10 * 3 - 1; packet >= 0 && theirs.isNull(); --packet)
      theirs.load(QString::fromStdString(frames + "/f_" + std::to_string(packet) + ".png"));
    ASSERT_FALSE(theirs.isNull());
    ASSERT_EQ(theirs.size(), ours.size());
    int differ = 0;
    for (int y = 0; y < ours.height(); ++y)
      for (int x = 0; x < ours.width(); ++x) differ += qRgb(qRed(ours.pixel(x, y)), qGreen(ours.pixel(x, y)), qBlue(ours.pixel(x, y))) != qRgb(qRed(theirs.pixel(x, y)), qGreen(theirs.pixel(x, y)), qBlue(theirs.pixel(x, y)));
    EXPECT_EQ(differ, 0);
  }
  EXPECT_EQ(CdgBitmap.pixel(0, 0), 0xFFFF0000u);  // the border of colour 2, recoloured by the last load
}

}  // namespace
}  // namespace zv::test
