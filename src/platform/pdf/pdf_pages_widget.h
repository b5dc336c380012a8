// The widget that shows a PDF document's pages: one page, a scrolling column of pages, a pair of pages or a
// scrolling column of pairs, scaled to fit the view or at their own size. Pages are rendered on demand and
// kept until the size or the mode changes. GUI thread only.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

class QPdfDocument;

namespace zv::pdf {

enum class PagesLayout { Single, SingleContinuous, TwoUp, TwoUpContinuous };

class PagesWidget : public QAbstractScrollArea {
  Q_OBJECT

public:
  explicit PagesWidget(QWidget* parent = nullptr);

  void setDocument(QPdfDocument* document);  // not owned
  void setLayout(PagesLayout layout);
  PagesLayout layout() const { return layout_; }
  void setFitToView(bool fit);
  int pageCount() const;
  int currentPage() const { return current_; }
  // Shows that page (its pair in the two-page layouts); false when it is not in the document.
  bool showPage(int page);
  bool nextPage();      // by one page, or one pair
  bool previousPage();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  struct Row {
    int first = 0;
    int count = 1;
    QRect rect;  // in content coordinates
  };
  bool continuous() const;
  int perRow() const;
  QSizeF rowPoints(int first) const;
  void relayout();
  QImage pageImage(int page, QSize size);
  QRect pageRect(const Row& row, int page) const;

  QPdfDocument* doc_ = nullptr;
  PagesLayout layout_ = PagesLayout::Single;
  bool fit_ = true;
  int current_ = 0;
  bool scrolling_ = false;  // a scroll of our own: it does not move the current page
  QList<Row> rows_;
  QHash<int, QImage> images_;
};

}  // namespace zv::pdf
