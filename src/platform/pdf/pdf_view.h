// A view of a TNatPdfDocument placed in a widget: page navigation, display mode, scaling and placement.
// A failed check logs one "PDF EXCEPT" line and changes nothing. GUI thread only.
#pragma once

#include <QPointer>
#include <QRect>

class QWidget;

namespace zv {

class TNatPdfDocument;
namespace pdf {
class PagesWidget;
}

enum class TNatPdfDisplayMode { SinglePage, SinglePageContinuous, TwoUp, TwoUpContinuous };

class TNatPdfView {
public:
  // The view becomes a child of `parent` (not sized here: the owner sets BoundsRect); without a parent it
  // logs "Cannot retrieve view" and stays unattached and invisible.
  TNatPdfView(TNatPdfDocument& document, QWidget* parent);
  // Takes the view out of its parent at once.
  ~TNatPdfView();
  TNatPdfView(const TNatPdfView&) = delete;
  TNatPdfView& operator=(const TNatPdfView&) = delete;

  // Index from 0; outside 0 .. PageCount - 1 logs "Incorrect page index " with it and moves nothing.
  void GoToPage(int index);
  void GoToNextPage();
  void GoToPreviousPage();
  void SetAutoScales(bool value);
  void SetDisplayMode(TNatPdfDisplayMode mode);
  TNatPdfDisplayMode DisplayMode() const;
  void SetBoundsRect(const QRect& rect);
  int CurrentPageIndex() const;
  // The widget that shows the pages (null once its parent deleted it).
  QWidget* View() const;

private:
  TNatPdfDocument& doc_;
  QPointer<pdf::PagesWidget> view_;
};

}  // namespace zv
