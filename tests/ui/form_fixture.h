#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace grafwalk::test {

struct SeenBox {
  QString Title;
  QString Text;
  QStringList Buttons;
  bool HasIcon = false;
  bool ButtonsHaveIcons = false;
  QString DefaultButton;
  Qt::TextFormat TextFormat = Qt::AutoText;
};

// Answers every modal message box as it opens: with the next scripted button
// text, or with the first button when the script is empty. A box that closed
// by itself while WhileOpen ran is left unanswered.
class BoxAnswerer : public QObject {
 public:
  BoxAnswerer() {
    Poll.setInterval(5);
    QObject::connect(&Poll, &QTimer::timeout, this, [this] { Look(); });
    Poll.start();
  }

  std::deque<QString> Script;
  std::vector<SeenBox> Seen;
  // Runs while the box is still open, before it is answered.
  std::function<void(const SeenBox&)> WhileOpen;

 private:
  void Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      return;
    }
    SeenBox seen;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.TextFormat = box->textFormat();
    seen.HasIcon = box->icon() != QMessageBox::NoIcon;
    for (QAbstractButton* button : box->buttons()) {
      seen.Buttons << button->text();
      seen.ButtonsHaveIcons = seen.ButtonsHaveIcons || !button->icon().isNull();
    }
    if (box->defaultButton() != nullptr) {
      seen.DefaultButton = box->defaultButton()->text();
    }
    Seen.push_back(seen);
    if (WhileOpen) {
      WhileOpen(seen);
      if (!box->isVisible()) {
        return;
      }
    }
    QAbstractButton* choice = box->buttons().value(0);
    if (!Script.empty()) {
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == Script.front()) {
          choice = button;
        }
      }
      Script.pop_front();
    }
    if (choice != nullptr) {
      choice->click();
    }
  }

  QTimer Poll;
};

// Points the user's settings at a folder of the test's own, so that a pace the
// person running the tests chose never reaches them, and theirs is never
// touched. Made before any window.
class PrivateSettings {
 public:
  PrivateSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    Clear();
  }

  void Clear() const {
    QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
    settings.clear();
  }

  QString File() const { return Dir.filePath(QStringLiteral("grafwalk/grafwalk.conf")); }

 private:
  QTemporaryDir Dir;
};

}  // namespace grafwalk::test
