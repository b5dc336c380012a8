/*
 * Loads a PDF into memory and opens it from there, so the file itself is not held open afterwards.
 * Each failure is logged and leaves doc_ null, which the accessors turn into zero pages or a null
 * document.
 */
#include "platform/pdf/pdf_document.h"

#include "platform/pdf/pdf_log.h"

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>

namespace zv {

TNatPdfDocument::TNatPdfDocument(const QString& fileName, const QString& password) {
  QByteArray data;
  {
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) data = file.readAll();
  }
  // Covers both a file that could not be opened and one with no bytes in it.
  if (data.isEmpty()) {
    pdf::logFailure(QStringLiteral("Cannot open file ") + fileName);
    return;
  }
  auto doc = std::make_unique<QPdfDocument>();
  doc->setPassword(password);
  // The document reads its pages from the device for as long as it lives: the buffer is its child.
  auto* buffer = new QBuffer(doc.get());
  buffer->setData(data);
  buffer->open(QIODevice::ReadOnly);
  doc->load(buffer);
  const QPdfDocument::Error error = doc->error();
  // Tested before the general error so that a wrong password gets its own message.
  if (error == QPdfDocument::Error::IncorrectPassword) {
    pdf::logFailure(QStringLiteral("Cannot unlock file ") + fileName);
    return;
  }
  if (error != QPdfDocument::Error::None || doc->status() != QPdfDocument::Status::Ready) {
    pdf::logFailure(QStringLiteral("Cannot read file ") + fileName);
    return;
  }
  doc_ = std::move(doc);
}

// Defined here because the header only declares QPdfDocument, and unique_ptr needs the full type
// to delete it.
TNatPdfDocument::~TNatPdfDocument() = default;

int TNatPdfDocument::PageCount() const { return doc_ ? doc_->pageCount() : 0; }

}  // namespace zv
