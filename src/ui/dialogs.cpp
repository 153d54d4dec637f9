#include "ui/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace grafwalk {

namespace {

QString Title() { return QApplication::applicationName(); }

// Some platforms' styles put an icon on a box's OK button; the form library's
// boxes have plain buttons.
void Run(QMessageBox& box) {
  for (QAbstractButton* button : box.buttons()) {
    button->setIcon(QIcon());
  }
  box.exec();
}

}  // namespace

void ShowMessageBox(QWidget* parent, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, Title(), QString::fromStdString(text), QMessageBox::Ok,
                  parent);
  Run(box);
}

bool AskYesNoBox(QWidget* parent, const std::string& text, const std::string& caption,
                 DefaultAnswer answer) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  box.setDefaultButton(answer == DefaultAnswer::Yes ? yes : no);
  box.setEscapeButton(no);
  Run(box);
  return box.clickedButton() == yes;
}

void ShowErrorBox(QWidget* parent, const std::string& text) {
  QMessageBox box(QMessageBox::Critical, Title(), QString::fromStdString(text), QMessageBox::Ok,
                  parent);
  Run(box);
}

}  // namespace grafwalk
