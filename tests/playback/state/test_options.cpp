// The options file: defaults, the byte layout of the file, tolerant reading, damaged files, clamping.
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/run_mode.h"
#include "../qstring_print.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Checks the options file against the global option variables, from first writing the defaults to
// reading damaged input. The fixture points OptionsFilePath into a temporary folder, sets the
// defaults and collects the texts of info boxes. Tests mostly call loadFrom, which writes given
// bytes and runs LOAD_OPTIONS, then look at the variables, the boxes and whether the file was
// rewritten. A file holding a JSON object is left as it is, while one that cannot be used is moved
// aside and replaced.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates, so a short case does not keep the tail of a longer one before it. ASSERT_TRUE needs a
// function that returns void, and a failure leaves this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

class OptionsFile : public ::testing::Test {
protected:
  void SetUp() override {
    // The box texts are compared word for word in English, so the language has to be fixed first.
    LoadLanguage(QStringLiteral("en"));
    // The default of WSYNCROPATH is built from DataFolder, so this must be set before the defaults
    // are taken.
    DataFolder = QString::fromStdString(dir.path().string());
    OptionsFilePath = QString::fromStdString(dir.file("zvopt.ini"));
    HostedMode = false;
    // The presenter holds a pointer to this fixture, so TearDown has to put the earlier one back
    // before the fixture goes away.
    previous = SetInfoMessagePresenter([this](const QString& text) { shown << text; });
    SET_DEFAULT_OPTIONS();
  }
  void TearDown() override {
    SetInfoMessagePresenter(previous);
    OptionsFilePath.clear();
    DataFolder.clear();
    // SET_DEFAULT_OPTIONS leaves SHOW_BANK alone, so it is cleared by hand to keep it from
    // reaching the next test.
    SHOW_BANK = false;
    SET_DEFAULT_OPTIONS();
  }
  // The boxes the loader asked for, once the GUI thread has had its turn.
  QStringList boxes() {
    // Boxes are posted, not shown at once, so the queue is emptied before looking. The list keeps
    // growing over a test; call shown.clear() before checking a second load.
    QCoreApplication::sendPostedEvents();
    return shown;
  }
  // The variables are not reset here, so after a second load in one test, a key the new file lacks
  // must have been put back to its default by LOAD_OPTIONS itself.
  void loadFrom(const QByteArray& bytes) {
    writeFile(OptionsFilePath, bytes);
    LOAD_OPTIONS();
  }

  test::TempDir dir;
  QStringList shown;
  InfoMessagePresenter previous;
};

const QString kFirstStart = QStringLiteral("FIRST START - No Option files found!Default options will be used.");

// The keys in the order the file must hold them.
const char* const kKeyOrder[] = {
    "_schema", "FULLSCREEN_MIXER", "FULLSCREEN_SONGLIST", "KARAOKE_SIZE_MAIN", "SONGLIST_SIZE", "CONTROLS_SIZE",
    "FAST_START", "FAST_AUDIO", "STOP_PLAYLIST", "CENTERED_KARAOKE", "AUTO_FULLSCREEN", "KAR_SHADOWS", "KAR_BOLD",
    "MAIN_VOLUME", "SHOW_NEXTFLSCR", "SHOW_TIMEFLSCR", "FX_ANIMATION", "KAR_MODE_LINES", "TR4_OFF", "TR4_NUMT",
    "MAIN_BUFFER", "MIDI_FX", "BACK_STYLE", "PIC_STRETCHMODE", "PIC_OPACITY", "WAIT_BEFORE", "WAIT_ALWAYS",
    "CHORD_BAR_SIZE", "NO_AUTOSTART", "TEXT_ZOOM", "DONTSHOW_INFOFORM", "USE_ZSE", "MIDIOUTINDEX", "SHOW_BANK",
    "CHANGE_CHORD_NOTATION", "USE_AUTO_MFX", "USE_PROGRESS_MELODY", "PLAYNEXT_MODE", "METROAUDIO_MODE",
    "USE_SOUND_REMAP", "FINE_PITCH", "BACKCOLORACTIVE", "BACKCOLORUNACTIVE", "FORESYNCCOLOR",
    "SONGLIST_MONOCHROMATIC", "ID_AUDIODEVICE", "USE_CHORD_ANIMATION", "CHORD_BAR_CHORDNUM", "USE_PROGRESS_CHORDS",
    "MIXER_ANIMATION", "HIGHLIGHT_ORPHANS", "KARMONITOR_MODE_LINES", "CHECK_ALLDB", "KAR_SCROLL_TIME",
    "KARMONITOR_SCROLL_TIME", "SECONDAUDIO_MODE", "ZSE_DRUMFX_MODE", "BACK_VOLUME", "BACKTRACK_RESUME",
    "DONT_HIDE_SONGLIST", "SONGLIST_BOTTOM", "SONGLIST_ROWS", "SONGLIST_COLS", "CHECK_EXTDB", "CHORDS_CALCULATION",
    "KARAOKE_SIZE_EXT", "DISABLE_SONGLIST_DRAGSORT", "AUDIO_OUTPUTS", "CUE_OUT", "CHORD_BAR_BACKCOLOR",
    "CHORD_BAR_FORECOLOR", "SONGBOOK_LYRSIZE", "SONGBOOK_CHORDSIZE", "HISTORY_MODE_SAVE", "SONGBOOKMODE_MAINSCREEN",
    "KAREDITORFBLOCKSIZE", "KAREDITORFSYNCROSIZE", "VIDEO_AUDIODELAY", "COLORA_ESEGUITE_MODE", "VIDEO_KEEP_RATIO",
    "VIDEO_MAX_RESOLUTION", "VIDEO_MAX_FPS", "VIDEO_LEGACY_MODE", "LOG_ON", "IMAGE_PERC", "F10_CURRENTNAME",
    "WSYNCROPATH"};

