// The browser's grid: a one-column view over the window's rows (browserItem), painted on demand by the
// window's cell painter; keys go to the window's key handler first, a long press is its long tap.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

#include <functional>

namespace zv {

class TFormBrowserIos;

// The rows' colours (black folders, dark grey and dark red files) are made for a light grid.
inline const QColor kBrowserGridBack = QColor(0xFF, 0xFF, 0xFF);

struct TBrowserRowColours {
  QColor text, back;
};
// A row's text and fill: `kind` (the colour of folders or of the mode's files) on the grid, a marked row
// red on a red tint, the current row on a grey one; a text colour that would not read on its fill is
// darkened just enough that it does.
TBrowserRowColours BrowserRowColours(const QColor& kind, bool marked, bool current);

class TBrowserRows : public QAbstractTableModel {
public:
  explicit TBrowserRows(TFormBrowserIos& form, QObject* parent) : QAbstractTableModel(parent), form_(form) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& index, int role) const override;
  void SetRowCount(int rows);

private:
  TFormBrowserIos& form_;
  int rows_ = 0;
};

class TBrowserGrid : public QTableView {
public:
  TBrowserGrid(TFormBrowserIos& form, QWidget* parent);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  // The window's key table owns the letters: the view's own type-ahead would move the row twice.
  void keyboardSearch(const QString&) override {}

private:
  TFormBrowserIos& form_;
};

}  // namespace zv
