// Damaged files dropped on the karaoke panel of the real program: a picture (PNG, JPEG) and a PDF sheet
// that cannot be read, and an MP4 cut after its first picture, each tell the user once that the file is
// not valid, and the next song starts at once after them.
#include "../../playback/log_capture.h"
#include "video_songs_fixture.h"

#include "playback/transport/transport.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <cstdio>

namespace zv::test {
namespace {

class DamagedFilesTest : public VideoSongsTest {
protected:
  // The file dropped on the karaoke panel, as the user would; the WAV becomes the list's next song.
  void drop(const std::string& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wMainW->PanelKaraoke, &enter);
    QDropEvent d(QPointF(10, 10), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wMainW->PanelKaraoke, &d);
    nextIsTheWav();
  }
  static int notices(const LogCapture& log) { return int(log.lines().filter("Warning log: File not valid!").size()); }
  // The first `keep` bytes of a good file of the kind.
  std::string cut(const std::string& name, const std::vector<std::uint8_t>& whole, std::size_t keep) {
    const std::string path = dir.file(name);
    writeBytes(path, std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(keep)));
    return path;
  }
  std::vector<std::uint8_t> pictureBytes(const char* format) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const std::string path = dir.file(std::string("whole.") + format);
    EXPECT_TRUE(image.save(QString::fromStdString(path), format));
    return readBytes(path);
  }
};

TEST_F(DamagedFilesTest, APictureOrASheetThatCannotBeReadSaysSoOnceAndTheNextSongStarts) {
  const std::vector<std::uint8_t> pdf{'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', '%', 0xE2, 0xE3, '\n',
                                      '1', ' ', '0', ' ', 'o', 'b', 'j', '\n', '<', '<', '/', 'T'};
  const struct {
    const char* what;
    std::string file;
    TMediaFileType kind;
  } files[] = {
      {"PNG cut inside its header", cut("cut.png", pictureBytes("PNG"), 30), mftImg},
      {"JPEG cut inside its header", cut("cut.jpg", pictureBytes("JPG"), 40), mftImg},
      {"PDF cut after its first object's start", cut("cut.pdf", pdf, pdf.size()), mftPdf},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    LogCapture log;
    drop(f.file);
    ASSERT_EQ(CurrentSong.tipo, f.kind);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(notices(log), 1);
    EXPECT_TRUE(wMainW->PanelWarning->isVisible());
    EXPECT_EQ(wMainW->LabelWarning->text(), "File not valid!");
    // Nothing waits for an answer: the next song plays at once.
    PlaySongAt(0, QString::fromStdString(next));
    EXPECT_TRUE(nextSongPlays());
    EXPECT_EQ(notices(log), 1);
  }
}

TEST_F(DamagedFilesTest, AVideoCutAfterItsFirstPictureSaysSoOnceAndEndsIntoTheNextSong) {
  const std::string whole = videoFixture("front.mp4");  // its index first: the cut leaves it whole
  ASSERT_FALSE(whole.empty());
  // Where the first picture's packet ends, as Debian's ffprobe finds it.
  const std::string where = dir.file("first-packet.txt");
  ASSERT_TRUE(runTool("ffprobe -v error -select_streams v:0 -show_entries packet=pos,size -of csv=p=0 '" + whole +
                      "' | head -n 1 >'" + where + "'"));
  const std::vector<std::uint8_t> line = readBytes(where);
  unsigned long long pos = 0, size = 0;
  ASSERT_EQ(std::sscanf(std::string(line.begin(), line.end()).c_str(), "%llu,%llu", &pos, &size), 2);
  const std::vector<std::uint8_t> bytes = readBytes(whole);
  ASSERT_LT(pos + size, bytes.size() / 2);
  const std::string file = cut("cut-first.mp4", bytes, std::size_t(pos + size));
  LogCapture log;
  drop(file);
  ASSERT_EQ(CurrentSong.tipo, mftVideo);
  ASSERT_TRUE(stepInRealTime([this] { step(); }, [&] { return nextSongPlays(); }, 8000));
  EXPECT_EQ(notices(log), 1);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(notices(log), 1);
}

}  // namespace
}  // namespace zv::test
