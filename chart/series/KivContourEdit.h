// The contour series page: lines and bands, the level list one level at a time, the labels
// along the lines, the vertex pointer and the height of the contour plane, with the grid and
// palette page added as a tab.
#pragma once

#include <QDialog>
#include <QPointer>
#include "KivFormTagged.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class TButtonColor;
class TButtonPen;
class TContourLevel;
class TContourSeries;
class TGrid3DSeriesEditor;
class TSeriesPointerEditor;

class TContourSeriesEditor : public TKivEditorPage<TContourSeries, QDialog> {
 public:
  explicit TContourSeriesEditor(QWidget* parent = nullptr);
  ~TContourSeriesEditor() override;

  QTabWidget* PageControl1;
  // Options.
  TButtonPen* Button2;
  QCheckBox* CBColorEach;
  QCheckBox* CBSmooth;
  QCheckBox* CBInterpolate;
  QCheckBox* CBFill;
  QSpinBox* Edit3;
  TButtonPen* BFrame;
  // Levels.
  QCheckBox* CBAutoLevels;
  QSpinBox* SENum;
  QSpinBox* ELevel;
  QScrollBar* SBLevel;
  QPushButton* SHColor;
  QLineEdit* EValue;
  TButtonPen* BLevelPen;
  QCheckBox* cbDefaultPen;
  QCheckBox* CBEmpty;
  // Marks.
  QCheckBox* CBMarks;
  QCheckBox* CBMarksSegments;
  QCheckBox* CBMarksColor;
  TButtonColor* BMarksColor;
  QSpinBox* Edit1;
  QSpinBox* Edit2;
  QCheckBox* CBOverlap;
  // Pointer and position.
  QWidget* TabPointer;
  QLineEdit* SEYPos;
  QCheckBox* CBYPosLevel;
  QCheckBox* CBBottom;

  void FormShow();
  // The level shown by the level controls, or null past the list.
  TContourLevel* CurrentLevel() const;
  void ShowLevel(int index);
  TSeriesPointerEditor* PointerPage() const { return FPointerPage; }
  TGrid3DSeriesEditor* Grid3DForm() const { return FGrid3DForm; }
  // The colour dialog on the level's colour.
  void LevelColorClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Editable() const { return FSeries != nullptr && !FLoading; }
  void Connect();
  void RefreshLevelRange();
  void RefreshBottom();
  TContourSeries* FSeries = nullptr;
  bool FLoading = false;
  TSeriesPointerEditor* FPointerPage = nullptr;
  QPointer<TGrid3DSeriesEditor> FGrid3DForm;
};
