// Ostrilo: with arguments a batch exporter, without them the viewer window. Which of the two is
// decided before the application object exists, so that a batch run never needs a display and
// never waits for a dialog.
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Application.h"
#include "Devicelink.h"
#include "KivSeriesUnits.h"
#include "Main.h"
#include "Maincore.h"
#include "MessageDialog.h"
#include "Portdialog.h"
#include "ScopeGuard.h"
#include "Warning.h"

namespace {

// A batch run's standard error carries the device link's diagnostics: the toolkit's own notes
// (about the session, fonts, the display) stay out of it unless they are fatal.
void BatchQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int RunBatch(const char* program, const std::string& commandLine) {
  // Nothing may wait for a user: warnings off before anything can raise one, no display needed.
  SetWarningsEnabled(false);
  qInstallMessageHandler(BatchQtMessage);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt sees only the program name: the batch arguments are ours.
  int qtArgc = 1;
  char* qtArgv[] = {const_cast<char*>(program), nullptr};
  QApplication app(qtArgc, qtArgv);
  TMainCore core;
  return core.ProcessCommandLine(commandLine).value_or(beBadCommandLine);
}

// A start-up check on a real display: OSTRILO_FIRST_FRAME names a picture file. Once the window is
// on the screen, what the display shows of it is saved there and the program ends: 0 when saved,
// 1 when it could not be saved, 2 when the window never appeared.
void QuitWithFirstFrame(QWidget* window, const QString& file) {
  struct Wait {
    QElapsedTimer clock;
    qint64 exposedAt = -1;
  };
  auto wait = std::make_shared<Wait>();
  wait->clock.start();
  auto* poll = new QTimer(window);
  QObject::connect(poll, &QTimer::timeout, window, [window, file, poll, wait] {
    QWindow* handle = window->windowHandle();
    const bool exposed = handle && handle->isExposed();
    if (exposed && wait->exposedAt < 0) wait->exposedAt = wait->clock.elapsed();
    // A little time after exposure for the first paint to reach the display.
    if (exposed && wait->clock.elapsed() - wait->exposedAt >= 500) {
      poll->stop();
      // Painted and flushed now: the display holds the picture before it is read back.
      window->repaint();
      const QPixmap frame = handle->screen()->grabWindow(window->winId());
      const bool saved = !frame.isNull() && frame.save(file);
      printf("ostrilo: window %dx%d on %s\n", frame.width(), frame.height(),
             qPrintable(QGuiApplication::platformName()));
      fflush(stdout);
      QCoreApplication::exit(saved ? 0 : 1);
    } else if (!exposed && wait->clock.elapsed() > 30000) {
      poll->stop();
      QCoreApplication::exit(2);
    }
  });
  poll->start(50);
}

int RunWindow(int argc, char** argv) {
  ui::TApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Ostrilo"));
  ui::InstallQtMessageBox();
  SetWarningsEnabled(true);
  // An exception the window's own handlers do not meet (its construction) is shown by the
  // application's exception dialog too.
  int result = 0;
  try {
    TFormMain window;
    RegisterPortDialog(&window);
    // The missing settings file has been reported; the program ends.
    if (window.ConfigMissing()) return 0;
    window.show();
    if (const QString frame = qEnvironmentVariable("OSTRILO_FIRST_FRAME"); !frame.isEmpty())
      QuitWithFirstFrame(&window, frame);
    result = app.exec();
  } catch (...) {
    app.ShowException(std::current_exception());
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // Without every operation of the device link the program does not start.
  if (const int failed = BindDeviceLink(stderr)) return failed;
  // The chart classes, galleries and formats both modes read chart files and export with.
  RegisterKivgrafSeries();
  const sysutils::ScopeGuard unregister([] { UnRegisterKivgrafSeries(); });
  // One command line of the arguments, which the batch mode splits again at blanks: an argument
  // holding blanks is several, an empty one is none. Only an empty line starts the window.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  if (!commandLine.empty()) return RunBatch(argv[0], commandLine);
  return RunWindow(argc, argv);
}
