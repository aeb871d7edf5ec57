// A chart with line series for the editor window's tests, and the editor's stored options
// wiped before each test so that one test's placement does not reach the next.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <memory>

#include "KivChart.h"
#include "KivEditChar.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "MessageDialog.h"
#include "ModalDialog.h"
#include "RecordedChart.h"

struct TEditorChart : TRecordedChart {
  std::vector<TLineSeries*> Series;

  explicit TEditorChart(int seriesCount = 2)
      : TRecordedChart(400, 300, TRecordedChartLook{.Recording = false, .Legend = true, .View3D = true,
                                                    .Color = clDefault, .OnForm = false, .Name = "Chart1"}) {
    for (int s = 0; s < seriesCount; ++s) Add();
  }
  using TRecordedChart::Add;
  TLineSeries* Add() {
    auto* series = Add<TLineSeries>(("Series" + std::to_string(Series.size() + 1)).c_str());
    for (int i = 0; i < 10; ++i) series->AddXY(i, (i * 7 + int(Series.size())) % 11);
    Series.push_back(series);
    return series;
  }
};

// Whether the editor's options hold a value of that name.
inline bool EditorOptionStored(const QString& name) {
  QSettings settings(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
  settings.beginGroup(QStringLiteral("Editor"));
  return settings.contains(name);
}

// Clears the stored editor options and puts back the modal and message-box hooks.
struct EditorTest : ::testing::Test {
  ui::TModalHook SavedModal = ui::ModalHook;
  ui::TMessageBoxProc SavedBox;
  void SetUp() override {
    {
      QSettings settings(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
      settings.beginGroup(QStringLiteral("Editor"));
      settings.remove(QString());
      settings.sync();
    }
    // Without the tree unless a test asks for it.
    KivSaveBoolOption("TreeMode", false);
    SavedBox = ui::SetMessageBoxProc({});
    ui::SetMessageBoxProc(SavedBox);
  }
  void TearDown() override {
    ui::ModalHook = SavedModal;
    ui::SetMessageBoxProc(SavedBox);
  }
  // Message boxes answer Yes.
  static void AnswerYes() {
    ui::SetMessageBoxProc([](const ui::TMessageBox&) { return int(ui::mrYes); });
  }
};
