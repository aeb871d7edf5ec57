// The editor page of the legend scroll bar: options, format and thumb tabs.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonColor;
class TButtonGradient;
class TButtonPen;
class TKivScrollBar;

class TScrollbarEditor : public TKivEditorPage<TKivScrollBar, QDialog> {
 public:
  explicit TScrollbarEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  QCheckBox* CBAuto;
  QSpinBox* UDSize;
  QSpinBox* UDDelay;
  TButtonPen* ButtonPen1;
  QPushButton* Button2;  // "B&ack..."
  QPushButton* Button3;  // "A&rrows..."
  TButtonColor* ButtonColor1;
  TButtonGradient* BGradient;
  QPushButton* Button1;  // "&Pattern..."
  TButtonGradient* BThumbGrad;
  QSpinBox* UDThumbSize;
  QComboBox* CBStyle;
  QPushButton* BFilters;
  QPushButton* BBrowse;
  QComboBox* ComboBox1;  // bevel

  virtual void FormShow();
  TKivScrollBar* ScrollBar() const { return FBar; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void EnableFilters();
  TKivScrollBar* FBar = nullptr;
  bool FLoading = false;
};