TEST_F(OptionsFile, FirstStartWritesDefaultsInKeyOrderAndGreetsOnce) {
  LOAD_OPTIONS();
  EXPECT_EQ(boxes(), QStringList{kFirstStart});
  const QByteArray text = readFile(OptionsFilePath);
  // The file opens with the UTF-8 byte-order mark, and _schema is the program version as a number.
  ASSERT_TRUE(text.startsWith("\xEF\xBB\xBF{\"_schema\":1210,\"FULLSCREEN_MIXER\":false,\"FULLSCREEN_SONGLIST\":false,"
                              "\"KARAOKE_SIZE_MAIN\":3,"));
  // Slashes are written escaped, so a folder "/tmp/x" appears as "\/tmp\/x"; the closing brace is
  // the last byte, with no line end after it.
  EXPECT_TRUE(text.endsWith("\"F10_CURRENTNAME\":\"F10-List1\",\"WSYNCROPATH\":\"" +
                            QString(DataFolder + "/Imported Songs").toUtf8().replace("/", "\\/") + "\"}"));
  // Fixed pieces of the layout: unsigned colours, the float, the ordinal, the routing array.
  for (const char* piece :
       {",\"BACKCOLORACTIVE\":4294966010,\"BACKCOLORUNACTIVE\":4286611584,\"FORESYNCCOLOR\":4294901760,",
        ",\"TEXT_ZOOM\":1,", ",\"PLAYNEXT_MODE\":2,", ",\"KAR_SCROLL_TIME\":300,", ",\"VIDEO_LEGACY_MODE\":false,",
        ",\"AUDIO_OUTPUTS\":[{\"AudioOutID\":1,\"PanMode\":0},{\"AudioOutID\":1,\"PanMode\":0},"
        "{\"AudioOutID\":1,\"PanMode\":0},{\"AudioOutID\":1,\"PanMode\":0}],\"CUE_OUT\":0,"})
    EXPECT_TRUE(text.contains(piece)) << piece;
  // The search goes on just past the last hit. A key standing before its turn is therefore not
  // found, and the -1 from indexOf fails the check, even for the first key, where at - 1 is -1 as
  // well.
  qsizetype at = 0;
  for (const char* key : kKeyOrder) {
    const qsizetype found = text.indexOf(QByteArray("\"") + key + "\":", at);
    ASSERT_GT(found, at - 1) << key << " missing or out of order";
    at = found + 1;
  }
  // The order check cannot see surplus keys, but this count can: the listed keys plus 4 outputs
  // with 2 members make the whole file.
  EXPECT_EQ(text.count("\":"), qsizetype(std::size(kKeyOrder)) + 8);  // + the members of the four outputs

  // The next start reads it quietly.
  shown.clear();
  LOAD_OPTIONS();
  EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(OptionsFile, HostedModeLoadsWithoutNotice) {
  HostedMode = true;
  // There is no file yet, as on a first start: the defaults are still written to disk and just the
  // greeting is left out.
  LOAD_OPTIONS();
  HostedMode = false;
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_TRUE(QFile::exists(OptionsFilePath));
}

// Every key gets a value other than its default, survives save and load, and equals what was set.
TEST_F(OptionsFile, EveryKeyRoundTrips) {
  // Covers the cases the writer must escape: slash, quote, backslash, the named controls, a
  // control without a short form, a letter beyond ASCII and a character that needs a surrogate
  // pair. The space after \x01 also ends that hex escape.
  const QString text = QStringLiteral("/home/a b/\u00FC\"\\\t\r\n\x01 ") + QString::fromUtf8("\xF0\x9F\x98\x80");
  // With a range, the value is the highest, or the lowest if the default already is the highest;
  // without one, it is the default plus 7. It has to stay inside the range, or the load would
  // clamp it and the round trip would fail.
  auto otherInt = [](std::int64_t def, std::int64_t lowest, std::int64_t highest, bool ranged) {
    return ranged ? (def == highest ? lowest : highest) : def + 7;
  };
  constexpr std::int64_t ANY = std::numeric_limits<std::int64_t>::min();  // the list's "no range"
// The kind is pasted into the name of the lambda to call, so the lambdas must stand before the
// list is expanded. A new kind in the list does not compile until it has its own setOther_ lambda
// here.
#define SET_OTHER(kind, type, name, def, lowest, highest) setOther_##kind(name, def, lowest, highest);
  auto setOther_BOOL = [](auto& var, bool def, auto, auto) { var = !def; };
  auto setOther_INT = [&](auto& var, auto def, std::int64_t lowest, std::int64_t highest) {
    using T = std::remove_cvref_t<decltype(def)>;
    // The cast back to T lets one lambda serve signed, unsigned and enum options.
    var = static_cast<T>(otherInt(static_cast<std::int64_t>(def), lowest, highest, lowest != ANY));
  };
  // Adding 7 will not do for scroll times, since just certain values are accepted: the clamping
  // test shows 301 falling back to 300 and 750 being kept.
  auto setOther_SCROLL = [](auto& var, auto, auto, auto) { var = 750u; };
  // 1.5 is exact in binary, so it is written as "1.5" and can be compared for equality after the
  // load.
  auto setOther_FLOAT = [](auto& var, auto, auto, auto) { var = 1.5f; };
  auto setOther_STRING = [&](auto& var, auto, auto, auto) { var = text; };
  auto setOther_ROUTING = [](auto& var, auto, auto, auto) { var = TOutRoutingArray{{{2, 1}, {3, 2}, {4, 0}, {0, 1}}}; };
  ZV_OPTION_LIST(SET_OTHER)
#undef SET_OTHER
  FULLSCREEN_SONGLIST = false;  // never kept over a load
  // With the highest bit set, this shows that colours are written unsigned, as 4294967295 and not
  // as -1.
  BACKCOLORACTIVE = 0xFFFFFFFF;
  // Taken before saving: the file must equal this text, and so must the text made again from the
  // variables after the load.
  const QByteArray saved = OptionsFileText();
  ASSERT_TRUE(SAVE_OPTIONS());
  EXPECT_EQ(readFile(OptionsFilePath), saved);
  // Plain ASCII after the byte-order mark, with the escapes of the format.
  for (char c : saved.mid(3)) ASSERT_TRUE(c >= 32 && c < 127) << int(c);
  EXPECT_TRUE(saved.contains("\"IMAGE_PERC\":\"\\/home\\/a b\\/\\u00FC\\\"\\\\\\t\\r\\n\\u0001 \\uD83D\\uDE00\""));
  EXPECT_TRUE(saved.contains("\"BACKCOLORACTIVE\":4294967295,"));
  EXPECT_TRUE(saved.contains("\"TEXT_ZOOM\":1.5,"));

  LOAD_OPTIONS();
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(OptionsFileText(), saved);  // every variable came back as it was written
  EXPECT_EQ(IMAGE_PERC, text);
  EXPECT_EQ(TEXT_ZOOM, 1.5f);
  EXPECT_EQ(BACKCOLORACTIVE, 0xFFFFFFFFu);
  EXPECT_EQ(AUDIO_OUTPUTS[3].AudioOutID, 0);
  EXPECT_EQ(PLAYNEXT_MODE.load(), pnMix3);
}

TEST_F(OptionsFile, EmptyObjectOlderSchemaAndUnknownKeysLoadQuietly) {
  const QByteArray empty = "\xEF\xBB\xBF{}";
  loadFrom(empty);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(readFile(OptionsFilePath), empty);  // not rewritten
  EXPECT_EQ(MAIN_VOLUME.load(), 80u);

  // An older schema number, a key no longer known and missing keys are all accepted without a box.
  // Missing ones such as FAST_START take their defaults.
  const QByteArray older = "{\"_schema\":1105,\"MAIN_VOLUME\":55,\"OLD_OPTION\":[1,2],\"KAR_BOLD\":false,"
                           "\"FULLSCREEN_SONGLIST\":true,\"F10_CURRENTNAME\":\"Gig\"}";
  loadFrom(older);  // no byte-order mark: read as well
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(MAIN_VOLUME.load(), 55u);
  EXPECT_FALSE(KAR_BOLD);
  // The file says true, but this option does not survive a load.
  EXPECT_FALSE(FULLSCREEN_SONGLIST);
  EXPECT_EQ(F10_CURRENTNAME, "Gig");
  EXPECT_TRUE(FAST_START);
  // Loading does not bring the file up to the current schema; its bytes stay as they were.
  EXPECT_EQ(readFile(OptionsFilePath), older);
}

TEST_F(OptionsFile, WrongTypesKeepTheDefaultOfThatKeyOnly) {
  // The conversion works one way. Text for a number key is refused, so "90" leaves 80, while a
  // number for a text key becomes its digits. A null leaves the default.
  loadFrom("{\"MAIN_VOLUME\":\"90\",\"TR4_NUMT\":5.5,\"SONGLIST_ROWS\":7,\"KAR_BOLD\":1,\"TEXT_ZOOM\":\"2\","
           "\"F10_CURRENTNAME\":12,\"IMAGE_PERC\":2.5,\"WSYNCROPATH\":null,\"CUE_OUT\":3}");
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(MAIN_VOLUME.load(), 80u);
  EXPECT_EQ(TR4_NUMT, 3);  // a fraction for an integer key: that key's default, the rest is read
  EXPECT_EQ(SONGLIST_ROWS, 7);
  EXPECT_EQ(CUE_OUT, 3);
  EXPECT_TRUE(KAR_BOLD);
  EXPECT_EQ(TEXT_ZOOM, 1.0f);
  EXPECT_EQ(F10_CURRENTNAME, "12");  // a number for a string key is its text
  EXPECT_EQ(IMAGE_PERC, "2.5");
  EXPECT_EQ(WSYNCROPATH, DataFolder + "/Imported Songs");
}

TEST_F(OptionsFile, ValuesOutsideTheirRangesAreClamped) {
  loadFrom("{\"PLAYNEXT_MODE\":9,\"TR4_NUMT\":99,\"KARAOKE_SIZE_MAIN\":-1,\"FINE_PITCH\":-500,\"PIC_OPACITY\":0,"
           "\"MIDIOUTINDEX\":-5,\"KAR_SCROLL_TIME\":301,\"KARMONITOR_SCROLL_TIME\":750,\"CHORD_BAR_CHORDNUM\":1,"
           "\"MAIN_BUFFER\":-20,\"AUDIO_OUTPUTS\":[{\"AudioOutID\":2,\"PanMode\":7}]}");
  EXPECT_EQ(PLAYNEXT_MODE.load(), pnMix3);
  EXPECT_EQ(TR4_NUMT, 15);
  // The option is unsigned, so -1 must be clamped to 0 before it is stored; converted directly, it
  // would turn into a huge size.
  EXPECT_EQ(KARAOKE_SIZE_MAIN, 0u);
  EXPECT_EQ(FINE_PITCH.load(), -100);
  // The lower bound need not be 0: here 0 is raised to 10, and a CHORD_BAR_CHORDNUM of 1 is raised
  // to 3.
  EXPECT_EQ(PIC_OPACITY, 10u);
  EXPECT_EQ(MIDIOUTINDEX, -1);
  EXPECT_EQ(KAR_SCROLL_TIME, 300u);  // not one of the scroll times
  EXPECT_EQ(KARMONITOR_SCROLL_TIME, 750u);
  EXPECT_EQ(CHORD_BAR_CHORDNUM, 3u);
  EXPECT_EQ(MAIN_BUFFER, -20);  // no range given: stored as read
  EXPECT_EQ(AUDIO_OUTPUTS[0].AudioOutID, 2);
  // Members inside the array are clamped as well: a PanMode of 7 becomes 2.
  EXPECT_EQ(AUDIO_OUTPUTS[0].PanMode, 2);
}

TEST_F(OptionsFile, AudioOutputsTakeAtMostFourObjects) {
  // An entry's place in the array decides its output. The 5 uses up the third place, so the object
  // after it still goes to the fourth, and the two objects beyond that are dropped. A member left
  // out takes its default, AudioOutID 1 or PanMode 0.
  loadFrom("{\"AUDIO_OUTPUTS\":[{\"AudioOutID\":2,\"PanMode\":1},{\"AudioOutID\":3},5,{\"PanMode\":2},"
           "{\"AudioOutID\":8,\"PanMode\":1},{\"AudioOutID\":9,\"PanMode\":1}]}");
  EXPECT_EQ(AUDIO_OUTPUTS[0].AudioOutID, 2);
  EXPECT_EQ(AUDIO_OUTPUTS[0].PanMode, 1);
  EXPECT_EQ(AUDIO_OUTPUTS[1].AudioOutID, 3);
  EXPECT_EQ(AUDIO_OUTPUTS[1].PanMode, 0);
  EXPECT_EQ(AUDIO_OUTPUTS[2].AudioOutID, 1);  // not an object: skipped
  EXPECT_EQ(AUDIO_OUTPUTS[3].AudioOutID, 1);
  EXPECT_EQ(AUDIO_OUTPUTS[3].PanMode, 2);

  // A shorter array does not leave values from the load before: the outputs it does not mention go
  // back to their defaults.
  loadFrom("{\"AUDIO_OUTPUTS\":[{\"AudioOutID\":4,\"PanMode\":2},{\"AudioOutID\":5,\"PanMode\":1}]}");
  EXPECT_EQ(AUDIO_OUTPUTS[1].AudioOutID, 5);
  EXPECT_EQ(AUDIO_OUTPUTS[2].AudioOutID, 1);
  EXPECT_EQ(AUDIO_OUTPUTS[2].PanMode, 0);
  EXPECT_EQ(AUDIO_OUTPUTS[3].AudioOutID, 1);
}

// A file that cannot be read is kept beside as "zvopt.ini.bad"; the defaults are used and written.
TEST_F(OptionsFile, DamagedFileIsKeptAndReplacedByDefaults) {
  // "[1,2,3]" and "42" are valid JSON but not objects, so they count as damaged just like the
  // cut-off, plain text and empty files.
  const QByteArray cases[] = {"[1,2,3]", "\xEF\xBB\xBF{\"MAIN_VOLUME\":55,", "not json at all", "", "42"};
  for (const QByteArray& damaged : cases) {
    SCOPED_TRACE(damaged.toStdString());
    shown.clear();
    // Differs from the default of 80, so the check below shows that the variables really were
    // reset.
    MAIN_VOLUME = 12;
    loadFrom(damaged);
    EXPECT_EQ(boxes(), QStringList{kFirstStart});
    // The cases share one folder, so from the second on, a .bad file already exists and has to be
    // replaced by the newest damaged file.
    EXPECT_EQ(readFile(OptionsFilePath + ".bad"), damaged);
    EXPECT_EQ(MAIN_VOLUME.load(), 80u);
    EXPECT_EQ(readFile(OptionsFilePath), OptionsFileText());
  }
}

TEST_F(OptionsFile, FailedSaveTellsTheUserAndKeepsTheValues) {
  // The folder does not exist, so the file cannot be opened for writing.
  OptionsFilePath = QString::fromStdString(dir.file("no-such-folder/zvopt.ini"));
  MAIN_VOLUME = 42;
  EXPECT_FALSE(SAVE_OPTIONS());
  EXPECT_EQ(boxes(), QStringList{"ERROR :Cannot save Options"});
  // A failed save does not roll anything back; the running program keeps the value the user chose.
  EXPECT_EQ(MAIN_VOLUME.load(), 42u);
}

TEST_F(OptionsFile, ResetKeepsShowBank) {
  SHOW_BANK = true;
  MAIN_VOLUME = 3;
  SET_DEFAULT_OPTIONS();
  EXPECT_TRUE(SHOW_BANK);
  EXPECT_EQ(MAIN_VOLUME.load(), 80u);
  EXPECT_FALSE(VIDEO_LEGACY_MODE);
}

TEST(OptionsHelpers, SchemaVersionAndGetters) {
  // The number is major * 1000 + minor * 100 + patch: 1.2.10 gives 1000 + 200 + 10 = 1210, and
  // 2.0.1 gives 2001. A text without three parts gives 0.
  EXPECT_EQ(SchemaVersionToInt("1.2.10"), 1210);
  EXPECT_EQ(SchemaVersionToInt("2.0.1"), 2001);
  EXPECT_EQ(SchemaVersionToInt("12.3.45"), 12345);
  EXPECT_EQ(SchemaVersionToInt("1.2"), 0);
  // Ties the test to the current program version. When that changes, this number and the _schema
  // expected on first start change with it.
  EXPECT_EQ(SchemaVersionToInt(ProgramVersionText), 1210);
}

}  // namespace
}  // namespace zv
