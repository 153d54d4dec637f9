#include <QApplication>
#include <QFile>
#include <string>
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
  const std::string folder = QFile::encodeName(QApplication::applicationDirPath()).toStdString() + "/";

  // Caught before the window is made, so that a signal while a box of its
  // start is open still closes it, once the box has gone.
  grafwalk::TerminationSignals terminations;
  grafwalk::TForm1 form(folder, arguments);
  terminations.Deliver([&form] { form.CloseForSignal(); });
  form.show();
  return QApplication::exec();
}
