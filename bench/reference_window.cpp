// The reference for the window's start: a Qt Widgets window with one label
// and one edit, of the size of grafwalk's window, so that both put the same
// number of pixels on the screen.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("reference"));
  auto* label = new QLabel(QStringLiteral("Начальная точка"), &window);
  label->move(8, 8);
  auto* edit = new QLineEdit(QStringLiteral("1"), &window);
  edit->move(8, 32);
  window.resize(729, 421);
  window.show();
  return QApplication::exec();
}
