/*
 * Builds a message box on the heap, opens it and returns at once; the finished signal carries the
 * choice to the callback, and the box deletes itself on closing.
 */
#include "shell/yes_no_question.h"

#include <QMessageBox>

namespace zv {

void AskYesNoLater(QWidget* parent, const QString& text, std::function<void(bool yes)> answer) {
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Zonvale"), text,
                              QMessageBox::Yes | QMessageBox::No, parent);
  box->setObjectName(QStringLiteral("YesNoQuestion"));
  box->setDefaultButton(QMessageBox::Yes);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box, &QMessageBox::finished, box, [box, answer = std::move(answer)](int) {
    if (answer) answer(box->clickedButton() == box->button(QMessageBox::Yes));
  });
  box->open();
}

}  // namespace zv
