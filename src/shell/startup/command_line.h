// The command line: the hosted-mode switches, the host's TCP port and a song file to play at first show.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

inline const QString HostedSwitch = QStringLiteral("-refzvspinra");
inline const QString HostedNoMidiSwitch = QStringLiteral("-refzvspinranomidi");

// The parameters after the program name, as the program was started.
inline QStringList ProgramParameters;

// Keeps `parameters` and sets HostedMode and NoMidiMode from the first one (exact, case-sensitive match).
void ParseCommandLine(const QStringList& parameters);

// The host's port: the second parameter in hosted mode. Empty without a second parameter; with one that is
// not a port number (1..65535) `error` gets the text to show and the result is empty too.
std::optional<int> HostedPortParameter(const QStringList& parameters, QString* error);

// The first parameter when it names an existing file (the song to start at first show); empty otherwise.
QString StartupSongParameter(const QStringList& parameters);

}  // namespace zv
