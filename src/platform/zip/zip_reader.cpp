/*
 * Lists, reads and extracts zip members through libzip. Each public call that takes an archive
 * opens it anew in an ArchiveHandle, which closes it on every return path. Reading and extracting
 * share two steps: openMember() checks that the member can be decoded and opens it, then
 * copyMember() hands its bytes block by block to a sink, which appends to memory or writes to a
 * file. An opened member is closed before its archive handle goes.
 */
#include "zip_archive.h"
#include "zip_handle.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace zv::zip {

using detail::ArchiveHandle;

namespace {

// A member without a readable name gives an empty string, which extractAll() then lists as
// refused.
QString storedName(zip_t* za, zip_uint64_t index) {
  const char* n = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
  return n ? QString::fromUtf8(n) : QString();
}

// Opens one member for reading; null with `error` set (the archive's text, e.g. "Wrong password provided").
// A method libzip cannot decode is refused before opening: libzip 1.7 leaks the archive's source when it
// fails to open a member for an unknown encryption method.
zip_file_t* openMember(zip_t* za, zip_uint64_t index, const QString& password, const QString& name,
                       QString& error) {
  zip_stat_t st;
  if (zip_stat_index(za, index, 0, &st) != 0) {
    error = QStringLiteral("Cannot read zip member %1: %2").arg(name, detail::archiveError(za));
    return nullptr;
  }
  // When the archive gives no method, the member counts as known and the open call below decides.
  const bool methodKnown = !(st.valid & ZIP_STAT_COMP_METHOD) || zip_compression_method_supported(st.comp_method, 0);
  if (!methodKnown) {
    error = QStringLiteral("Cannot read zip member %1: Compression method not supported").arg(name);
    return nullptr;
  }
  const bool encryptionKnown = !(st.valid & ZIP_STAT_ENCRYPTION_METHOD) ||
                               (st.encryption_method == ZIP_EM_NONE ||
                                zip_encryption_method_supported(st.encryption_method, 0));
  if (!encryptionKnown) {
    error = QStringLiteral("Cannot read zip member %1: Encryption method not supported").arg(name);
    return nullptr;
  }
  // Kept in a local so the pointer stays valid during the call. An empty password is passed as
  // null, meaning none was given.
  const QByteArray pw = password.toUtf8();
  zip_file_t* zf = zip_fopen_index_encrypted(za, index, 0, pw.isEmpty() ? nullptr : pw.constData());
  if (!zf) error = QStringLiteral("Cannot read zip member %1: %2").arg(name, detail::archiveError(za));
  return zf;
}

// Copies the member's bytes to `sink` in blocks; the CRC is checked by libzip at the end.
template <typename Sink>
bool copyMember(zip_file_t* zf, const QString& name, Sink&& sink, QString& error) {
  char buf[64 * 1024];
  for (;;) {
    const zip_int64_t n = zip_fread(zf, buf, sizeof buf);
    if (n < 0) {
      error = QStringLiteral("Damaged zip member %1: %2").arg(name, QString::fromUtf8(zip_file_strerror(zf)));
      return false;
    }
    // Zero is the end of the member. As the CRC is checked there, the sink may already hold all
    // the bytes when a damaged member fails, so callers discard what they gathered.
    if (n == 0) return true;
    // A sink that returns false must have set `error` itself; nothing is added here.
    if (!sink(buf, n)) return false;
  }
}

}  // namespace

bool listEntries(const QString& archive, QList<Entry>& entries, QString& error) {
  entries.clear();
  ArchiveHandle za(detail::openForReading(archive, error));
  if (!za.get()) return false;
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    // A failure midway leaves the entries read so far in the list.
    if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0) {
      error = QStringLiteral("Damaged zip archive %1: %2").arg(archive, detail::archiveError(za.get()));
      return false;
    }
    Entry e;
    e.name = storedName(za.get(), zip_uint64_t(i));
    // A size the archive does not give is shown as 0, the same as for an empty member.
    e.size = (st.valid & ZIP_STAT_SIZE) ? std::int64_t(st.size) : 0;
    e.stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
    e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    entries.append(e);
  }
  return true;
}

