// Help for the editor windows. A help file is any document the desktop opens; where it lives
// is looked up by its name in the help settings (GetRegistryHelpPath). A help request names a
// help context: the one of the control it came from, or of the nearest parent that has one.
#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

// The help context of w ("HelpContext" property), else of the nearest parent with one; 0 when
// none has.
int KivHelpContextOf(const QWidget* w);

// Opens the help document for the context. Without a help file, or when the file is not there,
// a box says so instead. False when nothing was opened.
bool KivShowHelp(const QString& helpFile, int context, QWidget* parent = nullptr);

// What opens the document (the desktop, through KivGotoURL); tests record it instead.
extern std::function<bool(QWidget* window, const QString& path, int context)> KivOpenHelpDocument;

// Help requests on the controls of window (the title bar's help button, then a click on a
// control, or F1) open the help of the clicked or focused control's context; helpFile is
// asked at the moment of the request. Installed once per window.
void KivWalkHelpRequests(QWidget* window, std::function<QString()> helpFile);
