// Questions and file dialogs asked without waiting: each shows its box or dialog window-modal over its
// parent and hands the answer to a callback, so no window ever runs a nested event loop. GUI thread.
// Tests answer any of them through one hook instead of the boxes.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace zv {

enum class TQuestionKind { YesNo, YesNoCancel, OkCancel, TextInput, OpenFile, OpenFiles, SaveFile, SelectFolder };
enum class TAnswer { Yes, No, Cancel, Ok };

// What a box or dialog asks, as the test hook sees it.
struct TQuestion {
  TQuestionKind kind = TQuestionKind::YesNo;
  QString text;         // the question, the input's label or the dialog's caption
  QString value;        // the input's first value, or the dialog's folder or suggested file
  QString filter;       // the file dialogs' filter ("Audio files|*.mp3;*.wav" or Qt's own form)
  TAnswer defaultAnswer = TAnswer::Yes;
};

// What the hook answers: the button, and for inputs and dialogs the text or the chosen paths
// (an empty list or Cancel: nothing chosen).
struct TQuestionReply {
  TAnswer answer = TAnswer::Cancel;
  QString text;
  QStringList paths;
};

// A box with Yes and No over `parent`; `defaultYes` picks the default button. Closing the box any other
// way answers No.
void AskYesNoLater(QWidget* parent, const QString& text, std::function<void(bool yes)> answer,
                   bool defaultYes = true);
// Yes, No and Cancel (the default is Yes); closing the box otherwise answers Cancel.
void AskYesNoCancelLater(QWidget* parent, const QString& text, std::function<void(TAnswer)> answer);
// OK and Cancel (the default is OK); `answer` gets true for OK.
void AskOkCancelLater(QWidget* parent, const QString& text, std::function<void(bool ok)> answer);
// A one-line text input with `label` and a first value; `answer` gets (false, "") on Cancel.
void AskTextLater(QWidget* parent, const QString& title, const QString& label, const QString& value,
                  std::function<void(bool ok, const QString& text)> answer);
// The open dialog for one file or several (`multiple`), the save dialog and the folder dialog. The
// filter is "Description|*.a;*.b" (several such pairs joined by "|") or Qt's "Description (*.a *.b)".
// Nothing chosen gives an empty path or list.
void OpenFileLater(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                   bool multiple, std::function<void(const QStringList& paths)> answer);
void SaveFileLater(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                   std::function<void(const QString& path)> answer);
void SelectFolderLater(QWidget* parent, const QString& caption, const QString& folder,
                       std::function<void(const QString& path)> answer);

// Qt's filter form of "Description|*.a;*.b|...".
QString QtFileFilter(const QString& filter);

// Tests: the hook answers every question at once (no box shown) while it returns a reply; a hook that
// returns nothing lets that question's box show. Returns the previous hook; an empty one removes it.
using QuestionHook = std::function<std::optional<TQuestionReply>(const TQuestion&)>;
QuestionHook SetQuestionHook(QuestionHook hook);

}  // namespace zv
