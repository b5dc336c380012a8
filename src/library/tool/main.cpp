// Build tool: writes the template song database "ZONVALE.ZVMDB" from the scripts compiled into it.
#include "library/database/database_template.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  QString error;
  if (!zv::MakeTemplateDatabase(QString::fromLocal8Bit(argv[1]), &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(error));
    return 1;
  }
  return 0;
}
