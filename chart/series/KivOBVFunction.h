// On-balance volume: a running total of a volume series, added on up candles and taken away on
// down candles; the base of the functions that read such a volume series; the page.
#pragma once

#include "KivFuncEdit.h"

class QComboBox;

// A function over candles that also reads a volume series of the user's choice; it forgets the
// volume series when that is freed.
class TKivVolumeFunction : public TKivFunction {
  KIV_CLASS(TKivVolumeFunction, TKivFunction)

 public:
  explicit TKivVolumeFunction(TComponent* owner);
  TChartSeries* Volume() const { return FVolume; }
  void SetVolume(TChartSeries* value);
  bool IsValidSource(TChartSeries* source) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TChartSeries* FVolume = nullptr;
};

class TOBVFunction : public TKivVolumeFunction {
  KIV_CLASS(TOBVFunction, TKivVolumeFunction)

 public:
  using TKivVolumeFunction::TKivVolumeFunction;
  // Nothing without a volume series; stops at the end of the shorter of the two.
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TOBVFuncEditor"); }
};

// Fills a page's volume combo: "(none)" first, then the chart's series but the function's own
// output, with the function's volume series selected.
void KivFillVolumeCombo(TBaseFunctionEditor* page, QComboBox* combo);
// The series chosen in a volume combo, null for "(none)".
TChartSeries* KivSelectedVolume(const QComboBox* combo);

class TOBVFuncEditor : public TKivEditorPage<TOBVFunction, TBaseFunctionEditor> {
 public:
  explicit TOBVFuncEditor(QWidget* owner = nullptr);
  QComboBox* CBVolume;  // "&Volume series:"
  void SetFunction() override;
  void ApplyFormChanges() override;
};
