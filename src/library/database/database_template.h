// Making the template song database: the first schema, the 41 songlist rows, every upgrade applied.
#pragma once

#include <QString>

namespace zv {

// Writes the template to Path (through a temporary file renamed over it); false with why on error.
bool MakeTemplateDatabase(const QString& path, QString* error = nullptr);

// Makes a database at schema version "0" (no upgrade applied yet), as the oldest installations had it.
bool MakeFirstSchemaDatabase(const QString& path, QString* error = nullptr);

}  // namespace zv
