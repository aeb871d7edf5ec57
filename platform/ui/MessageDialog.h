#pragma once
#include <functional>
#include <string>

// Modal message boxes go through one replaceable function, so that code which reports to the
// user never blocks where nobody can answer: in tests and in batch mode no function is set and a
// box is simply not shown. The window installs the Qt one at start-up.
namespace ui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// The buttons of a box: OK alone, or Yes and No.
enum TMsgDlgButtons { mbOK, mbYesNo };

// The answer of a box: the button pressed, mrNone when nothing was shown.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Where a box opens: the screen position of its top-left corner; centred over the active
// window when Left and Top are both -1.
struct TMessageBoxPos {
  int Left = -1;
  int Top = -1;
  bool Centred() const { return Left == -1 && Top == -1; }
};

// One box to show.
struct TMessageBox {
  TMsgDlgType Type = mtInformation;
  std::string Caption;
  std::string Text;
  TMsgDlgButtons Buttons = mbOK;
  TMessageBoxPos Pos;
  // A box of its own, modal for the whole program, instead of one over the active window.
  bool WithoutOwner = false;
};

// Shows a box and answers the button pressed (a TModalResult).
using TMessageBoxProc = std::function<int(const TMessageBox& box)>;

// Sets the function that shows message boxes and returns the one that was set before
// (an empty function turns message boxes off).
TMessageBoxProc SetMessageBoxProc(TMessageBoxProc proc);

// Shows a modal message box through the current function; mrNone when none is set.
int ShowMessageBox(const TMessageBox& box);
// A box with the OK button alone, centred.
int ShowMessageBox(TMsgDlgType type, const std::string& caption, const std::string& text);

// A modal QMessageBox with the icon of the type and the buttons asked for; needs a QApplication
// (mrNone without one). Closed without a button, a Yes/No box answers No and an OK box OK.
int QtMessageBox(const TMessageBox& box);

// Installs QtMessageBox as the current function.
void InstallQtMessageBox();

}  // namespace ui
