/*
 * Checks one line in a fixed order: encoding, number of fields, known command, then the arguments
 * that this command takes. The first check that fails returns its reason without a command, so a
 * returned command has a key in -12..12 and, for start, an absolute path. Whether that file exists
 * is not asked here.
 */
#include "shell/input/remote_line.h"

#include "playback/text/text_decoding.h"

#include <QDir>
#include <QStringList>

namespace zv {

namespace {

// The fields each command needs: id, command, then its arguments.
int fieldsNeeded(const QString& command) {
  if (command == QLatin1String("start")) return 4;
  if (command == QLatin1String("tone")) return 3;
  static const QStringList plain{QStringLiteral("play"), QStringLiteral("pause"), QStringLiteral("stop"),
                                 QStringLiteral("ff"), QStringLiteral("rw"), QStringLiteral("melody"),
                                 QStringLiteral("info"), QStringLiteral("close")};
  // 0 marks an unknown command, so every known one must need at least the id and its name.
  return plain.contains(command) ? 2 : 0;
}

// A key as every key control of the program has it.
std::optional<int> keyField(const QString& text) {
  bool ok = false;
  const int key = text.toInt(&ok);
  if (!ok || key < -12 || key > 12) return std::nullopt;
  return key;
}

}  // namespace

TRemoteParse ParseRemoteLine(const QByteArray& line) {
  if (line.isEmpty()) return {std::nullopt, QStringLiteral("empty line")};
  if (!UTF8IsValid(line)) return {std::nullopt, QStringLiteral("not UTF-8")};
  const QStringList f = QString::fromUtf8(line).split(QLatin1Char('|'));
  if (f.size() < 2) return {std::nullopt, QStringLiteral("no command")};
  TRemoteCommand c;
  c.id = f[0];
  c.command = f[1];
  const int needed = fieldsNeeded(c.command);
  if (needed == 0) return {std::nullopt, QStringLiteral("unknown command ") + c.command};
  if (f.size() < needed) return {std::nullopt, QStringLiteral("missing arguments of ") + c.command};
  if (c.command == QLatin1String("start")) {
    c.path = f[2];
    if (!QDir::isAbsolutePath(c.path)) return {std::nullopt, QStringLiteral("start path not absolute")};
  }
  // The key is the last field a command needs: f[3] for start, f[2] for tone, so 5|tone|-3 gives
  // key -3. Further fields are ignored.
  if (needed >= 3) {
    const auto key = keyField(f[needed - 1]);
    if (!key) return {std::nullopt, QStringLiteral("key not an integer in -12..12")};
    c.key = *key;
  }
  return {c, {}};
}

}  // namespace zv
