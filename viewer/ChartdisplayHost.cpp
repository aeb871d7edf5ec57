#include "ChartdisplayHost.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "KivSeries.h"
#include "KivStore.h"
#include "ScopeGuard.h"
#include "StringList.h"
#include "Streams.h"

namespace {
// The chart's position and size, put back when the scope ends.
auto KeepBounds(TChart* chart) {
  return sysutils::ScopeGuard([chart, left = chart->Left(), top = chart->Top(), width = chart->Width(),
                               height = chart->Height()] { chart->SetBounds(left, top, width, height); });
}

// Whether a line in colour shows on back: some channel apart from the other (the palette's white
// is lost on paper, in the legend and in the channel list).
bool ShowsOn(TColor colour, TColor back) {
  const QColor a = ColorToQColor(colour), b = ColorToQColor(back);
  constexpr int kApart = 48;
  return std::abs(a.red() - b.red()) >= kApart || std::abs(a.green() - b.green()) >= kApart ||
         std::abs(a.blue() - b.blue()) >= kApart;
}

}  // namespace

void LoadChartInPlace(TChart* chart, TStream& stream) {
  const auto keep = KeepBounds(chart);
  TCustomAxisPanel* target = chart;
  LoadChartFromStream(target, stream);
}

void LoadChartInPlace(TChart* chart, const QString& fileName) {
  const auto keep = KeepBounds(chart);
  TCustomAxisPanel* target = chart;
  LoadChartFromFile(target, fileName);
}

TChartDisplayOnChart::TChartDisplayOnChart(TChart* chart, std::function<bool()> polar)
    : FChart(chart), FPolar(std::move(polar)) {
  // Every layout names the fast line series: reading one needs the class known to streaming.
  RegisterClass(TFastLineSeries::StaticClass());
}

std::vector<TChartSeries*> TChartDisplayOnChart::ChartSeries() {
  std::vector<TChartSeries*> out;
  for (int i = 0; i < FChart->SeriesCount(); ++i) out.push_back(FChart->Series(i));
  return out;
}

bool TChartDisplayOnChart::PolarPresentation() const {
  return FPolar && FPolar();
}

template <class Load>
void TChartDisplayOnChart::ResetAndLoad(Load&& load) {
  // Every setting the layout does not carry returns to the chart's default.
  {
    const TChart fresh(nullptr);
    FChart->Assign(&fresh);
    // The chart's own settings that Assign does not copy (bevels, border, zoom limits, axes'
    // depth positions, shadows' clipping) go back to their defaults too.
    FChart->AssignPartsLeftOut(&fresh);
  }
  // The layout brings its own sub-foot: no read's note is on it.
  FNote.clear();
  load();
}

void TChartDisplayOnChart::LoadChartLayout(const std::string& fileName) {
  ResetAndLoad([&] { LoadChartInPlace(FChart, QString::fromStdString(fileName)); });
}

void TChartDisplayOnChart::ShowReadNote(const QString& note) {
  TChartTitle* foot = FChart->SubFoot();
  // A note of an earlier read still shown gives the sub-foot back first.
  if (!FNote.isEmpty() && FLayoutFoot && foot->Caption() == FNote) {
    foot->SetText(FLayoutFoot.get());
    foot->Font()->SetColor(FLayoutFootColour);
  }
  FNote.clear();
  if (note.isEmpty()) return;
  FLayoutFoot = std::make_unique<TStringList>();
  FLayoutFoot->Assign(foot->Text());
  FLayoutFootColour = foot->Font()->Color();
  foot->SetCaption(note);
  foot->Font()->SetColor(clRed);
  FNote = note;
}

void TChartDisplayOnChart::SaveChartLayout(const std::string& fileName) {
  TChartTitle* foot = FChart->SubFoot();
  // The note on a read that did not get every page belongs to that read: a layout saved with it
  // would show it over every later one. While the note is there, the layout's own sub-foot is
  // saved in its place; a sub-foot the user has written over it is saved as it is.
  if (FNote.isEmpty() || !FLayoutFoot || foot->Caption() != FNote) {
    SaveChartToFile(FChart, QString::fromStdString(fileName), false, true);
    return;
  }
  const TColor colour = foot->Font()->Color();
  const auto restore = sysutils::ScopeGuard([this, foot, colour] {
    foot->SetCaption(FNote);
    foot->Font()->SetColor(colour);
  });
  foot->SetText(FLayoutFoot.get());
  foot->Font()->SetColor(FLayoutFootColour);
  SaveChartToFile(FChart, QString::fromStdString(fileName), false, true);
}

// The channels take the palette's colours in order, passing over any that would not show on what
// they are drawn on: the chart's back on the screen, the white of paper, of the legend and of the
// channel list. The colours are the layout's own, so a layout file keeps them.
void TChartDisplayOnChart::ColourChannels(TChart* chart) {
  const TColor backs[] = {chart->GetBackColor(), clWhite};
  auto shows = [&](TColor c) {
    return std::all_of(std::begin(backs), std::end(backs), [c](TColor back) { return ShowsOn(c, back); });
  };
  std::vector<TColor> taken;
  int next = 0;
  const int palette = chart->ChartPalette.empty() ? int(ColorPalette.size()) : int(chart->ChartPalette.size());
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TColor colour = chart->GetDefaultColor(next);
    for (int tried = 0; tried < palette; ++tried, ++next) {
      colour = chart->GetDefaultColor(next);
      if (shows(colour) && std::find(taken.begin(), taken.end(), colour) == taken.end()) break;
    }
    ++next;
    taken.push_back(colour);
    chart->Series(i)->SetSeriesColor(colour);
  }
}

void TChartDisplayOnChart::AddFastLineSeries(TChart* chart, int count, bool dateTimeX) {
  for (int i = 0; i < count; ++i) {
    auto* series = new TFastLineSeries(chart);
    series->SetName("Series" + std::to_string(chart->SeriesCount() + 1));
    // Until a layout names them, the legend, the channel list and the exports name channels.
    series->SetTitleUtf8("Канал " + std::to_string(chart->SeriesCount() + 1));
    series->XValues()->SetDateTime(dateTimeX);
    chart->AddSeries(series);
  }
  ColourChannels(chart);
}

void TChartDisplayOnChart::RepaintChart() {
  FChart->Invalidate();
}

void TChartDisplayOnChart::SetChartTitle(const QString& text) {
  FChart->Title()->SetCaption(text);
}
