// The hosted mode's link against a host of the test's own (a server on 127.0.0.1): the command lines,
// the "finish" and "info" replies, the key drift mended, the bad lines ignored, and the program's end
// when the host goes or was never there.
#include "../shell_fixture.h"

#include "lyrics/chord_names.h"
#include "playback/services/shell_services.h"
#include "playback/state/paths.h"
#include "shell/input/remote_link.h"
#include "test_support.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace zv::test {
namespace {

// Tests the link from both ends of its protocol. The first test feeds single lines to the parser;
// the RemoteLinkTest cases play the host, start the program with the port of their own server,
// write command lines to the accepted socket and compare replies and global player state. A case
// that talks to the program must call startHosted() first, since it sets peer and leaves the
// engine without a song. Both sides share one thread, so nothing arrives unless the test lets
// events run.
TEST(RemoteLineParse, CommandsAndTheirArgumentsOrTheReasonTheyAreIgnored) {
  struct Case {
    QByteArray line;
    bool ok;
    QString command;
    int key;
  };
  // A line is id, command and arguments split by bars. The id may be empty and the command is
  // case-sensitive. Keys from -12 to 12 are whole numbers, so 12 passes while 13 and 1.5 fail. A
  // start needs an absolute path in valid UTF-8, and may contain spaces.
  const Case cases[] = {
      {"7|start|/songs/a b.kar|2", true, "start", 2},
      {"7|start|/songs/a.kar|-12", true, "start", -12},
      {"7|tone|12", true, "tone", 12},
      {"7|pause", true, "pause", 0},
      {"|close", true, "close", 0},
      {"", false, {}, 0},
      {"7|PAUSE", false, {}, 0},
      {"7|jump", false, {}, 0},
      {"7", false, {}, 0},
      {"7|start|/songs/a.kar", false, {}, 0},
      {"7|tone", false, {}, 0},
      {"7|tone|13", false, {}, 0},
      {"7|tone|two", false, {}, 0},
      {"7|start|/songs/a.kar|1.5", false, {}, 0},
      {"7|start|songs/a.kar|0", false, {}, 0},
      {"7|start|/songs/\xff\xfe.kar|0", false, {}, 0},
  };
  for (const Case& c : cases) {
    const TRemoteParse p = ParseRemoteLine(c.line);
    EXPECT_EQ(p.command.has_value(), c.ok) << c.line.toStdString();
    // A refused line carries a reason in place of a command, so the loop must move on before it
    // reads the command's fields.
    if (!p.command) {
      EXPECT_FALSE(p.reason.isEmpty()) << c.line.toStdString();
      continue;
    }
    EXPECT_EQ(p.command->command, c.command) << c.line.toStdString();
    EXPECT_EQ(p.command->key, c.key) << c.line.toStdString();
  }
  EXPECT_EQ(ParseRemoteLine("7|start|/songs/à.kar|0").command->path, QStringLiteral("/songs/à.kar"));
}

class RemoteLinkTest : public ShellTest {
protected:
  // The id and the key are globals; a left-over id would make the next test's first start report a
  // finish for that id.
  void TearDown() override {
    RemoteSongId.clear();
    KeyShift = 0;
    ShellTest::TearDown();
  }

