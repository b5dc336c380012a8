/*
 * Keeps the F10 list in memory and moves it to and from its binary files. A file is a count
 * followed by the entries, each a name length, the name in code page bytes and, except in the old
 * format, an id. LOAD_F10 reads this through F10Reader, and SaveF10List writes the newer form.
 * SalvaNuovaF10 stores the same list under a name, relying on NamedF10Lists to tell whether that
 * name is taken.
 */
#include "library/lists/f10_lists.h"

#include "library/windows/interface_utils.h"
#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/paths.h"
#include "playback/text/code_page.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace zv {

namespace {

// Numbers are stored as four bytes, lowest first, whatever the machine's own order: 258 becomes 02
// 01 00 00.
void putInt(QByteArray& out, qint32 value) {
  const qint32 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), 4);
}

// Reads the entries of the file into `list`, as many as are whole; false when the file ended early or
// says more than it holds.
class F10Reader {
public:
  // Keeps a reference, so the bytes must outlive the reader.
  explicit F10Reader(const QByteArray& bytes) : bytes_(bytes) {}

  bool read(Tf10ListArray& list, bool oldFormat) {
    qint32 count = 0;
    if (!getInt(count) || count < 0) return false;
    // Every entry takes at least its length field (and its id): a count the file cannot hold is damage.
    const qsizetype smallest = oldFormat ? 4 : 8;
    // Checked before reserve(), so a damaged count cannot ask for a huge amount of memory. With 13
    // bytes left in the newer format, 13 / 8 allows one entry and a count of 2 is refused.
    if (count > (bytes_.size() - pos_) / smallest) return false;
    list.reserve(std::size_t(count));
    LogMsg(QStringLiteral("SongF10List -> set lenght"));
    for (qint32 i = 0; i < count; ++i) {
      qint32 length = 0, id = 0;
      if (!getInt(length) || length < 0 || length > bytes_.size() - pos_) return false;
      const QString name = FromCodePageBytes(bytes_.constData() + pos_, length);
      pos_ += length;
      if (!oldFormat && !getInt(id)) return false;
      // An entry is added once all its parts are read, so a file that breaks off leaves whole
      // entries in the list.
      list.push_back(Tf10list{name, id});
    }
    return true;
  }

private:
  bool getInt(qint32& value) {
    if (bytes_.size() - pos_ < 4) return false;
    value = qFromLittleEndian<qint32>(bytes_.constData() + pos_);
    pos_ += 4;
    return true;
  }

  const QByteArray& bytes_;
  qsizetype pos_ = 0;
};

// Sorting gives each list a fixed place in NamedF10Lists, whatever order the folder returns. Only
// the lower-case ending ".f10" counts.
QStringList namedListFiles() {
  if (StoreFolder.isEmpty()) return {};
  QDir store(StoreFolder);
  QStringList files;
  for (const QString& name : store.entryList(QDir::Files, QDir::Unsorted))
    if (name.endsWith(QLatin1String(".f10"))) files << store.filePath(name);
  std::sort(files.begin(), files.end());  // ordinal, case-sensitive
  return files;
}

}  // namespace

bool SaveF10List(const QString& fileName) {
  QByteArray bytes;
  putInt(bytes, qint32(F10List.size()));
  for (const Tf10list& entry : F10List) {
    const QByteArray name = ToCodePageBytes(entry.filename);
    // The length is that of the encoded bytes, not of the characters, because the reader steps
    // through the file by bytes.
    putInt(bytes, qint32(name.size()));
    bytes.append(name);
    putInt(bytes, entry.IdOrList);
  }
  try {
    ReplaceFileContents(fileName, bytes);  // a failed write leaves the old file as it was
    return true;
  } catch (const FileError& e) {
    LogTag(QStringLiteral("SaveF10List"), e.message());
    ShowMessage(QStringLiteral("ERROR :Cannot save F10 list"));
    return false;
  }
}

void AddToF10List(const QString& fileName, bool noSave, int idOrList) {
  F10List.push_back(Tf10list{fileName, idOrList});
  if (!noSave) SaveF10List(F10ListFilePath);
  // Set even after a successful save, since the flag compares with the last named save and not
  // with the working file.
  F10ListChanged = true;
}

void DeleteFromF10List(int index) {
  if (index < 0 || index >= int(F10List.size())) return;
  F10List.erase(F10List.begin() + index);
  // Removing the last entry clears the flag: an empty list does not count as changed.
  F10ListChanged = !F10List.empty();
}

bool LOAD_F10(const QString& fileName, bool oldFormat) {
  // The old entries go before the file is opened, so a file that cannot be read leaves an empty
  // list.
  F10List.clear();
  F10ListChanged = false;
  QByteArray bytes;
  bool opened = true;
  try {
    bytes = ReadWholeFile(fileName);
  } catch (const FileError& e) {
    opened = false;
    LogTag(QStringLiteral("LOAD_F10"), e.message());
  }
  LogBool(QStringLiteral("Created : "), opened);
  if (opened && F10Reader(bytes).read(F10List, oldFormat)) return true;
  // The file is kept for the user: the entries read so far are the list, and the next save writes it whole.
  LogTag(QStringLiteral("F10 list not read whole, file kept"), fileName);
  return false;
}

// A separator in the name would lead to another folder than StoreFolder. SalvaNuovaF10 takes the
// empty result as a refusal.
QString NamedF10ListPath(const QString& name) {
  if (StoreFolder.isEmpty() || name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) ||
      name.contains(QLatin1Char('\\')) || name.contains(QChar(0)) || name == u"." || name == u"..")
    return {};
  return StoreFolder + QLatin1Char('/') + name + QStringLiteral(".f10");
}

void ReadF10ListNames() {
  const QStringList files = namedListFiles();
  for (int i = 0; i < MaxNamedF10Lists; ++i) {
    // Cuts off ".f10", so "Party.f10" is listed as "Party"; places beyond the last file are
    // emptied.
    NamedF10Lists[std::size_t(i)] = i < files.size() ? QFileInfo(files[i]).fileName().chopped(4) : QString();
  }
}

void SalvaNuovaF10(const QString& name, std::function<void(bool saved)> done) {
  const auto finish = [done](bool saved) {
    if (done) done(saved);
  };
  const QString path = NamedF10ListPath(name);
  if (path.isEmpty()) {
    LogTag(QStringLiteral("F10 list name refused"), name);
    finish(false);
    return;
  }
  // Compares with the names as ReadF10ListNames last read them, so that must have run before.
  if (std::find(NamedF10Lists.begin(), NamedF10Lists.end(), name) != NamedF10Lists.end()) {
    // The list is written when the user answers, with the entries F10List holds at that moment.
    AskYesNoLater(Shell().DialogParent(), name + QStringLiteral("\n\r") + Messages[126], [path, finish](bool yes) {
      const bool saved = yes && SaveF10List(path);
      if (saved) F10ListChanged = false;
      finish(saved);
    });
    return;
  }
  // The limit applies to new names alone, as overwriting adds no file. It counts the files in the
  // folder: with 14 a new list is saved, with 15 it is refused.
  if (namedListFiles().size() >= MaxNamedF10Lists) {
    ShowMessage(Messages[125]);
    finish(false);
    return;
  }
  if (!SaveF10List(path)) {
    finish(false);
    return;
  }
  F10ListChanged = false;
  ShowMessage(Messages[131] + QStringLiteral(" :") + QStringLiteral("\r\n") + name);
  // Read again so that the new name takes its sorted place and a second save under it asks first.
  ReadF10ListNames();
  finish(true);
}

}  // namespace zv
