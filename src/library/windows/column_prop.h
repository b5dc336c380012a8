// The layout of one database grid column as kept in "settings.config", and the grid's saved layout.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace zv {

class TColumnProp {
public:
  std::int32_t Index = 0;     // the grid column it describes
  std::int32_t Position = 0;  // the column's position
  QString Header;
  QString MemberName;  // the dataset field the column shows
  std::uint32_t BackColor = 0;
  std::uint32_t ForeColor = 0xFFFFFFFFu;
  bool Visible = true;
  std::int32_t Size = 0;  // width in pixels

  // "Index|Position|Size|Header|MemberName|BackColor|ForeColor|Visible", colours as signed decimals and
  // Visible as -1 or 0. A Header or MemberName holding "|" does not read back.
  QString SaveProp() const;
  // False when the text has fewer than eight items or Visible is no Boolean; numbers that are not numbers
  // read as 0.
  bool LoadProp(const QString& prop);
};

// Writes every column's text to "grid"/"column<N>" (N = its place in the list).
void SaveGridColumns(const QList<TColumnProp>& columns);
// Deletes "settings.config" (the global keys go with it) and saves the given present layout.
void ResetGridColumns(const QList<TColumnProp>& present);
// Reads the layout of ColumnCount columns; false (nothing read) when the file is missing or any text cannot
// be read: the caller then resets the grid from its present layout.
bool LoadGridColumns(int columnCount, QList<TColumnProp>& columns);

}  // namespace zv
