// Reset, load and save of the option variables and the options file "zvopt.ini".
#include "playback/state/options.h"

#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/state/paths.h"
#include "playback/state/run_mode.h"
#include "playback/text/json_text_writer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {
namespace {

// Lowest and highest of an option without a range; the value keeps the variable's own width.
constexpr std::int64_t ANY = std::numeric_limits<std::int64_t>::min();

template <class V>
using value_t = option_value_t<V>;

template <class V>
value_t<V> current(const V& var) {
  return static_cast<value_t<V>>(var);
}

// ---- reading one member into its variable; the current value is the default ----

template <class V>
void readBOOL(const QJsonObject& o, const QString& key, V& var, std::int64_t, std::int64_t) {
  var = GetJsonBool(o, key, current(var));
}

template <class V>
void readINT(const QJsonObject& o, const QString& key, V& var, std::int64_t lowest, std::int64_t highest) {
  using T = value_t<V>;
  std::int64_t v = GetJsonInt(o, key, static_cast<std::int64_t>(current(var)));
  if (lowest != ANY) v = std::clamp(v, lowest, highest);
  var = static_cast<T>(v);
}

template <class V>
void readSCROLL(const QJsonObject& o, const QString& key, V& var, std::int64_t, std::int64_t) {
  const std::int64_t v = GetJsonInt(o, key, current(var));
  // The options window shows these as a choice among ScrollTimes: any other value keeps the default.
  if (std::find(ScrollTimes.begin(), ScrollTimes.end(), v) != ScrollTimes.end())
    var = static_cast<std::uint32_t>(v);
}

template <class V>
void readFLOAT(const QJsonObject& o, const QString& key, V& var, std::int64_t, std::int64_t) {
  const float v = static_cast<float>(GetJsonFloat(o, key, current(var)));
  if (std::isfinite(v)) var = v;
}

template <class V>
void readSTRING(const QJsonObject& o, const QString& key, V& var, std::int64_t, std::int64_t) {
  var = GetJsonString(o, key, var);
}

void readROUTING(const QJsonObject& o, const QString& key, TOutRoutingArray& outputs, std::int64_t, std::int64_t) {
  const QJsonValue v = o.value(key);
  if (!v.isArray()) return;
  const QJsonArray items = v.toArray();
  for (qsizetype i = 0; i < items.size() && i < qsizetype(outputs.size()); ++i) {
    if (!items[i].isObject()) continue;
    const QJsonObject item = items[i].toObject();
    TOutRouting& r = outputs[i];
    r.AudioOutID = static_cast<std::int32_t>(GetJsonInt(item, QStringLiteral("AudioOutID"), r.AudioOutID));
    r.PanMode = static_cast<std::int32_t>(std::clamp<std::int64_t>(GetJsonInt(item, QStringLiteral("PanMode"), r.PanMode), 0, 2));
  }
}

// ---- writing one variable as a member ----

template <class V>
void writeBOOL(JsonTextWriter& w, const QString& key, const V& var) {
  w.key(key);
  w.value(static_cast<bool>(current(var)));
}

template <class V>
void writeINT(JsonTextWriter& w, const QString& key, const V& var) {
  w.key(key);
  w.value(static_cast<std::int64_t>(current(var)));  // unsigned values stay unsigned
}

template <class V>
void writeSCROLL(JsonTextWriter& w, const QString& key, const V& var) {
  writeINT(w, key, var);
}

template <class V>
void writeFLOAT(JsonTextWriter& w, const QString& key, const V& var) {
  w.key(key);
  w.value(static_cast<float>(current(var)));
}

void writeSTRING(JsonTextWriter& w, const QString& key, const QString& var) {
  w.key(key);
  w.value(var);
}

void writeROUTING(JsonTextWriter& w, const QString& key, const TOutRoutingArray& outputs) {
  w.key(key);
  w.beginArray();
  for (const TOutRouting& r : outputs) {
    w.beginObject();
    w.key(QStringLiteral("AudioOutID"));
    w.value(static_cast<std::int64_t>(r.AudioOutID));
    w.key(QStringLiteral("PanMode"));
    w.value(static_cast<std::int64_t>(r.PanMode));
    w.endObject();
  }
  w.endArray();
}

// The file's root object, or nothing when the file is missing, unreadable or not a JSON object.
enum class FileState { Read, Missing, Damaged };

FileState readOptionsObject(QJsonObject& root) {
  QFile file(OptionsFilePath);
  if (OptionsFilePath.isEmpty() || !file.exists()) return FileState::Missing;
  if (!file.open(QIODevice::ReadOnly)) return FileState::Damaged;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return FileState::Damaged;
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) return FileState::Damaged;
  root = doc.object();
  return FileState::Read;
}

}  // namespace

void SET_DEFAULT_OPTIONS() {
  const bool showBank = SHOW_BANK;  // a reset keeps the mixer's bank display as it is
#define ZV_OPTION_RESET(kind, type, name, def, lowest, highest) name = static_cast<value_t<type>>(def);
  ZV_OPTION_LIST(ZV_OPTION_RESET)
#undef ZV_OPTION_RESET
  SHOW_BANK = showBank;
  WSYNCROPATH = QDir(DataFolder).filePath(QStringLiteral("Imported Songs"));
}

void LOAD_OPTIONS() {
  SET_DEFAULT_OPTIONS();
  QJsonObject root;
  const FileState state = readOptionsObject(root);
  if (state == FileState::Read) {
    // The list ends with the string options, so they are read last.
#define ZV_OPTION_READ(kind, type, name, def, lowest, highest) read##kind(root, QStringLiteral(#name), name, lowest, highest);
    ZV_OPTION_LIST(ZV_OPTION_READ)
#undef ZV_OPTION_READ
  }
  FULLSCREEN_SONGLIST = false;  // never survives a restart
  if (state == FileState::Read) return;

  LogTag(QStringLiteral("LOAD_OPTIONS"), state == FileState::Missing ? QStringLiteral("no options file")
                                                                     : QStringLiteral("options file not valid"));
  if (!HostedMode) ShowInfoMessage(Messages[4]);
  if (state == FileState::Damaged) KeepDamagedFile(OptionsFilePath, QStringLiteral("LOAD_OPTIONS"));
  SET_DEFAULT_OPTIONS();
  FULLSCREEN_SONGLIST = false;
  SAVE_OPTIONS();
}

QByteArray OptionsFileText() {
  JsonTextWriter w;
  w.beginObject();
  w.key(QStringLiteral("_schema"));
  w.value(static_cast<std::int64_t>(SchemaVersionToInt(ProgramVersionText)));
#define ZV_OPTION_WRITE(kind, type, name, def, lowest, highest) write##kind(w, QStringLiteral(#name), name);
  ZV_OPTION_LIST(ZV_OPTION_WRITE)
#undef ZV_OPTION_WRITE
  w.endObject();
  return QByteArray("\xEF\xBB\xBF") + w.text();
}

bool SAVE_OPTIONS() {
  // A complete new copy is renamed over the old one; a kill half-way leaves a copy the next start sweeps.
  bool ok = !OptionsFilePath.isEmpty();
  if (ok) {
    try {
      ReplaceFileContents(OptionsFilePath, OptionsFileText());
    } catch (const FileError&) {
      ok = false;
    }
  }
  if (!ok) {
    LogTag(QStringLiteral("SAVE_OPTIONS"), QStringLiteral("cannot write ") + OptionsFilePath);
    ShowInfoMessage(QStringLiteral("ERROR :Cannot save Options"));
  }
  return ok;
}

}  // namespace zv
