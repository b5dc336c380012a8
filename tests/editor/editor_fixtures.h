// Test helpers for the editor's model: blocks written as (time, kind, text), a listener that records what
// the model asks of its window, a fixed text width, and a clean lyric and chord model.
#pragma once

#include "../lyrics/lyrics_fixtures.h"
#include "editor/editor_model.h"
#include "platform/zip/zip_archive.h"
#include "playback/files/whole_file.h"
#include "playback/players/zmt_header.h"
#include "playback/players/zmt_package.h"
#include "playback/state/player_state.h"

#include <QDir>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace zv::test {

struct BlockSpec {
  std::uint32_t pos;
  TBlockKind kind;
  QString text;
  bool operator==(const BlockSpec&) const = default;
};

inline BlockSpec Syl(std::uint32_t pos, const QString& text) { return {pos, bkSyllable, text}; }
inline BlockSpec Brk(std::uint32_t pos) { return {pos, bkNewLine, QStringLiteral("$")}; }
inline BlockSpec Chd(std::uint32_t pos, const QString& text) { return {pos, bkChord, text}; }

inline void PrintTo(const BlockSpec& b, std::ostream* os) {
  static const char* kinds[] = {"syl", "brk", "chd"};
  *os << b.pos << ' ' << kinds[b.kind] << " \"" << b.text.toStdString() << '"';
}

inline std::vector<BlockSpec> specsOf(const TEditorModel::TBlocks& blocks) {
  std::vector<BlockSpec> out;
  for (const TSylBlock& b : blocks) out.push_back({b.Pos, b.Kind, b.Text});
  return out;
}

// Sets the model's blocks as a load would leave them: sorted, numbered, nothing selected.
inline void setBlocks(TEditorModel& m, const std::vector<BlockSpec>& specs) {
  m.FBlocks.clear();
  for (const BlockSpec& s : specs)
    m.AddBlock(s.pos, s.text, s.kind, s.kind == bkChord ? m.FChordLaneH - 6 : m.FLaneHeight - 6);
  m.SortBlocksByPos();
  m.AssignLineGroups();
}

// Every character 7 pixels wide, a chord's 9.
inline float fixedWidth(const QString& text, bool chordFont) { return float(text.size()) * (chordFont ? 9 : 7); }

// What the model told its window, in order.
class RecordingListener : public TEditorModelListener {
public:
  QStringList calls;
  QStringList statusTexts;
  int undoButtonUpdates = 0;
  void UpdateTimelineSize() override { calls << QStringLiteral("size"); }
  void RepaintTimeline() override { calls << QStringLiteral("repaint"); }
  void RefreshPreview() override { calls << QStringLiteral("preview"); }
  void UpdateStatus() override { calls << QStringLiteral("status"); }
  void UpdateUndoButtons() override {
    calls << QStringLiteral("undo buttons");
    ++undoButtonUpdates;
  }
  void ShowStatusText(const QString& text) override { statusTexts << text; }
};

// A package in `folder` of two tracks ("Voice.wav", "Drums.mp3") and, unless left out, a header naming the
// first; it becomes the current song.
inline QString makeZmtPackage(const QString& folder, const QString& name, bool withHeader = true) {
  const QDir dir(folder);
  const QString a = dir.filePath(QStringLiteral("Voice.wav")), b = dir.filePath(QStringLiteral("Drums.mp3"));
  const QString h = dir.filePath(kZmtHeaderName);
  ReplaceFileContents(a, "RIFFvoice");
  ReplaceFileContents(b, fakeAudio(100));
  Tzmt header;
  header.setTitle(QStringLiteral("Canzone"));
  header.setMaintrack(QStringLiteral("Voice.wav"));
  ReplaceFileContents(h, QByteArray(reinterpret_cast<const char*>(header.bytes.data()), Tzmt::kSize));
  QStringList files{a, b};
  if (withHeader) files << h;
  QString error;
  const QString p = dir.filePath(name);
  EXPECT_TRUE(zip::writeArchive(p, ZmtPackagePassword, files, true, error)) << error.toStdString();
  CurrentSong.filename = p;
  CurrentSong.tipo = mftZMT;
  return p;
}

inline void resetSongArrays() {
  resetLyricModel();
  SongLengthSec = 0;
}

// A model with the recorder installed over clean song arrays.
class EditorFixture : public ::testing::Test {
protected:
  void SetUp() override {
    resetSongArrays();
    model.SetListener(&recorder);
  }
  void TearDown() override { resetSongArrays(); }
  TEditorModel model;
  RecordingListener recorder;
};

}  // namespace zv::test
