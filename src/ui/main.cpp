#include <QApplication>
#include <string>
#include <vector>

#include "ui/close_signals.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("grafwalk"));
  QApplication::setApplicationVersion(QStringLiteral(GRAFWALK_VERSION));

  // QApplication has taken its own options out of argv by now.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
  }
  const std::string folder = QApplication::applicationDirPath().toStdString() + "/";

  grafwalk::TForm1 form(folder, arguments);
  grafwalk::CloseOnTerminationSignals(&form);
  form.show();
  return QApplication::exec();
}
