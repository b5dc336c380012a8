// The column names of the song table, so that sort and filter texts read from stored settings or database
// copies can only ever name a real column.
#pragma once

#include <QString>
#include <QStringList>

namespace zv {

const QStringList& SongsColumnNames();
// The column's own name when Candidate (trimmed, any case) is one; else empty.
QString SongsColumnName(const QString& candidate);
// "ASC" or "DESC" when Candidate (trimmed, any case) is one of them; else empty.
QString SortOrderText(const QString& candidate);

}  // namespace zv
