// The song event timeline: its file, its editing, the clock step and what each event does.
#include "library/files/song_events.h"

#include "playback/services/library_services.h"
#include "playback/services/lyrics_services.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cstring>

using namespace zv;

namespace {

class EventShell : public ShellServices {
public:
  QStringList calls;
  // Holds -1 until an event sets the volume control.
  int volumeControl = -1;
  void ShowPicture(const QString& p, float o) override { calls << QString("picture %1 %2").arg(p).arg(o); }
  void OpenTextSheet(const QString& p) override { calls << "text " + p; }
  void OpenPdfSheet(const QString& p) override { calls << "pdf " + p; }
  void ShowTextPanel(bool shown) override { calls << QString("panel %1").arg(shown); }
  void SetPdfPage(int page) override { calls << QString("page %1").arg(page); }
  void CloseTextAndPdf() override { calls << "close"; }
  void SetSongVolumeControl(int v) override { volumeControl = v; }
};

// Keeps each transposition step it is given, so a test sees the single steps and not just their
// sum.
class ChordRecorder : public LyricsServices {
public:
  QList<int> steps;
  void TransposeChords(int s) override { steps << s; }
};

class SongEventsTest : public ::testing::Test {
protected:
  void SetUp() override {
    SET_DEFAULT_OPTIONS();
    previousShell = InstallShellServices(&shell);
    previousLyrics = InstallLyricsServices(&chords);
    ClearEvents();
    KeyShift = SavedKeyShift = 0;
    SongVolume = 100;
    CurrentSong = MEDIA_FILE{};
  }
  void TearDown() override {
    InstallShellServices(previousShell);
    InstallLyricsServices(previousLyrics);
    ClearEvents();
    EventsEditorShown = false;
    KeyShift = SavedKeyShift = 0;
    SongVolume = 100;
  }
  QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }
  static QList<int> times() {
    QList<int> t;
    for (const TZonvaleEvent& e : SongEvents) t << int(e.time);
    return t;
  }
  // Which events the clock fires at each position, as event values.
  QList<int> fire(std::uint32_t position) {
    shell.calls.clear();
    FireEventsUpTo(position);
    QList<int> pages;
    // Drops the five characters of "page ", so "page 12" gives 12. This only works when all the
    // events are page events, which make no other call.
    for (const QString& c : shell.calls) pages << c.mid(5).toInt();
    return pages;
  }

  EventShell shell;
  ChordRecorder chords;
  ShellServices* previousShell = nullptr;
  LyricsServices* previousLyrics = nullptr;
  test::TempDir dir;
};

// A file image with the count in its first four bytes and zeros after it. The copy is limited to
// the file's size, as the test also asks for a file of 3 bytes.
QByteArray eventFile(std::uint32_t n, qsizetype bytes) {
  QByteArray b(bytes, '\0');
  std::memcpy(b.data(), &n, std::min<qsizetype>(4, bytes));
  return b;
}

TEST_F(SongEventsTest, FileSizesAndCounts) {
  struct Case {
    const char* name;
    std::uint32_t n;
    qsizetype bytes;
    bool loads;
  };
  // A file needs 4 + 280 × n bytes: for two events 564 is enough, 563 is not, and extra bytes do
  // no harm. The huge count must fail on size; worked out in signed 32 bits, its need would come
  // to -276 and seem to fit.
  const Case cases[] = {{"zero.zgev", 0, 4, false},     {"short.zgev", 2, 563, false},
                        {"exact.zgev", 2, 564, true},   {"longer.zgev", 2, 600, true},
                        {"huge.zgev", 0xFFFFFFFFu, 564, false}, {"tiny.zgev", 1, 3, false}};
  for (const Case& c : cases) {
    ClearEvents();
    // A load that fails must leave the list as it was, so this one event has to survive; a load
    // that succeeds replaces it.
    AddEvent(0, 1, 7, 0, 0, 0, "kept");
    const QString p = test::writeFileBytes(path(c.name), eventFile(c.n, c.bytes));
    EXPECT_EQ(LoadEvents(p), c.loads) << c.name;
    EXPECT_EQ(SongEvents.size(), c.loads ? c.n : 1u) << c.name;
    EXPECT_EQ(test::readFileBytes(p).size(), c.bytes) << "the file stays as it was";
  }
  EXPECT_FALSE(LoadEvents(path("missing.zgev")));
}

