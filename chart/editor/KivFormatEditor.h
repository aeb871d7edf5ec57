// The dialog that builds a value format: a number format from check boxes and
// counters, a date-time format, a geographic (degrees, minutes, seconds)
// format, or any custom text; it also takes a format apart into its controls.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFormatEditor : public QDialog {
 public:
  explicit TFormatEditor(QWidget* owner = nullptr);

  // Lets the user change format; result is the built format on OK, format on Cancel.
  // Date-time formats are offered only when allowDateTime is set. True on OK.
  static bool Change(QWidget* owner, const QString& format, QString& result, bool allowDateTime = true);

  // The format the controls describe.
  QString TheFormat() const;
  // Sets the controls from format (done before the dialog is shown).
  void LoadFormat(const QString& format);
  void SetDateTimeAllowed(bool allowed);

  QRadioButton* RBNumber;
  QCheckBox* CBPercent;
  QCheckBox* CBThousands;
  QCheckBox* CBCurrency;
  QLabel* LDecimals;
  QSpinBox* UDDecimals;
  QCheckBox* CBFixedDecimals;
  QLabel* LFixed;
  QSpinBox* UDFixed;
  QRadioButton* RBDate;
  QComboBox* CBDate;
  QRadioButton* RBGeo;
  QComboBox* CBGeo;
  QRadioButton* RBCustom;
  QComboBox* CBCustom;
  QPushButton* BOK;
  QPushButton* BCancel;

  // Handlers of the controls (public so that tests drive them as a click would).
  void RBNumberClick();
  void ChoiceChanged();
  void CBPercentClick();

 private:
  QString NumberFormat() const;
  static void ShowInList(QComboBox* list, const QString& format);
  static void SetChecked(QRadioButton* button, bool checked);
  void FillLists();

  QString FFormat;
  bool FDate = false;
  bool FGeo = false;
  bool FUpdating = false;
  bool FDateAllowed = true;
};
