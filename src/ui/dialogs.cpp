/*
 * Builds modal boxes on QMessageBox: their texts go through VisibleText, and Run makes them plain,
 * strips the buttons' icons and blocks until the box is closed. CloseOpenBoxes ends such a box
 * from outside, which lets the blocked call return.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "model/visible_text.h"

namespace grafwalk {

namespace {

QString Title() { return QApplication::applicationName(); }

QString Shown(const std::string& text) { return QString::fromStdString(VisibleText(text)); }

// Some platforms' styles put an icon on a box's OK button; the form library's
// boxes have plain buttons.
void Run(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  for (QAbstractButton* button : box.buttons()) {
    button->setIcon(QIcon());
  }
  box.exec();
}

}  // namespace

void ShowMessageBox(QWidget* parent, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, Title(), Shown(text), QMessageBox::Ok, parent);
  Run(box);
}

bool AskYesNoBox(QWidget* parent, const std::string& text, const std::string& caption,
                 DefaultAnswer answer) {
  QMessageBox box(QMessageBox::NoIcon, Shown(caption), Shown(text), QMessageBox::NoButton,
                  parent);
  QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  box.setDefaultButton(answer == DefaultAnswer::Yes ? yes : no);
  // Escape answers no, whichever button is the default.
  box.setEscapeButton(no);
  Run(box);
  // Anything but a click on yes, such as a box ended by CloseOpenBoxes, gives false.
  return box.clickedButton() == yes;
}

void ShowErrorBox(QWidget* parent, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, Title(), Shown(text), QMessageBox::Ok, parent);
  Run(box);
}

void CloseOpenBoxes(QWidget* parent) {
  for (QDialog* box : parent->findChildren<QDialog*>()) {
    // findChildren also returns dialogs that exist but are hidden.
    if (box->isVisible()) {
      box->done(QDialog::Rejected);
    }
  }
}

}  // namespace grafwalk
