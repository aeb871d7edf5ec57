// The editor page of the link tool: the annotation page with a "Link" tab for the address,
// the hint and the text.
#pragma once

#include "KivAnnToolEdit.h"

class QLineEdit;
class QTimer;
class TLinkTool;

class TLinkToolEditor : public TKivEditorPage<TLinkTool, TAnnotationToolEdit> {
 public:
  explicit TLinkToolEditor(QWidget* parent = nullptr);
  QWidget* TabLink;
  QLineEdit* EURL;
  QLineEdit* EHint;
  QLineEdit* EText;
  // Started at creation; its first tick opens the "Link" tab.
  QTimer* Timer1;

  void FormShow() override;

 private:
  TLinkTool* FLink = nullptr;
};
