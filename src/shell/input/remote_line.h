// The hosted mode's command lines: one line of the host read into a checked command, or the reason it is
// ignored. Pure, so that the line parser can be tested and fuzzed without a socket or a window.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zv {

// One command line of the host, checked: the song id, the command and its arguments.
struct TRemoteCommand {
  QString id;
  QString command;  // start, play, pause, stop, ff, rw, melody, tone, info, close
  QString path;     // start: the song file
  int key = 0;      // start, tone: semitones
};

// A line (without its line end) as a command, or the reason it is ignored.
struct TRemoteParse {
  std::optional<TRemoteCommand> command;
  QString reason;
};
TRemoteParse ParseRemoteLine(const QByteArray& line);

}  // namespace zv
