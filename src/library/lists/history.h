// The performed-songs history of one run: a readable text list and a CSV list (with how long each song
// played) of every song started, kept whole in memory and rewritten whole into the History folder.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

namespace zv {

inline QString HistoryTxtPath;  // HistoryFolder/<base>.txt
inline QString HistoryCsvPath;  // HistoryFolder/<base>.csv
inline QString HistoryText;     // the whole text list of the run so far
inline QString HistoryCsv;      // the whole CSV list of the run so far, complete rows only
inline QString PendingCsvRow;   // the CSV row of the song now playing, waiting for its duration
inline std::uint32_t LastSongStartTick = 0;  // tick (ms) of the open row's song start; 0: no open row

// Writes "_README_LEGGIMI.txt" into HistoryFolder when it is missing; a failure is logged.
void WriteHistoryReadme();
// Fixes this run's file names and list headers from the current date and time; writes nothing.
void StartHistorySession();
// Notes a song that has just started; empty arguments are taken from CurrentSong. Completes the
// previous song's CSV row when it played more than 5 s; when HISTORY_MODE_SAVE is 0, queues the lists to
// be written off the window thread (FinishFileWrites writes them at once).
void AddHistoryEntry(const QString& title, const QString& author, const QString& performer);
// Rewrites the text list and the CSV list whole now (each only once it holds more than its header), after
// any queued write; a failure is logged and the buffers stay for the next flush. False when a file could
// not be written.
bool FlushHistory();
// Closes the open row (the song stopped): completed when it played more than 5 s; no open row after.
void CloseHistoryRow();
// The orderly exit: closes the open row and writes the lists, whatever HISTORY_MODE_SAVE says, when any
// song was noted in this run.
void CompleteHistoryOnExit();

// The clocks of the lists: the tick of the durations (steady milliseconds, never 0) and the local date and
// time of the names and lines. Empty functions restore the system's; returns the clocks replaced.
struct HistoryClocks {
  std::function<std::uint32_t()> tickMs;
  std::function<QDateTime()> now;
};
HistoryClocks SetHistoryClocks(HistoryClocks clocks);
std::uint32_t HistoryTickCount();

}  // namespace zv
