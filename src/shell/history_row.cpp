#include "shell/history_row.h"

#include <chrono>

namespace zv {

std::int64_t HistoryTickCount() {
  // Never 0 while the machine runs, so a row opened now is always an open row.
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

void CloseHistoryRow(std::int64_t nowTick) {
  const std::int64_t elapsed = nowTick - HistoryRowStartTick;
  if (HistoryRowStartTick != 0 && elapsed > 5000 && HistoryRowText.size() >= 4)
    HistoryCsvText += HistoryRowText + QString::number(elapsed / 1000) + QLatin1Char('\n');
  HistoryRowStartTick = 0;
}

}  // namespace zv
