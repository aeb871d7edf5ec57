#include "KivHelp.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include "KivProcs.h"
#include "MessageDialog.h"

std::function<bool(QWidget* window, const QString& path, int context)> KivOpenHelpDocument =
    [](QWidget* window, const QString& path, int /*context*/) {
      // A document opened by the desktop has no way in to a topic: it opens at its start.
      return KivGotoURL(window, QUrl::fromLocalFile(path).toString());
    };

int KivHelpContextOf(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    const QVariant v = w->property("HelpContext");
    if (v.isValid() && v.toInt() != 0) return v.toInt();
  }
  return 0;
}

bool KivShowHelp(const QString& helpFile, int context, QWidget* parent) {
  if (helpFile.isEmpty() || !QFileInfo(helpFile).isFile()) {
    const QString name = helpFile.isEmpty() ? QStringLiteral("help") : QFileInfo(helpFile).fileName();
    ui::ShowMessageBox(ui::mtInformation, "Help",
                       QStringLiteral("The help file %1 is not installed.").arg(name).toStdString());
    return false;
  }
  return KivOpenHelpDocument(parent ? parent->window() : nullptr, helpFile, context);
}

namespace {
class THelpWalker : public QObject {
 public:
  THelpWalker(QWidget* window, std::function<QString()> helpFile)
      : QObject(window), FWindow(window), FHelpFile(std::move(helpFile)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != FWindow) return false;
    const QWidget* from = nullptr;
    if (event->type() == QEvent::WhatsThis) {
      // Controls without a text of their own pass the request up to the window; the control
      // clicked is the one under the point.
      from = QApplication::widgetAt(static_cast<QHelpEvent*>(event)->globalPos());
      if (!from || from->window() != FWindow) from = FWindow;
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      from = QApplication::focusWidget();
      if (!from || from->window() != FWindow) from = FWindow;
    } else {
      return false;
    }
    KivShowHelp(FHelpFile(), KivHelpContextOf(from), FWindow);
    event->accept();
    return true;
  }

 private:
  QPointer<QWidget> FWindow;
  std::function<QString()> FHelpFile;
};
}  // namespace

void KivWalkHelpRequests(QWidget* window, std::function<QString()> helpFile) {
  if (!window || window->property("KivHelpWalker").toBool()) return;
  window->setProperty("KivHelpWalker", true);
  window->installEventFilter(new THelpWalker(window, std::move(helpFile)));
}
