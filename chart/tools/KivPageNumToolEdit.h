// The editor page of the page-number tool: the annotation page plus a "Paging" tab.
#pragma once

#include "KivAnnToolEdit.h"

class QTimer;
class TButtonGradient;
class TPageNumTool;

class TPageNumToolEdit : public TKivEditorPage<TPageNumTool, TAnnotationToolEdit> {
 public:
  explicit TPageNumToolEdit(QWidget* parent = nullptr);
  QWidget* TagPaging;
  QCheckBox* CBButtons;
  QSpinBox* UDButtonWidth;
  TButtonGradient* BEnabled;
  TButtonGradient* BDisabled;
  TButtonPen* BBorder;
  // Started on show; its first tick opens the "Paging" tab.
  QTimer* Timer1;
  void FormShow() override;

 private:
  TPageNumTool* FPageTool = nullptr;
};