TEST_F(SongEventsTest, SaveAndLoadKeepEveryFieldByteForByte) {
  // Added out of time order: the event at 1000 goes before this one, which is why this one is the
  // second record, at byte 4 + 280, in the checks below.
  AddEvent(1, 3000, 0, -5, 123456, 0x7FFFFFFF, QString::fromUtf8("/sheets/caffè.pdf"));
  AddEvent(4, 1000, 80, 1, 2, 3, "");
  const QString p = path("song.mid.zgev");
  ASSERT_TRUE(SaveEvents(p));
  const QByteArray saved = test::readFileBytes(p);
  ASSERT_EQ(saved.size(), 4 + 2 * 280);
  const std::vector<TZonvaleEvent> before = SongEvents;
  ClearEvents();
  ASSERT_TRUE(LoadEvents(p));
  ASSERT_EQ(SongEvents.size(), 2u);
  // Compares whole records, so unused bytes behind a short text have to come back unchanged as
  // well.
  EXPECT_EQ(std::memcmp(SongEvents.data(), before.data(), 2 * 280), 0);
  EXPECT_EQ(SongEvents[1].Text(), QString::fromUtf8("/sheets/caffè.pdf"));
  EXPECT_EQ(SongEvents[1].par3, 123456);
  EXPECT_EQ(FirstFiredEvent, -1);
  EXPECT_EQ(LastFiredEvent, -1);
  // The record as stored: type, time, the four values, then the length byte and the text.
  EXPECT_EQ(saved.mid(4 + 280, 4), QByteArray("\x01\0\0\0", 4));
  // 3000 is 0x0BB8, stored with the low byte first.
  EXPECT_EQ(saved.mid(4 + 280 + 4, 4), QByteArray("\xB8\x0B\0\0", 4));
  // Six four-byte fields fill bytes 0 to 23 of a record, so the length is at 24 and the text
  // begins at 25. The path counts 17 because è is stored as one byte, E8; in UTF-8 it would take
  // two.
  EXPECT_EQ(quint8(saved[4 + 280 + 24]), 17);
  EXPECT_EQ(saved.mid(4 + 280 + 25, 17), QByteArray("/sheets/caff\xE8.pdf"));
}

TEST_F(SongEventsTest, Editing) {
  AddEvent(0, 1000, 0, 0, 0, 0, QString(300, 'x'));
  // The length is kept in one byte, so a text of 300 characters is cut to 255.
  EXPECT_EQ(SongEvents[0].par5Length, 255);
  EXPECT_EQ(SongEvents[0].Text(), QString(255, 'x'));
  EXPECT_TRUE(HasSongEvents);
  ClearEvents();
  AddEvent(0, 1000, 1, 0, 0, 0, "A");
  AddEvent(0, 2000, 2, 0, 0, 0, "B");
  AddEvent(0, 3000, 3, 0, 0, 0, "C");
  DeleteEvent(0);
  EXPECT_EQ(times(), (QList<int>{2000, 3000}));
  // Indexes outside the list are ignored by all three editing calls.
  DeleteEvent(5);
  DeleteEvent(-1);
  SetEventTime(7, 10);
  SetEventValue(-1, 10);
  EXPECT_EQ(SongEvents.size(), 2u);
  // A time of 0 is refused and the event keeps its 2000.
  SetEventTime(0, 0);
  EXPECT_EQ(times(), (QList<int>{2000, 3000}));
  // The list stays sorted, so the event moves from index 1 to 0. An index held from before the
  // call may then name another event.
  SetEventTime(1, 500);
  EXPECT_EQ(times(), (QList<int>{500, 2000}));
  SetEventValue(0, 42);
  EXPECT_EQ(SongEvents[0].par1, 42);
  // Equal times keep the order they were added in.
  AddEvent(0, 500, 9, 0, 0, 0, "later");
  EXPECT_EQ(SongEvents[1].Text(), "later");
  DeleteEvent(0);
  DeleteEvent(0);
  DeleteEvent(0);
  EXPECT_TRUE(SongEvents.empty());
  EXPECT_FALSE(HasSongEvents);
}

