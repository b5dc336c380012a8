// The open row of the performed-songs history: when its song started and its text, and the CSV text of
// this run waiting to be written. The history module opens rows; the song screen reset closes them.
#pragma once

#include <QString>

#include <cstdint>

namespace zv {

inline std::int64_t HistoryRowStartTick = 0;  // steady-clock ms when the row's song started; 0: no open row
inline QString HistoryRowText;
inline QString HistoryCsvText;

// Steady-clock milliseconds (the system tick count of the history rows).
std::int64_t HistoryTickCount();

// Closes the open row: a row of a song that ran more than 5 s, with text of at least 4 characters, is
// added to HistoryCsvText with its whole seconds; HistoryRowStartTick := 0 in every case.
void CloseHistoryRow(std::int64_t nowTick);

}  // namespace zv
