/*
 * Reads the start parameters by position. ParseCommandLine has to run before code that depends on
 * HostedMode, such as SetDataPaths.
 */
#include "shell/startup/command_line.h"

#include "playback/state/run_mode.h"

#include <QFileInfo>

namespace zv {

void ParseCommandLine(const QStringList& parameters) {
  ProgramParameters = parameters;
  // With no parameters this is an empty string, which matches neither switch.
  const QString first = parameters.value(0);
  if (first == HostedSwitch) {
    HostedMode = true;
  } else if (first == HostedNoMidiSwitch) {
    HostedMode = true;
    NoMidiMode = true;
  }
}

std::optional<int> HostedPortParameter(const QStringList& parameters, QString* error) {
  if (parameters.size() < 2) return std::nullopt;
  bool ok = false;
  // Blanks around the number are accepted; "80a", "0" and "70000" all end in the error text.
  const int port = parameters[1].trimmed().toInt(&ok);
  if (ok && port >= 1 && port <= 65535) return port;
  if (error) *error = QStringLiteral("The host's TCP port \"%1\" is not a port number (1 to 65535).").arg(parameters[1]);
  return std::nullopt;
}

QString StartupSongParameter(const QStringList& parameters) {
  if (parameters.isEmpty()) return {};
  const QFileInfo info(parameters[0]);
  return info.isFile() ? info.absoluteFilePath() : QString();
}

}  // namespace zv
