/*
 * Forwards page, scaling, layout and placement calls to one pages widget. The widget is held
 * through a guarded pointer because its Qt parent may delete it first; after that no call reaches
 * it and the getters answer 0, SinglePage or null.
 */
#include "platform/pdf/pdf_view.h"

#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_log.h"
#include "platform/pdf/pdf_pages_widget.h"

namespace zv {

TNatPdfView::TNatPdfView(TNatPdfDocument& document, QWidget* parent) : doc_(document) {
  view_ = new pdf::PagesWidget(parent);
  view_->setObjectName(QStringLiteral("PdfView"));
  view_->setDocument(document.Document());
  // Returns before show(): a widget without a parent would open as a window of its own.
  if (!parent) {
    pdf::logFailure(QStringLiteral("Cannot retrieve view"));
    return;
  }
  view_->show();
}

TNatPdfView::~TNatPdfView() {
  // Null when the parent has already deleted the widget, so it is never deleted twice.
  if (!view_) return;
  view_->hide();
  view_->setParent(nullptr);
  delete view_.data();
}

void TNatPdfView::GoToPage(int index) {
  if (index < 0 || index >= doc_.PageCount()) {
    pdf::logFailure(QStringLiteral("Incorrect page index ") + QString::number(index));
    return;
  }
  if (view_) view_->showPage(index);
}

void TNatPdfView::GoToNextPage() {
  if (view_) view_->nextPage();
}

void TNatPdfView::GoToPreviousPage() {
  if (view_) view_->previousPage();
}

void TNatPdfView::SetAutoScales(bool value) {
  if (view_) view_->setFitToView(value);
}

void TNatPdfView::SetDisplayMode(TNatPdfDisplayMode mode) {
  // The cast goes by position, so both enums must keep their modes in the same order: TwoUp is 2
  // in each.
  if (view_) view_->setLayout(static_cast<pdf::PagesLayout>(mode));
}

TNatPdfDisplayMode TNatPdfView::DisplayMode() const {
  return view_ ? static_cast<TNatPdfDisplayMode>(view_->layout()) : TNatPdfDisplayMode::SinglePage;
}

void TNatPdfView::SetBoundsRect(const QRect& rect) {
  if (view_) view_->setGeometry(rect);
}

int TNatPdfView::CurrentPageIndex() const { return view_ ? view_->currentPage() : 0; }

QWidget* TNatPdfView::View() const { return view_.data(); }

}  // namespace zv
