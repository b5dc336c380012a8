// Opening targets on the desktop: which targets are handed over, as one address each, and revealing files.
#include "platform/desktop/url_open.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <gtest/gtest.h>

using namespace zv;
using zv::test::TempDir;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Creates an empty file in dir and passes on the result of writeFileBytes, which the tests use as
// its path.
QString touch(const TempDir& dir, const std::string& name) { return zv::test::writeFileBytes(q(dir.file(name)), {}); }

// Records what would have gone to the desktop, for the life of the test.
struct Recorder {
  QList<QUrl> opened;
  QStringList revealed;
  // Setting a handler returns the one it replaces, which is kept for the destructor to put back.
  // The lambdas hold this object's address, so it must stay where it was created.
  desktop::UrlOpener oldOpener = desktop::setUrlOpener([this](const QUrl& u) { opened.append(u); });
  desktop::FileRevealer oldRevealer = desktop::setFileRevealer([this](const QString& p) { revealed.append(p); });
  ~Recorder() {
    desktop::setUrlOpener(oldOpener);
    desktop::setFileRevealer(oldRevealer);
  }
};

}  // namespace

TEST(UrlOpen, HandsOverAddressesAndExistingPathsOnly) {
  TempDir dir;
  // Quotes, $(...), backticks and semicolons would mean something to a shell. The name must arrive
  // unchanged as one address.
  const QString awkward = touch(dir, "it's a \"song\" $(rm -rf ~); `x` & y.pdf");
  // The file exists, so its refusal below is due to its being a launcher and not to a missing
  // path.
  const QString launcher = touch(dir, "evil.desktop");
  const QString folder = q(dir.path().string());

  // Web, mail and file addresses and existing paths pass. Refused are other schemes, a web address
  // without a host, text that looks like a command option, a missing path and the empty string.
  const struct {
    QString target;
    QUrl expected;  // empty: refused
  } cases[] = {
      {"https://example.com/news.php?news=245&sip=1", QUrl("https://example.com/news.php?news=245&sip=1")},
      {"http://example.com", QUrl("http://example.com")},
      {"mailto:info@example.com", QUrl("mailto:info@example.com")},
      {awkward, QUrl::fromLocalFile(awkward)},
      {folder, QUrl::fromLocalFile(folder)},
      {QUrl::fromLocalFile(awkward).toString(), QUrl::fromLocalFile(awkward)},
      {"javascript:alert(1)", {}},
      {"ftp://example.com/x", {}},
      {"https://", {}},
      {"-R", {}},
      {folder + "/missing.pdf", {}},
      {launcher, {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(desktop::targetUrl(c.target), c.expected) << c.target.toStdString();

  Recorder rec;
  TURL::Open(awkward);
  TURL::Open("javascript:alert(1)");
  TURL::Open(folder + "/missing.pdf");
  // Of the three targets, the script address and the missing file stop before the opener, so one
  // address is recorded.
  ASSERT_EQ(rec.opened.size(), 1);
  EXPECT_EQ(rec.opened[0].toLocalFile(), awkward);
}

TEST(UrlOpen, RevealsExistingFilesOnly) {
  TempDir dir;
  const QString song = touch(dir, "a song; with (shell) chars.mp3");
  Recorder rec;
  TURL::Reveal(song);
  TURL::Reveal(q(dir.file("missing.mp3")));
  TURL::Reveal({});
  EXPECT_EQ(rec.revealed, QStringList{song});
  // Revealing takes its own route: nothing may reach the opener, even for the missing file and the
  // empty path.
  EXPECT_TRUE(rec.opened.isEmpty());
}

TEST(UrlOpen, RevealFallsBackToTheFolderWithoutAFileManager) {
  // The test machine has no file manager on any bus: the call fails (at once or asynchronously).
  TempDir dir;
  const QString song = touch(dir, "song.mp3");
  Recorder rec;
  // Called directly because the Recorder has replaced the revealer. The fallback still shows up in
  // opened, since it goes through the recorded opener.
  desktop::revealThroughFileManager(song);
  // A failure reported asynchronously needs the event loop, so the loop below keeps processing
  // events for up to 15 seconds and ends as soon as something was opened.
  const QDeadlineTimer deadline(15000);
  while (rec.opened.isEmpty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(rec.opened.size(), 1);
  // Compared as QDir, so a different spelling of the same folder, such as a trailing slash, does
  // not count as a difference.
  EXPECT_EQ(QDir(rec.opened[0].toLocalFile()), QDir(q(dir.path().string())));
}
