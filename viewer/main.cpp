// Ostrilo: with arguments a batch exporter, without them the viewer window. Which of the two is
// decided before the application object exists, so that a batch run never needs a display and
// never waits for a dialog.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Application.h"
#include "Main.h"
#include "Maincore.h"
#include "MessageDialog.h"
#include "Portdialog.h"
#include "Warning.h"

namespace {

// A batch run's standard error carries the device link's diagnostics: the toolkit's own notes
// (about the session, fonts, the display) stay out of it unless they are fatal.
void BatchQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int RunBatch(const char* program, const std::vector<std::string>& args) {
  // Nothing may wait for a user: warnings off before anything can raise one, no display needed.
  SetWarningsEnabled(false);
  qInstallMessageHandler(BatchQtMessage);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt sees only the program name: the batch arguments are ours.
  int qtArgc = 1;
  char* qtArgv[] = {const_cast<char*>(program), nullptr};
  QApplication app(qtArgc, qtArgv);
  TMainCore core;
  return core.ProcessCommandLine(args).value_or(beBadCommandLine);
}

int RunWindow(int argc, char** argv) {
  ui::TApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Ostrilo"));
  ui::InstallQtMessageBox();
  SetWarningsEnabled(true);
  TFormMain window;
  RegisterPortDialog(&window);
  // The missing settings file has been reported; the program ends.
  if (window.ConfigMissing()) return 0;
  window.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments as the shell gave them: one may hold blanks (a path), none is split again.
  if (argc > 1) return RunBatch(argv[0], std::vector<std::string>(argv + 1, argv + argc));
  return RunWindow(argc, argv);
}
