// The developer log: one line per call when LOG_ON is set, to the platform log and the log file.
#include "playback/messages/log.h"

#include "platform/audio/audio.h"
#include "playback/state/options.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <mutex>

namespace zv {
namespace {

// A log left over from long sessions is moved aside once when the file is opened, not grown forever.
constexpr qint64 kLogFileKeepBytes = 8 * 1024 * 1024;

std::mutex& logFileMutex() {
  static std::mutex m;
  return m;
}

QFile*& logFile() {
  static QFile* file = nullptr;
  return file;
}

void writeToLogFile(const QString& line) {
  std::lock_guard lock(logFileMutex());
  QFile* file = logFile();
  if (!file) return;
  const QByteArray bytes = (QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz ")) + line + u'\n').toUtf8();
  file->write(bytes);
  file->flush();  // a crash must not cost the last lines
}

}  // namespace

void SetLogFilePath(const QString& path) {
  std::lock_guard lock(logFileMutex());
  delete logFile();
  logFile() = nullptr;
  if (path.isEmpty()) return;
  if (QFileInfo(path).size() > kLogFileKeepBytes) {
    QFile::remove(path + QStringLiteral(".1"));
    QFile::rename(path, path + QStringLiteral(".1"));
  }
  auto* file = new QFile(path);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
    delete file;
    return;
  }
  logFile() = file;
}

void LogTag(const QString& tag, const QString& text) {
  if (!LOG_ON.load(std::memory_order_relaxed)) return;
  const QString line = tag + QStringLiteral(" log: ") + text;
  qInfo().noquote() << line;  // the text is passed as data, never as a format
  writeToLogFile(line);
}

void LogMsg(const QString& text) { LogTag(QString(), text); }

namespace {
// The engine's own lines (a file reader's warnings with the file's name, the sound system's errors)
// belong in this log from the first one on, so that one log explains a bad song.
[[maybe_unused]] const bool engineLinesLogged = [] {
  audio::setLogHandler([](const std::string& line) { LogTag(QStringLiteral("audio"), QString::fromStdString(line)); });
  return true;
}();
}  // namespace

void LogInt(const QString& tag, std::int32_t value) { LogTag(tag, QString::number(value)); }

void LogInt64(const QString& tag, std::uint32_t value) { LogTag(tag, QString::number(value)); }

void LogBool(const QString& tag, bool value) {
  LogTag(tag, value ? QStringLiteral("True") : QStringLiteral("False"));
}

}  // namespace zv
