#include "SeriesEdTestUtil.h"

QStringList ShownTabs(const QTabWidget* pages) {
  QStringList out;
  for (int i = 0; i < pages->count(); ++i)
    if (pages->isTabVisible(i)) out << pages->tabText(i);
  return out;
}

QWidget* TabNamed(const QTabWidget* pages, const QString& caption) {
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i) == caption) return pages->widget(i);
  return nullptr;
}

SeriesChart::SeriesChart() : chart(std::make_unique<TChart>(nullptr)) {
  line = Add<TLineSeries>("Line1", 6);
  bar = Add<TBarSeries>("Bar1", 5);
  pie = Add<TPieSeries>("Pie1", 4);
  fast = Add<TFastLineSeries>("Fast1", 10);
  area = Add<TAreaSeries>("Area1", 5);
  point = Add<TPointSeries>("Point1", 5);
  gantt = Add<TGanttSeries>("Gantt1", 3);
  arrow = Add<TArrowSeries>("Arrow1", 3);
  shape = Add<TChartShape>("Shape1", 0);
}

SeriesChart::~SeriesChart() = default;

std::unique_ptr<TFormKivSeries> SeriesChart::OpenTab(TChartSeries* series) {
  auto form = std::make_unique<TFormKivSeries>();
  for (int i = 0; i < chart->SeriesCount(); ++i)
    form->CBSeries->addItem(SeriesTitleOrName(chart->Series(i)),
                            QVariant::fromValue(static_cast<void*>(chart->Series(i))));
  form->resize(520, 380);
  form->show();
  Select(form.get(), series);
  return form;
}

void SeriesChart::Select(TFormKivSeries* form, TChartSeries* series) {
  Choose(form->CBSeries, form->CBSeries->findData(QVariant::fromValue(static_cast<void*>(series))));
}
