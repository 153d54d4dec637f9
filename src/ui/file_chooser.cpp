/*
 * Asks for file names through Qt's file dialogs, converting between the file system's bytes and
 * Qt's strings on the way in and out. Opening and saving use the static dialog functions; a replay
 * sets up a dialog object, on which a default suffix can be set. An empty answer becomes nullopt.
 */
#include "ui/file_chooser.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QString>

namespace grafwalk {

namespace {

QString Filter() { return QStringLiteral("Графы (*.ini);;Все файлы (*)"); }

QString FromFileName(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

std::optional<std::string> ToFileName(const QString& name) {
  // The static dialog functions return an empty string when the user cancels.
  if (name.isEmpty()) {
    return std::nullopt;
  }
  return QFile::encodeName(name).toStdString();
}

class DialogChooser : public FileChooser {
 public:
  std::optional<std::string> OpenName(QWidget* parent, const std::string& current) override {
    // For a bare name such as g.ini the path is a single dot, so the dialog starts in the current
    // folder.
    return ToFileName(QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть"),
                                                   QFileInfo(FromFileName(current)).path(),
                                                   Filter()));
  }

  std::optional<std::string> SaveName(QWidget* parent, const std::string& current) override {
    return ToFileName(QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить как"),
                                                   FromFileName(current), Filter()));
  }

  // A name typed without an extension gets the replay's own.
  std::optional<std::string> ReplayName(QWidget* parent, const std::string& suggested,
                                        ReplayKind kind) override {
    const bool gif = kind == ReplayKind::Gif;
    QFileDialog dialog(parent, gif ? QStringLiteral("Сохранить GIF")
                                   : QStringLiteral("Сохранить страницу повтора"));
    // In this mode the dialog asks before it accepts the name of an existing file.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({gif ? QStringLiteral("Анимации GIF (*.gif)")
                               : QStringLiteral("Страницы HTML (*.html *.htm)"),
                           QStringLiteral("Все файлы (*)")});
    // For example, walk typed for a GIF comes back as walk.gif.
    dialog.setDefaultSuffix(gif ? QStringLiteral("gif") : QStringLiteral("html"));
    dialog.selectFile(FromFileName(suggested));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    return ToFileName(dialog.selectedFiles().constFirst());
  }
};

}  // namespace

std::unique_ptr<FileChooser> DialogFileChooser() { return std::make_unique<DialogChooser>(); }

}  // namespace grafwalk
