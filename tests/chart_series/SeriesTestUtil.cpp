#include "SeriesTestUtil.h"

#include <QDir>

#include "KivConst.h"
#include "QtTestEnv.h"
#include "TestPaths.h"

const QtTestSetUp kChartTexts([] {
  KivSetConstants();
  RegisterClasses({TTestChart::StaticClass(), TTestSeries::StaticClass(), THorizTestSeries::StaticClass(),
                   TTestSource::StaticClass()});
});

KIV_IMPLEMENT(TTestChart)

TTestChart::TTestChart(TComponent* owner) : TCustomAxisPanel(owner) {
  SetWidth(400);
  SetHeight(300);
  Listeners()->Add(this);
}

TTestChart::~TTestChart() {
  RemoveListener(this);
  FreeAllSeries();
}

TKivRecordingCanvas* TTestChart::Record() {
  auto* c = new TKivRecordingCanvas;
  SetInternalCanvas(c);
  return c;
}

void TTestChart::KivEvent(TKivEvent* event) {
  static const char* names[] = {"seAdd",          "seRemove", "seChangeTitle", "seChangeColor",
                                "seSwap",         "seChangeActive", "seDataChanged"};
  if (auto* e = dynamic_cast<TKivSeriesEvent*>(event))
    Events << QString("%1 %2").arg(names[e->Event]).arg(e->Series ? SeriesTitleOrName(e->Series) : QString());
}

void TTestChart::InternalDraw(const TRect& rect) {
  PanelPaint(rect);
  if (OnDraw) OnDraw();
}

void TTestChart::Invalidate() {
  ++Invalidates;
}

QString TTestChart::FormattedValueLegend(TChartSeries* series, int valueIndex) {
  return series->GetXLabel(valueIndex) + QChar(KivColumnSeparator) + QString::number(series->YValue(valueIndex));
}

KIV_PROPERTIES(TTestSeries) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropComponent("DataSource", &Self::DataSource, &Self::SetDataSource),
      PropObject("Marks", &Self::Marks, &Self::SetMarks),
      PropColor("SeriesColor", &Self::SeriesColor, &Self::SetSeriesColor, clDefault).Stored(&Self::IsColorStored),
      PropStr("Title", &Self::TitleUtf8, &Self::SetTitleUtf8),
      PropObject("XValues", &Self::XValues, &Self::SetXValues),
      PropObject("YValues", &Self::YValues, &Self::SetYValues),
  };
}

TTestSeries::TTestSeries(TComponent* owner) : TChartSeries(owner) {}

int TTestSeries::CalcXPos(int index) {
  TTestChart* chart = dynamic_cast<TTestChart*>(ParentChart());
  return chart ? chart->XOrigin + static_cast<int>(XValue(index) * chart->Scale) : 0;
}

int TTestSeries::CalcYPos(int index) {
  TTestChart* chart = dynamic_cast<TTestChart*>(ParentChart());
  return chart ? chart->YOrigin - static_cast<int>(YValue(index) * chart->Scale) : 0;
}

void TTestSeries::AddZList() {
  FZ = new TChartValueList(this, QStringLiteral("Z"));
}

KIV_IMPLEMENT(THorizTestSeries)

THorizTestSeries::THorizTestSeries(TComponent* owner) : TTestSeries(owner) {
  SetHorizontal();
}

KIV_IMPLEMENT(TTestSource)

void TTestSource::Load() {
  ++Loads;
  if (Series() == nullptr) return;
  Series()->Clear();
  Series()->AddXY(1, 10, "a");
  Series()->AddXY(2, 20, "b");
}

QString ValuesText(const TChartValueList* list) {
  QStringList out;
  for (int i = 0; i < list->Count(); ++i) out << QString::number(list->GetValue(i), 'g', 10);
  return out.join(' ');
}

QString LabelsText(const TChartSeries* series) {
  QStringList out;
  for (int i = 0; i < series->Count(); ++i) out << series->GetXLabel(i);
  return out.join(',');
}

QString Hex(const std::vector<uint8_t>& bytes) {
  QString s;
  for (uint8_t b : bytes) s += QString("%1").arg(b, 2, 16, QChar('0'));
  return s;
}

QString SeriesOutputDir() {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_series_out";
  QDir().mkpath(dir);
  return dir;
}