  // Port 0 lets the system pick a free port, which is then handed to the program on its command
  // line.
  void startHosted() {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    start({QStringLiteral("-refzvspinra"), QString::number(server.serverPort())});
    ASSERT_NE(wMainW, nullptr);
    ASSERT_TRUE(processUntil([this] { return server.hasPendingConnections(); }));
    peer = server.nextPendingConnection();
    // With the timer stopped, no window tick changes the state between a test's own steps. The
    // engine is then reopened on the manual device, and the stream handles are cleared because
    // freeing the engine made them invalid.
    wMainW->TimerEvent->stop();
    audio::freeAll();
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    PlayerStreams = {};
    TrackStreams = {};
    ClearCurrentSong();
    ASSERT_EQ(ends, 0);
  }
  void sendLine(const QByteArray& line) {
    peer->write(line);
    peer->flush();
    // The program reads between other events: let it run until the bytes have arrived and been read.
    QElapsedTimer t;
    t.start();
    // An empty write buffer does not show that the program has read the bytes, so the loop runs at
    // least 150 ms; a large line may take up to 2000 ms to leave.
    while (t.elapsed() < 150 || (peer->bytesToWrite() > 0 && t.elapsed() < 2000))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // The replies the host has received once the first has arrived (a loaded machine may take a while).
  QList<QByteArray> replies() {
    processUntil([this] { return peer->canReadLine(); });
    return lines();
  }
  // Does not wait for a reply, so it can also show that none came.
  QList<QByteArray> lines() {
    QCoreApplication::processEvents();
    QList<QByteArray> out;
    while (peer->canReadLine()) out << peer->readLine();
    return out;
  }
  QString wav(const std::string& name) {
    const QString file = QString::fromStdString(dir.file(name));
    writeWav16(file.toStdString(), sine16(330.0, 0.3, 22050, 44100, 2), 44100, 2);
    return file;
  }

  QTcpServer server;
  // The server owns this socket as its child, so the test must not delete it.
  QTcpSocket* peer = nullptr;
  TempDir dir;
};

TEST_F(RemoteLinkTest, StartPauseInfoAndTheKeyOfTheHost) {
  startHosted();
  const QString song = wav("song.wav");
  sendLine("7|start|" + song.toUtf8() + "|2\r\n");
  EXPECT_EQ(replies(), QList<QByteArray>{"|finish\r\n"});  // the first start ends an empty id's song
  EXPECT_EQ(RemoteSongId, QStringLiteral("7"));
  EXPECT_EQ(CurrentSong.filename, song);
  EXPECT_EQ(KeyShift, 2);

  // "tone 2" then "tone 3": the sound and the chords both at +3.
  ClearChordTimeline();
  ChordTimeline[0].text = QStringLiteral("C");
  NormalizeChordNames(0);
  ChordNotation = -1;
  const QString c3 = TransposeRootOnce(TransposeRootOnce(TransposeRootOnce(QStringLiteral("C"), -1, true), -1, true),
                                       -1, true);
  // The chord was just written as a plain C, so the key has to start at 0 to match it. Tone gives
  // an absolute key: 2 and then 3 move the chord by 2 and by 1, ending at 3 and not 5.
  KeyShift = 0;
  sendLine("7|tone|2\n7|tone|3\n");
  EXPECT_EQ(KeyShift, 3);
  EXPECT_EQ(ChordTimeline[0].text, c3);

  sendLine("8|pause\n");  // another id: ignored
  // The state is set by hand to fix the reply: 65.4 s becomes 01:05 with the fraction dropped, and
  // 200 s becomes 03:20.
  PositionSec = 65.4;
  SongLengthSec = 200;
  KeyShift = -1;
  PlayerActiveState = 1;
  ChannelVolume[std::size_t(TR4_NUMT)] = 0;
  CompanionActive = false;
  sendLine("7|info\n");
  EXPECT_EQ(replies(), QList<QByteArray>{"7|info|01:05|03:20|-1|1|M\r\n"});
  ChannelVolume[std::size_t(TR4_NUMT)] = 100;
}

TEST_F(RemoteLinkTest, BadLinesHaveNoEffectAndTheNextGoodLineWorks) {
  startHosted();
  const QString song = wav("song.wav");
  sendLine("7|start|" + song.toUtf8() + "|0\n");
  // Takes the finish reply of the first start out of the socket, or the check for silence below
  // would find it.
  lines();
  const QByteArray bad[] = {"\n", "7|TONE|2\n", "7|sing\n", "7|tone\n", "7|tone|40\n", "7|tone|x\n",
                            "9|start|relative.wav|0\n", "9|start|" + song.toUtf8() + "|99\n", "7|tone|\xff\n",
                            QByteArray(70 * 1024, 'a') + "|tone|5\n"};
  int n = 1;
  for (const QByteArray& line : bad) {
    sendLine(line);
    EXPECT_EQ(RemoteSongId, QStringLiteral("7")) << line.left(40).toStdString();
    EXPECT_TRUE(lines().isEmpty()) << line.left(40).toStdString();
    sendLine("7|tone|" + QByteArray::number(n) + "\n");  // the link goes on
    EXPECT_EQ(KeyShift, n) << line.left(40).toStdString();
    // Runs 1 to 5 and round again, so two neighbouring rounds never expect the same key and a
    // value left from the round before cannot pass.
    n = n % 5 + 1;
  }
}

TEST_F(RemoteLinkTest, CloseAndTheHostGoingEndTheProgram) {
  startHosted();
  sendLine("x|close\n");
  // The reply carries the id of the current song, empty here as none was started, and not the x of
  // the close line.
  EXPECT_EQ(replies(), QList<QByteArray>{"|finish\r\n"});
  EXPECT_TRUE(processUntil([this] { return ends > 0; }));
}

TEST_F(RemoteLinkTest, TheHostClosingTheConnectionSavesTheOptionsAndEnds) {
  startHosted();
  peer->disconnectFromHost();
  EXPECT_TRUE(processUntil([this] { return ends > 0; }));
  EXPECT_TRUE(QFileInfo::exists(OptionsFilePath));
}

TEST_F(RemoteLinkTest, WithoutAHostTheWindowClosesOnItsFirstShow) {
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  // Listening first yields a port number that was free a moment ago; once the server is closed, a
  // connection to it is refused. startHosted() cannot be used, as it waits for that connection.
  const quint16 port = server.serverPort();
  server.close();  // nobody listens there now
  start({QStringLiteral("-refzvspinra"), QString::number(port)});
  EXPECT_TRUE(CloseOnShow);
  EXPECT_TRUE(processUntil([this] { return ends > 0; }));
}

}  // namespace
}  // namespace zv::test
