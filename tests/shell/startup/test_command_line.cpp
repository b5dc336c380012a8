// The command line: which first parameters switch to the hosted mode, the host's port, the song to play.
#include "playback/state/run_mode.h"
#include "shell/startup/command_line.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Feeds literal parameter lists to the command line functions and checks what they return or leave
// in globals. A row of the switch table pairs one list with the two flags expected after parsing
// it. The port and song functions are checked by return value, the port's also by its error text.
struct SwitchCase {
  QStringList parameters;
  bool hosted, noMidi;
};

TEST(CommandLine, OnlyTheExactSwitchesSelectTheHostedMode) {
  const SwitchCase cases[] = {
      {{}, false, false},
      {{"-refzvspinra", "5000"}, true, false},
      {{"-refzvspinranomidi", "5000"}, true, true},
      {{"-refzvspinra"}, true, false},
      {{"-REFZVSPINRA", "5000"}, false, false},
      {{"-refzvspinrax"}, false, false},
      {{"song.kar", "-refzvspinra"}, false, false},
  };
  for (const SwitchCase& c : cases) {
    // The flags are globals, so a true left by the previous row could pass for this row's result.
    zv::HostedMode = false;
    zv::NoMidiMode = false;
    zv::ParseCommandLine(c.parameters);
    EXPECT_EQ(zv::HostedMode, c.hosted) << c.parameters.join(' ').toStdString();
    EXPECT_EQ(zv::NoMidiMode, c.noMidi) << c.parameters.join(' ').toStdString();
    EXPECT_EQ(zv::ProgramParameters, c.parameters);
  }
  zv::HostedMode = false;
  zv::NoMidiMode = false;
}

TEST(CommandLine, TheHostPortMustBeAPortNumber) {
  QString error;
  EXPECT_EQ(zv::HostedPortParameter({"-refzvspinra", "5000"}, &error), 5000);
  // Blanks around the number are accepted, and 65535 is the highest port: 65536 is refused below.
  EXPECT_EQ(zv::HostedPortParameter({"-refzvspinra", " 65535 "}, &error), 65535);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_FALSE(zv::HostedPortParameter({"-refzvspinra"}, &error));
  EXPECT_TRUE(error.isEmpty()) << "no port given is not an error here";
  for (const char* bad : {"abc", "0", "65536", "-1", "50x", ""}) {
    // One string serves all rows, so an old message would satisfy the contains check.
    error.clear();
    EXPECT_FALSE(zv::HostedPortParameter({"-refzvspinra", bad}, &error)) << bad;
    EXPECT_TRUE(error.contains("not a port number")) << bad;
  }
}

TEST(CommandLine, TheStartupSongIsTheFirstParameterWhenItIsAFile) {
  QTemporaryDir dir;
  const QString song = dir.filePath("song.kar");
  QFile f(song);
  // Opening for writing creates the file; it stays empty and still counts as a song.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(zv::StartupSongParameter({song}), song);
  EXPECT_EQ(zv::StartupSongParameter({dir.filePath("missing.kar")}), QString());
  EXPECT_EQ(zv::StartupSongParameter({dir.path()}), QString()) << "a folder is not a song";
  // The song exists but stands second, and only the first parameter is considered.
  EXPECT_EQ(zv::StartupSongParameter({"-refzvspinra", song}), QString());
  EXPECT_EQ(zv::StartupSongParameter({}), QString());
}

}  // namespace
