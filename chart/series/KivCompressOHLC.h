// Compression of prices into candles of a coarser period (a calendar or clock period, or a
// fixed number of points), and its option page.
#pragma once

#include <functional>

#include "KivFuncEdit.h"

class QComboBox;
class QRadioButton;
class QSpinBox;
class TCompressFunction;
class TOHLCSeries;

enum TCompressionPeriod {
  ocDay,
  ocWeek,
  ocMonth,
  ocBiMonth,
  ocQuarter,
  ocYear,
  ocSecond,
  ocTenSecond,
  ocMinute,
  ocTwoMinutes,
  ocFiveMinutes,
  ocTenMinutes,
  ocFifteenMinutes,
  ocTwentyMinutes,
  ocHalfHour,
  ocHour,
  ocTwoHours,
  ocThreeHour,
  ocSixHour,
  ocTwelveHour
};
extern const TEnumInfo CompressionPeriodInfo;

// May change a point's date before the point is classified.
using TCompressGetDate =
    std::function<void(TCompressFunction* sender, TChartSeries* source, int valueIndex, TDateTime& date)>;

// The output must be an OHLC series; any other output stays as it is. With Period not 0 a
// candle holds that many source points and Compress is not used.
class TCompressFunction : public TKivFunction {
  KIV_CLASS(TCompressFunction, TKivFunction)

 public:
  explicit TCompressFunction(TComponent* owner);
  TCompressionPeriod Compress() const { return FCompress; }
  void SetCompress(TCompressionPeriod value);
  TNamedHandler<TCompressGetDate> OnGetDate;

  void AddPoints(TChartSeries* source) override;
  // Fills output with the candles of source; with a volume output (and its volume source) the
  // volumes of each candle's points are added up alongside.
  void CompressSeries(TChartSeries* source, TOHLCSeries* output, TChartSeries* volumeOutput = nullptr,
                      TChartSeries* volumeSource = nullptr);
  void PrepareForGallery(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return QStringLiteral("TCompressFuncEditor"); }

 private:
  // What stays equal within one candle of the calendar or clock period.
  double CandleKey(TDateTime date) const;
  TCompressionPeriod FCompress = ocWeek;
};

class TCompressFuncEditor : public TKivEditorPage<TCompressFunction, TBaseFunctionEditor> {
 public:
  explicit TCompressFuncEditor(QWidget* owner = nullptr);
  QRadioButton* RadioDate;    // "&Date period:"
  QComboBox* CBDatePeriod;
  QRadioButton* RadioTime;    // "&Time period:"
  QComboBox* CBTimePeriod;
  QRadioButton* RadioPoints;  // "&Number of points:"
  QSpinBox* UpDown1;          // the number of points
  void SetFunction() override;
  void ApplyFormChanges() override;

 private:
  // A date or time mode counts no points: a count left standing would replace the period.
  void DropPointCount();
  // What clicking a date or time mode does: no point count, the mode's list focused.
  void ChoosePeriodMode(QComboBox* combo);
};
