// one_label_window: a minimal Qt Widgets window that shows one line of text, to time the
// window program's start-up against beside the minimal window (scripts/bench-window.sh):
// the first text a window shows has Qt load the fonts, which a window without text never
// does.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("One-label Qt window"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("One line of text")));
  window.resize(400, 300);
  window.show();
  return QApplication::exec();
}
