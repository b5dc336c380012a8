/*
 * Puts questions to the user and hands the reply to a callback instead of returning it. Each
 * question goes first to the installed hook; if that replies, the callback runs before the asking
 * function returns and no dialog is made. Otherwise a window-modal dialog opens, the function
 * returns at once, and the callback runs from the event loop when the dialog finishes. Callers
 * therefore continue their work inside the callback and keep alive whatever it captures.
 * Cancelling also runs the callback, with a negative answer or an empty result, and an empty
 * callback is skipped.
 */
#include "playback/messages/questions.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <utility>

namespace zv {

namespace {

// Built on first use, so a hook can be set even while other static objects are still being
// initialised.
QuestionHook& installedHook() {
  static QuestionHook hook;
  return hook;
}

// An empty result means that the real dialog must be shown: either no hook is set or the hook
// declined this question.
std::optional<TQuestionReply> hookReply(const TQuestion& question) {
  if (const QuestionHook& hook = installedHook()) return hook(question);
  return std::nullopt;
}

// A message box with `buttons`, window-modal over `parent`, freed when it closes; `done` gets the button
// that was clicked (NoButton when it was closed otherwise).
void openBox(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
             QMessageBox::StandardButton defaultButton, std::function<void(QMessageBox::StandardButton)> done) {
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Zonvale"), text, buttons, parent);
  box->setObjectName(QStringLiteral("YesNoQuestion"));
  box->setDefaultButton(defaultButton);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The box is also the context object, so the connection ends with it: if the parent deletes an
  // open box, `done` is not called. During finished the box still exists, which lets the clicked
  // button be read.
  QObject::connect(box, &QMessageBox::finished, box, [box, done = std::move(done)](int) {
    if (!done) return;
    QAbstractButton* clicked = box->clickedButton();
    done(clicked ? box->standardButton(clicked) : QMessageBox::NoButton);
  });
  // open() returns without running an event loop of its own, unlike exec().
  box->open();
}

// A file dialog, window-modal over `parent`, freed when it closes; `done` gets the chosen paths.
void openFileDialog(QWidget* parent, const QString& caption, const QString& value, const QString& filter,
                    QFileDialog::FileMode mode, QFileDialog::AcceptMode accept,
                    std::function<void(const QStringList&)> done) {
  auto* dialog = new QFileDialog(parent, caption, value, QtFileFilter(filter));
  dialog->setObjectName(QStringLiteral("FileDialog"));
  dialog->setFileMode(mode);
  dialog->setAcceptMode(accept);
  // Qt honours this option only in Directory mode, hence the order after setFileMode.
  if (mode == QFileDialog::Directory) dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
    // Rejection is passed on as an empty list, so callers need no separate cancelled flag.
    if (done) done(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
  });
  dialog->open();
}

// Common path of the three file questions. The hook sees the filter as the caller wrote it; only
// openFileDialog converts it to Qt's form.
void askFile(TQuestionKind kind, QWidget* parent, const QString& caption, const QString& value,
             const QString& filter, std::function<void(const QStringList&)> done) {
  if (auto reply = hookReply({kind, caption, value, filter, TAnswer::Ok})) {
    // Only Cancel discards the paths; with any other answer they are passed on as the hook gave
    // them.
    if (done) done(reply->answer == TAnswer::Cancel ? QStringList() : reply->paths);
    return;
  }
  switch (kind) {
    case TQuestionKind::OpenFiles:
      openFileDialog(parent, caption, value, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen,
                     std::move(done));
      break;
    case TQuestionKind::SaveFile:
      openFileDialog(parent, caption, value, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave,
                     std::move(done));
      break;
    case TQuestionKind::SelectFolder:
      openFileDialog(parent, caption, value, filter, QFileDialog::Directory, QFileDialog::AcceptOpen,
                     std::move(done));
      break;
    // OpenFile lands here: one file, which must exist.
    default:
      openFileDialog(parent, caption, value, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen,
                     std::move(done));
      break;
  }
}

QString firstPath(const QStringList& paths) { return paths.isEmpty() ? QString() : paths.first(); }

}  // namespace

