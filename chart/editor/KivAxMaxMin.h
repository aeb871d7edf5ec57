// The dialog that asks for an axis minimum or maximum: a number, or a date
// and a time for date-time axes.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TChartAxis;

class TAxisMaxMin : public QDialog {
 public:
  explicit TAxisMaxMin(QWidget* owner = nullptr);

  // Asks for the minimum (or maximum) of axis; true on OK, with the value in value.
  static bool AskValue(QWidget* owner, TChartAxis* axis, bool minimum, double& value);

  bool IsDateTime = false;
  double AxisValue = 0;

  QLabel* LDate;
  QLineEdit* EMaximum;  // the date, or the value
  QLabel* LTime;
  QLineEdit* EMinimum;  // the time
  QPushButton* BOK;
  QPushButton* BCancel;

  // Loads the edits from the state (showing does it too).
  void FormShow();
  // Reads the edits; a text that cannot be read is reported and the dialog stays open.
  void BOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool FShown = false;
};
