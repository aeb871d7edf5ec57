// A chart with one series of each standard type and the series tab on it, shown offscreen.
#pragma once

#include <QComboBox>
#include <QTabWidget>
#include <memory>
#include <ostream>

#include "FormInput.h"
#include "KivArrow.h"
#include "KivBar.h"
#include "KivEdiSeri.h"
#include "KivGanttBubble.h"
#include "KivPie.h"
#include "KivSeries.h"
#include "KivShapeSeries.h"
#include "QStringPrint.h"

// Failure messages show texts as text.

// The captions of the tabs a user sees.
QStringList ShownTabs(const QTabWidget* pages);
// The page embedded in a tab sheet (the first form on it), or null.
template <class T>
T* PageOn(QWidget* sheet) {
  if (!sheet) return nullptr;
  for (QObject* child : sheet->children())
    if (auto* page = dynamic_cast<T*>(child)) return page;
  return nullptr;
}
// The sheet of the tab with that caption, or null.
QWidget* TabNamed(const QTabWidget* pages, const QString& caption);

struct SeriesChart {
  SeriesChart();
  ~SeriesChart();
  template <class T>
  T* Add(const char* name, int points) {
    auto* s = new T(chart.get());
    s->SetName(name);
    chart->AddSeries(s);
    if (points > 0) s->FillSampleValues(points);
    return s;
  }
  // A series tab listing every series of the chart, shown, on series.
  std::unique_ptr<TFormKivSeries> OpenTab(TChartSeries* series);
  void Select(TFormKivSeries* form, TChartSeries* series);

  std::unique_ptr<TChart> chart;
  TLineSeries* line;
  TBarSeries* bar;
  TPieSeries* pie;
  TFastLineSeries* fast;
  TAreaSeries* area;
  TPointSeries* point;
  TGanttSeries* gantt;
  TArrowSeries* arrow;
  TChartShape* shape;
};
