#include <QApplication>
#include <QDir>
#include <QFile>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ui/close_signals.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  // A tick repaints a few vertices and arcs. Sent through shared memory, every
  // repaint waits on a round trip to the X server that costs more than the
  // pixels do, so they go down the connection instead.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
    qputenv("QT_XCB_NO_MITSHM", "1");
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("grafwalk"));
  QApplication::setApplicationVersion(QStringLiteral(GRAFWALK_VERSION));

  // QApplication has taken its own options out of argv by now. What is left
  // is used byte for byte: a file name need not be valid in any encoding.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  grafwalk::ProgramPlace place;
  place.ExecutableFolder =
      QFile::encodeName(QApplication::applicationDirPath()).toStdString() + "/";
  // The executable's folder comes with its links resolved; so must this one.
  std::error_code ignored;
  place.InstallFolder =
      std::filesystem::weakly_canonical(GRAFWALK_INSTALL_BINDIR, ignored).string();
  place.DataHome = qgetenv("XDG_DATA_HOME").toStdString();
  place.Home = QFile::encodeName(QDir::homePath()).toStdString();

  // Caught before the window is made, so that a signal while a box of its
  // start is open closes that box too.
  grafwalk::TerminationSignals terminations;
  grafwalk::TForm1 form(place, arguments, &terminations);
  form.show();
  return QApplication::exec();
}
