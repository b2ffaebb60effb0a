// minimal_window: the least a Qt Widgets window program does, to time the window program's
// start-up against (scripts/bench-window.sh).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal Qt window"));
  window.resize(400, 300);
  window.show();
  return QApplication::exec();
}
