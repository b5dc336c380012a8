// A libzip archive handle that closes itself, and the error texts of libzip, for the reader and writer.
#pragma once

#include <QString>
#include <zip.h>

namespace zv::zip::detail {

// Discards (never writes) the archive unless released.
class ArchiveHandle {
public:
  explicit ArchiveHandle(zip_t* za = nullptr) : za_(za) {}
  ~ArchiveHandle() {
    if (za_) zip_discard(za_);
  }
  ArchiveHandle(const ArchiveHandle&) = delete;
  ArchiveHandle& operator=(const ArchiveHandle&) = delete;
  zip_t* get() const { return za_; }
  zip_t* release() {
    zip_t* z = za_;
    za_ = nullptr;
    return z;
  }

private:
  zip_t* za_;
};

QString errorText(int zipErrorCode);
QString archiveError(zip_t* za);

// Opens `archive` for reading; on failure returns null and sets `error` to a text naming the archive.
zip_t* openForReading(const QString& archive, QString& error);

}  // namespace zv::zip::detail
