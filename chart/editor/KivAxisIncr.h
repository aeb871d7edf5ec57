// The dialog that asks for an axis' desired label increment (a standard
// date-time step or a custom value), the text the axis page shows for an
// increment, and the date and time texts the axis dialogs read.
#pragma once

#include <QDialog>
#include <QString>

#include "KivProcs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TChartAxis;

class TAxisIncrement : public QDialog {
 public:
  explicit TAxisIncrement(QWidget* owner = nullptr);

  // Asks for the increment of axis; on OK the axis takes it (and its exact flag): true.
  static bool ChangeIncrement(QWidget* owner, TChartAxis* axis);

  bool IsDateTime = false;
  bool ExactDateTime = false;
  double IncrementValue = 0;  // days for date-time axes
  int StepIndex = dtNone;     // a TDateTimeStep

  QCheckBox* CBExact;
  QGroupBox* RGIncrement;
  QRadioButton* RBStandard;
  QRadioButton* RBCustom;
  QComboBox* CBSteps;
  QLabel* LIncrement;
  QLineEdit* ECustom;
  QPushButton* BOK;
  QPushButton* BCancel;

  // Loads the controls from the state (showing does it too).
  void FormShow();
  void RBStandardClick();
  void RBCustomClick();
  void CBExactClick();
  void CBStepsChange();
  // Reads the controls; a text that cannot be read (or a negative increment) is
  // reported and the dialog stays open.
  void BOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool FShown = false;
};

// The text beside the axis page's increment button.
QString GetIncrementText(QWidget* owner, bool isDateTime, bool exact, double increment, const QString& valueFormat);

// "Incorrect value. Reason: <reason>" in a plain message box.
void KivShowIncorrect(const QString& reason);

// Date and time texts in the user's settings; EConvertError when the text is none.
double KivStrToTime(const QString& text);
double KivStrToDate(const QString& text);
// A date, a blank, then a time.
double KivStrToDateTime(const QString& text);
