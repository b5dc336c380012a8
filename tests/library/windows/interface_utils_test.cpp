// The shared interface helpers: Y/N texts, prefix look-up, songlist captions, message boxes from threads.
#include "library/windows/interface_utils.h"
#include "playback/messages/log.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace zv;

// Checks the small text helpers by their results, then sends messages from a worker thread and
// watches where they are shown. A Y may have white space around it, but a small y or a longer word
// is false.
TEST(InterfaceUtils, YNTexts) {
  EXPECT_TRUE(YNToBool("Y"));
  EXPECT_TRUE(YNToBool(" Y\t\r\n"));
  for (const char* t : {"y", "N", "", "YES", "Y Y"}) EXPECT_FALSE(YNToBool(t)) << t;
  EXPECT_EQ(BoolToYN(true), "Y");
  EXPECT_EQ(BoolToYN(false), "N");
}

// An entry matches when the text begins with it, in either case, so "MIDI" finds MID but "MI"
// finds nothing. The empty entry matches only an empty text.
TEST(InterfaceUtils, FindPrefixIndexOverTheKindTexts) {
  const QStringList mime = {"MID", "KAR", "MP3", "WAV", "CDG", "PDF", "TXT",
                            "IMG", "VID", "YTB", "YTC", "ZIP", "ZMT", ""};
  EXPECT_EQ(FindPrefixIndex("MIDI", mime), 0);
  EXPECT_EQ(FindPrefixIndex("kar", mime), 1);
  EXPECT_EQ(FindPrefixIndex("WAVE", mime), 3);
  EXPECT_EQ(FindPrefixIndex("", mime), 13);
  EXPECT_EQ(FindPrefixIndex("OGG", mime), -1);
  EXPECT_EQ(FindPrefixIndex("MI", mime), -1);
}

// Slots go in tens, one modifier to a group: 23 is the third of the third ten, so Ctrl F3.
TEST(InterfaceUtils, SonglistCaptions) {
  EXPECT_EQ(SonglistCaption(0, "Anything", 12), "Default Order");
  EXPECT_EQ(SonglistCaption(1, "Openers", 3), "F1 - Openers (3 songs)");
  EXPECT_EQ(SonglistCaption(10, "Party", 0), "F10 - Party (0 songs)");
  EXPECT_EQ(SonglistCaption(11, "Rock", 5), "Shft F1 - Rock (5 songs)");
  EXPECT_EQ(SonglistCaption(23, "Ballads", 57), "Ctrl F3 - Ballads (57 songs)");
  EXPECT_EQ(SonglistCaption(40, "Last", 1), "Shft+Ctrl F10 - Last (1 songs)");
}

TEST(InterfaceUtils, ShowMessageFromAnotherThreadIsShownOnTheGuiThread) {
  QStringList shown;
  bool onGuiThread = true;
  auto previous = SetInfoMessagePresenter([&](const QString& t) {
    shown << t;
    onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
  });
  std::thread worker([] {
    ShowMessage("from the export thread");
    ShowException(std::runtime_error("download failed"));
  });
  // Joining before events are processed proves that ShowMessage does not wait for the GUI thread;
  // otherwise this would hang.
  worker.join();
  for (int i = 0; i < 10 && shown.size() < 2; ++i) QCoreApplication::processEvents();
  // The presenter refers to locals of this test, so it must be replaced before they go.
  SetInfoMessagePresenter(previous);
  EXPECT_EQ(shown, (QStringList{"from the export thread", "download failed"}));
  EXPECT_TRUE(onGuiThread);
}
