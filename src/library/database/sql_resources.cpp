#include "library/database/sql_resources.h"

#include <QFile>

static void initSqlResources() {
  // The resources live in a static library: make sure they are registered whoever links it.
  static const bool done = [] {
    Q_INIT_RESOURCE(zv_sql);
    return true;
  }();
  (void)done;
}

namespace zv {

bool ReadSqlResource(const QString& name, QString& text) {
  initSqlResources();
  QFile file(QStringLiteral(":/sql/") + name);
  if (!file.open(QIODevice::ReadOnly)) return false;
  text = QString::fromUtf8(file.readAll());
  return true;
}

}  // namespace zv