void AskYesNoLater(QWidget* parent, const QString& text, std::function<void(bool yes)> answer, bool defaultYes) {
  // The hook is told which answer is the default, matching the button preselected in the box.
  const TAnswer preset = defaultYes ? TAnswer::Yes : TAnswer::No;
  if (auto reply = hookReply({TQuestionKind::YesNo, text, {}, {}, preset})) {
    if (answer) answer(reply->answer == TAnswer::Yes);
    return;
  }
  openBox(parent, text, QMessageBox::Yes | QMessageBox::No, defaultYes ? QMessageBox::Yes : QMessageBox::No,
          [answer = std::move(answer)](QMessageBox::StandardButton button) {
            // Closing the box without a button gives NoButton, which counts as no even when Yes is
            // the default.
            if (answer) answer(button == QMessageBox::Yes);
          });
}

void AskYesNoCancelLater(QWidget* parent, const QString& text, std::function<void(TAnswer)> answer) {
  if (auto reply = hookReply({TQuestionKind::YesNoCancel, text, {}, {}, TAnswer::Yes})) {
    if (answer) answer(reply->answer);
    return;
  }
  openBox(parent, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
          [answer = std::move(answer)](QMessageBox::StandardButton button) {
            if (!answer) return;
            // NoButton falls through to Cancel, so a box closed without a choice is never taken
            // for a No.
            answer(button == QMessageBox::Yes ? TAnswer::Yes
                   : button == QMessageBox::No ? TAnswer::No
                                               : TAnswer::Cancel);
          });
}

void AskOkCancelLater(QWidget* parent, const QString& text, std::function<void(bool ok)> answer) {
  if (auto reply = hookReply({TQuestionKind::OkCancel, text, {}, {}, TAnswer::Ok})) {
    // A hook may say Yes in place of Ok here, whereas AskYesNoLater accepts Yes alone.
    if (answer) answer(reply->answer == TAnswer::Ok || reply->answer == TAnswer::Yes);
    return;
  }
  openBox(parent, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
          [answer = std::move(answer)](QMessageBox::StandardButton button) {
            if (answer) answer(button == QMessageBox::Ok);
          });
}

void AskTextLater(QWidget* parent, const QString& title, const QString& label, const QString& value,
                  std::function<void(bool ok, const QString& text)> answer) {
  // The hook gets the label as the question's text; the window title is not passed to it.
  if (auto reply = hookReply({TQuestionKind::TextInput, label, value, {}, TAnswer::Ok})) {
    const bool ok = reply->answer == TAnswer::Ok || reply->answer == TAnswer::Yes;
    if (answer) answer(ok, ok ? reply->text : QString());
    return;
  }
  auto* input = new QInputDialog(parent);
  input->setObjectName(QStringLiteral("TextQuestion"));
  input->setWindowTitle(title);
  input->setLabelText(label);
  input->setTextValue(value);
  input->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(input, &QInputDialog::finished, input, [input, answer = std::move(answer)](int result) {
    const bool ok = result == QDialog::Accepted;
    // An empty text can also be a confirmed entry, so only `ok` tells it from a cancelled one.
    if (answer) answer(ok, ok ? input->textValue() : QString());
  });
  input->open();
}

void OpenFileLater(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                   bool multiple, std::function<void(const QStringList& paths)> answer) {
  askFile(multiple ? TQuestionKind::OpenFiles : TQuestionKind::OpenFile, parent, caption, folder, filter,
          std::move(answer));
}

void SaveFileLater(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                   std::function<void(const QString& path)> answer) {
  // Reduces the list to one path; an empty path tells the caller that nothing was chosen.
  askFile(TQuestionKind::SaveFile, parent, caption, suggested, filter,
          [answer = std::move(answer)](const QStringList& paths) { if (answer) answer(firstPath(paths)); });
}

void SelectFolderLater(QWidget* parent, const QString& caption, const QString& folder,
                       std::function<void(const QString& path)> answer) {
  askFile(TQuestionKind::SelectFolder, parent, caption, folder, {},
          [answer = std::move(answer)](const QStringList& paths) { if (answer) answer(firstPath(paths)); });
}

// Turns name and pattern pairs split by bars into Qt's form: "Songs|*.mp3;*.mid|All|*.*" becomes
// "Songs (*.mp3 *.mid);;All (*.*)". Text without a bar, including an empty filter, is returned
// unchanged.
QString QtFileFilter(const QString& filter) {
  if (!filter.contains(QLatin1Char('|'))) return filter;
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Steps by pairs; a last name without patterns is dropped, so "Songs|*.mp3|All" yields one
  // filter.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return filters.join(QStringLiteral(";;"));
}

// Returns the previous hook so that a caller can put it back later; an empty hook brings the real
// dialogs back.
QuestionHook SetQuestionHook(QuestionHook hook) { return std::exchange(installedHook(), std::move(hook)); }

}  // namespace zv