TEST_F(SongEventsTest, TheClockStepAsOneTableOfPositions) {
  struct Step {
    std::uint32_t position;
    QList<int> fired;  // page numbers of the events fired
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint32_t, int>> events;
    std::vector<Step> steps;
  };
  // Going back makes later events ready again but fires nothing by itself. In the second case the
  // step to 7000 frees the event at 10000, while the one at 5000 still counts as fired. An event
  // at time 0 waits for the first timed one: nothing happens at 100 or 4999, and 5000 fires all
  // three.
  const Case cases[] = {
      {"time 0 fires with the first timed event", {{0, 1}, {5000, 2}, {5000, 3}},
       {{100, {}}, {4999, {}}, {5000, {1, 2, 3}}, {6000, {}}}},
      {"back to 7 s fires the 10 s event again", {{5000, 5}, {10000, 10}},
       {{5000, {5}}, {12000, {10}}, {7000, {}}, {10000, {10}}}},
      {"back before every event fires them all again", {{5000, 5}, {10000, 10}},
       {{12000, {5, 10}}, {2000, {}}, {5000, {5}}, {10000, {10}}}},
      {"a seek forward fires the skipped events in order", {{1000, 1}, {2000, 2}, {3000, 3}},
       {{500, {}}, {3500, {1, 2, 3}}}},
  };
  for (const Case& c : cases) {
    ClearEvents();
    for (const auto& [time, page] : c.events) AddEvent(2, time, page, 0, 0, 0, "");
    // Without this, the fired positions of the case before would decide what the next case fires.
    FirstFiredEvent = LastFiredEvent = -1;
    for (const Step& s : c.steps) EXPECT_EQ(fire(s.position), s.fired) << c.name << " at " << s.position;
  }
}

TEST_F(SongEventsTest, KeyEventsKeepTheChordsInTheKeyThatPlays) {
  SavedKeyShift = KeyShift = 1;
  AddEvent(0, 1000, 2, 0, 0, 0, "");
  AddEvent(0, 2000, 3, 0, 0, 0, "");
  // The event's value is added to SavedKeyShift, not to the current key: 1 + 2 = 3, then 1 + 3 =
  // 4, where adding up would give 6. The chords get only the difference from the key before, 3 - 1
  // = 2 and then 4 - 3 = 1.
  FireEventsUpTo(1000);
  EXPECT_EQ(KeyShift, 3);
  FireEventsUpTo(2000);
  EXPECT_EQ(KeyShift, 4);
  EXPECT_EQ(chords.steps, (QList<int>{2, 1}));
}

TEST_F(SongEventsTest, LinkedFilesVolumeAndSheets) {
  PIC_OPACITY = 50;
  WSYNCROPATH = path("sync");
  const QString pic = test::writeFileBytes(path("pic.JPG"), "x");
  const QString txt = test::writeFileBytes(path("words.txt"), "x");
  const QString pdf = test::writeFileBytes(path("sheet.pdf"), "x");
  AddEvent(1, 1000, 0, 0, 0, 0, pic);
  AddEvent(1, 2000, 0, 0, 0, 0, txt);
  AddEvent(1, 3000, 0, 0, 0, 0, pdf);
  AddEvent(1, 4000, 0, 0, 0, 0, path("movie.avi"));
  AddEvent(2, 5000, 4, 0, 0, 0, "");
  AddEvent(3, 6000, 0, 0, 0, 0, "");
  AddEvent(4, 7000, 65, 0, 0, 0, "");
  FireEventsUpTo(7000);
  // The file's extension, in either case, picks the viewer, and the text panel is shown only for
  // the text file. The opacity of 50 arrives as 0.5. The .avi event leaves no call, and the volume
  // event shows up in SongVolume and the control instead.
  EXPECT_EQ(shell.calls, (QStringList{"picture " + pic + " 0.5", "panel 0", "text " + txt, "panel 1", "pdf " + pdf,
                                      "panel 0", "page 4", "close"}));
  EXPECT_EQ(SongVolume, 65);
  EXPECT_EQ(shell.volumeControl, 65);

  shell.calls.clear();
  EventsEditorShown = true;
  // While the editor is shown, even the picture at index 0, which made two calls before, makes
  // none; index 99 is outside the list.
  ExecuteEvent(3);
  ExecuteEvent(0);
  ExecuteEvent(99);
  EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(SongEventsTest, LinkedFileFallsBackToTheSyncFolder) {
  WSYNCROPATH = path("sync");
  // A path that does not exist here is reduced to its last folder and file name, with either kind
  // of slash, and looked for below the sync folder. The result is returned even though no such
  // file is there.
  EXPECT_EQ(ResolveEventFile(R"(C:\Users\me\List03\sheet.pdf)"), path("sync") + "/_zgev_linked_files_/List03/sheet.pdf");
  EXPECT_EQ(ResolveEventFile("/home/other/List03/sheet.pdf"), path("sync") + "/_zgev_linked_files_/List03/sheet.pdf");
  // The last folder is "..", which would lead out of the linked files folder, so the path comes
  // back unchanged.
  EXPECT_EQ(ResolveEventFile(R"(C:\x\..\secret)"), R"(C:\x\..\secret)");
  const QString here = test::writeFileBytes(path("List03/here.pdf"), "x");
  // An existing file is used where it is, without turning to the sync folder.
  EXPECT_EQ(ResolveEventFile(here), here);
}

}  // namespace
