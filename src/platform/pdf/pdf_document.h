// A PDF document read whole from its file and opened with a password; a document that failed to open
// reads as empty (0 pages). GUI thread only.
#pragma once

#include <QString>

#include <memory>

class QPdfDocument;

namespace zv {

class TNatPdfDocument {
public:
  // Logs "Cannot open file ", "Cannot read file " or "Cannot unlock file " with the name on failure.
  TNatPdfDocument(const QString& fileName, const QString& password);
  ~TNatPdfDocument();
  TNatPdfDocument(const TNatPdfDocument&) = delete;
  TNatPdfDocument& operator=(const TNatPdfDocument&) = delete;

  int PageCount() const;
  // Null when the file could not be opened.
  QPdfDocument* Document() const { return doc_.get(); }

private:
  std::unique_ptr<QPdfDocument> doc_;
};

}  // namespace zv
