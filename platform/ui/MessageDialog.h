#pragma once
#include <functional>
#include <string>

// Modal message boxes go through one replaceable function, so that code which reports to the
// user never blocks where nobody can answer: in tests and in batch mode no function is set and a
// box is simply not shown. The window installs the Qt one at start-up.
namespace ui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// Returns the button the user pressed (an implementation-defined code; 0 when nothing was shown).
using TMessageBoxProc =
    std::function<int(TMsgDlgType type, const std::string& caption, const std::string& text)>;

// Sets the function that shows message boxes and returns the one that was set before
// (an empty function turns message boxes off).
TMessageBoxProc SetMessageBoxProc(TMessageBoxProc proc);

// Shows a modal message box through the current function; 0 when none is set.
int ShowMessageBox(TMsgDlgType type, const std::string& caption, const std::string& text);

// A modal QMessageBox with one OK button and the icon of the type; needs a QApplication.
int QtMessageBox(TMsgDlgType type, const std::string& caption, const std::string& text);

// Installs QtMessageBox as the current function.
void InstallQtMessageBox();

}  // namespace ui
