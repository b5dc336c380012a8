/*
 * Splits a text into SQL statements and runs them as a unit: either all of them take effect or
 * none is kept. RunScript() splits the whole text first, so an unclosed quote or comment is found
 * before the database is touched.
 */
#include "platform/db/script.h"

#include "platform/db/database.h"

namespace zv::db {

// Cuts at semicolons outside quotes and comments, and drops empty pieces: "A;; B" gives A and B.
// On failure the list may already hold the statements found so far.
bool SplitScript(const QString& text, QStringList& statements, QString* error) {
  statements.clear();
  QString current;
  const qsizetype n = text.size();
  qsizetype i = 0;
  auto flush = [&] {
    const QString s = current.trimmed();
    if (!s.isEmpty()) statements << s;
    current.clear();
  };
  while (i < n) {
    const QChar c = text[i];
    const QChar next = i + 1 < n ? text[i + 1] : QChar();
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
      const QChar close = c == u'[' ? QChar(u']') : c;
      qsizetype j = i + 1;
      for (;;) {
        if (j >= n) {
          if (error) *error = QStringLiteral("A quote is not closed");
          return false;
        }
        if (text[j] == close) {
          // In 'it''s; x' the doubled quote is skipped as a pair, so the semicolon stays inside
          // the text. A bracketed name has no such escape and ends at the first ].
          if (close != u']' && j + 1 < n && text[j + 1] == close) {  // doubled quote inside
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      current += text.mid(i, j - i + 1);
      i = j + 1;
    } else if (c == u'-' && next == u'-') {
      while (i < n && text[i] != u'\n') ++i;
      current += u' ';
    } else if (c == u'/' && next == u'*') {
      const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
      if (end < 0) {
        if (error) *error = QStringLiteral("A comment is not closed");
        return false;
      }
      i = end + 2;
      current += u' ';
    } else if (c == u';') {
      flush();
      ++i;
    } else {
      current += c;
      ++i;
    }
  }
  flush();
  return true;
}

ScriptResult RunScript(Database& db, const QString& text) {
  ScriptResult result;
  QStringList statements;
  if (!SplitScript(text, statements, &result.error)) return result;

  // A savepoint nests inside the caller's transaction and acts as one when there is none.
  if (db.exec(QStringLiteral("SAVEPOINT zv_script")) < 0) {
    result.error = db.lastError();
    return result;
  }
  for (int k = 0; k < statements.size(); ++k) {
    if (db.exec(statements[k]) < 0) {
      result.error = db.lastError();
      result.failedStatement = k;
      // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow to
      // remove it.
      db.exec(QStringLiteral("ROLLBACK TO zv_script"));
      db.exec(QStringLiteral("RELEASE zv_script"));
      // Either cleanup statement may have replaced the error text, so the script's own error is
      // put back.
      db.setError(result.error);
      return result;
    }
  }
  if (db.exec(QStringLiteral("RELEASE zv_script")) < 0) {
    result.error = db.lastError();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace zv::db
