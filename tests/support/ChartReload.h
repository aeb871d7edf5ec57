// Charts read back the way a chart file travels: saved to a stream and loaded again.
#pragma once

#include <QStringList>
#include <memory>
#include <string>

#include "KivStore.h"
#include "Streams.h"

// The chart that chart text read from a stream makes (empty when none was made).
inline std::unique_ptr<TCustomAxisPanel> ChartFromText(const std::string& text) {
  TStringStream in(text);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, in);
  return std::unique_ptr<TCustomAxisPanel>(loaded);
}

// The new chart that saving `chart` and loading the stream makes (empty when none was made).
inline std::unique_ptr<TCustomAxisPanel> ReloadedChart(TCustomAxisPanel* chart, bool includeData = true,
                                                       bool textForm = false) {
  TMemoryStream stream;
  SaveChartToStream(chart, stream, includeData, textForm);
  stream.SetPosition(0);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, stream);
  return std::unique_ptr<TCustomAxisPanel>(loaded);
}

// Saves `from` and loads the stream into the chart `into`.
inline void ReloadChartInto(TCustomAxisPanel* from, TCustomAxisPanel* into, bool includeData = true,
                            bool textForm = false) {
  TMemoryStream stream;
  SaveChartToStream(from, stream, includeData, textForm);
  stream.SetPosition(0);
  LoadChartFromStream(into, stream);
}

// Loads chart text into `into` and answers no to every question the load asks (a property it does
// not know, say): the questions asked, none for a text the chart reads whole.
inline QStringList LoadTextAskingNothing(TCustomAxisPanel* into, const std::string& text) {
  TStringStream in(text);
  QStringList questions;
  LoadChartFromStreamCheck(into, in, [&](const QString& message) {
    questions << message;
    return false;
  });
  return questions;
}
