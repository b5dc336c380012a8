/*
 * Opens archives for reading and turns libzip's error codes and archive states into text.
 */
#include "zip_handle.h"

#include <QFile>

namespace zv::zip::detail {

QString errorText(int zipErrorCode) {
  zip_error_t e;
  zip_error_init_with_code(&e, zipErrorCode);
  QString text = QString::fromUtf8(zip_error_strerror(&e));
  // The text is copied into the QString first, since finishing the error may free it.
  zip_error_fini(&e);
  return text;
}

QString archiveError(zip_t* za) { return QString::fromUtf8(zip_strerror(za)); }

zip_t* openForReading(const QString& archive, QString& error) {
  int code = 0;
  // ZIP_CHECKCONS makes inconsistent archives fail here, before a member is read.
  zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!za) error = QStringLiteral("Cannot open zip archive %1: %2").arg(archive, errorText(code));
  return za;
}

}  // namespace zv::zip::detail
