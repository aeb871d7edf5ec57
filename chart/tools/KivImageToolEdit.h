// The editor page of the chart image tool: the series chooser, a preview of the picture and
// buttons to load, clear, save and filter it and to edit its outline.
#pragma once

#include "KivToolSeriesEdit.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TButtonPen;
class TChartImageTool;

class TChartImageToolEditor : public TKivEditorPage<TChartImageTool, TSeriesToolEditor> {
 public:
  explicit TChartImageToolEditor(QWidget* parent = nullptr);
  QGroupBox* GroupBox1;
  QLabel* Image1;
  // Tag 0: browses for a picture; tag 1: clears it.
  QPushButton* Button1;
  QPushButton* BSave;
  QPushButton* Button2;
  TButtonPen* BBorder;

  void FormShow() override;
  void Button1Click();
  void BSaveClick();
  void Button2Click();
  int Button1Tag() const { return FButton1Tag; }

 private:
  void RefreshImage();
  TChartImageTool* FImage = nullptr;
  int FButton1Tag = 0;
};