bool readEntry(const QString& archive, const QString& name, const QString& password, QByteArray& data,
               QString& error) {
  data.clear();
  ArchiveHandle za(detail::openForReading(archive, error));
  if (!za.get()) return false;
  // The whole stored name must match, folders and letter case included.
  const zip_int64_t index = zip_name_locate(za.get(), name.toUtf8().constData(), 0);
  if (index < 0) {
    error = QStringLiteral("No member %1 in zip archive %2").arg(name, archive);
    return false;
  }
  zip_file_t* zf = openMember(za.get(), zip_uint64_t(index), password, name, error);
  if (!zf) return false;
  // The member's bytes in one block from the start (a song is megabytes: no copy at each growth); a
  // damaged header's size is only trusted up to a bound.
  constexpr zip_uint64_t kLargestReserve = 256u << 20;
  // The size is only a hint: without one nothing is reserved, and a 300 MiB member reserves 256
  // MiB and grows for the rest.
  zip_stat_t st;
  if (zip_stat_index(za.get(), zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
    data.reserve(qsizetype(std::min(st.size, kLargestReserve)));
  const bool ok = copyMember(zf, name, [&](const char* p, zip_int64_t n) {
    data.append(p, qsizetype(n));
    return true;
  }, error);
  zip_fclose(zf);
  // The caller gets no partial bytes from a damaged member.
  if (!ok) data.clear();
  return ok;
}

bool isFolderEntry(const QString& memberName) {
  return memberName.endsWith(u'/') || memberName.endsWith(u'\\');
}

QString memberFileName(const QString& memberName) {
  QString n = memberName;
  // Backslashes become slashes first, so the checks below see both kinds of separator: "a\b/c.txt"
  // splits into a, b and c.txt and gives "c.txt", while "a\..\c.txt" is refused.
  n.replace(u'\\', u'/');
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  if (n.isEmpty() || n.startsWith(u'/') || drive.match(n).hasMatch()) return {};
  // Whole parts are compared, so a name such as "a..b.txt" passes.
  const QStringList parts = n.split(u'/');
  for (const QString& p : parts)
    if (p == QLatin1String("..")) return {};
  const QString base = parts.last();
  if (base.isEmpty() || base == QLatin1String(".")) return {};
  return base;
}

bool extractAll(const QString& archive, const QString& password, const QString& folder,
                const std::function<void(int percent)>& progress, ExtractReport& report, QString& error) {
  report = {};
  ArchiveHandle za(detail::openForReading(archive, error));
  if (!za.get()) return false;
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);

  // The sizes are summed before anything is written, so that progress has a fixed total. Refused
  // members count in it too.
  std::uint64_t total = 0, done = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) total += st.size;
  }
  // No percentage equals -1, so the first report always goes out, even at 0. Later ones go out
  // only when the whole number changes: 64 KiB of 64 MiB is about 0.1 percent, so most blocks make
  // no call.
  int lastPercent = -1;
  auto report_progress = [&] {
    // With nothing to unpack the answer is 100 at once, which also avoids dividing by zero.
    const int percent = total ? int(done * 100 / total) : 100;
    if (progress && percent != lastPercent) progress(percent);
    lastPercent = percent;
  };
  report_progress();

  const QDir target(folder);
  for (zip_int64_t i = 0; i < count; ++i) {
    const QString name = storedName(za.get(), zip_uint64_t(i));
    // Must come before memberFileName(), which gives an empty name for folders too and would put
    // them among the refused.
    if (isFolderEntry(name)) continue;
    const QString base = memberFileName(name);
    if (base.isEmpty()) {
      report.refused.append(name);
      continue;
    }
    const QString path = target.filePath(base);
    zip_file_t* zf = openMember(za.get(), zip_uint64_t(i), password, name, error);
    // Files finished before an error stay in the folder and in `report.written`.
    if (!zf) return false;
    QSaveFile out(path);
    bool ok = out.open(QIODevice::WriteOnly);
    if (!ok) error = QStringLiteral("Cannot write %1: %2").arg(path, out.errorString());
    // Skipped when the file did not open, which keeps the error text set above.
    ok = ok && copyMember(zf, name, [&](const char* p, zip_int64_t n) {
      if (out.write(p, n) != n) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, out.errorString());
        return false;
      }
      done += std::uint64_t(n);
      report_progress();
      return true;
    }, error);
    zip_fclose(zf);
    // The commit puts the file under its final name, and only after the member was read to its end
    // with its CRC checked. Until then a file already at that path is untouched.
    if (ok && !out.commit()) {
      error = QStringLiteral("Cannot write %1: %2").arg(path, out.errorString());
      ok = false;
    }
    if (!ok) return false;  // QSaveFile drops its temporary file
    report.written.append(path);
  }
  // Refused members never added to `done`: with 150 of 200 bytes written the last report was 75,
  // and this brings it to 100.
  done = total;
  report_progress();
  return true;
}

}  // namespace zv::zip
