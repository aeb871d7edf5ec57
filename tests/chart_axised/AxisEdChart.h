// A chart with one line series for the axis and general pages, its X values plain numbers or
// date-times over a given span; modal dialogs and message boxes answered by the test.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "KivChart.h"
#include "KivSeries.h"
#include "MessageDialog.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "Kivtranslate.h"
#include "RecordedChart.h"

struct TAxisEdChart : TRecordedChart {
  TLineSeries* Series = nullptr;

  // points values; with spanDays > 0 the X values are date-times from 1 January 2020 over
  // that many days.
  explicit TAxisEdChart(int points = 20, double spanDays = 0)
      : TRecordedChart(400, 300, TRecordedChartLook{.Recording = false, .Legend = true, .View3D = true,
                                                    .Color = clDefault, .OnForm = false, .Name = "Chart1"}) {
    Series = Add<TLineSeries>("Series1");
    const double start = 43831;  // 2020-01-01
    for (int i = 0; i < points; ++i) {
      const double x = spanDays > 0 ? start + spanDays * i / (points - 1) : i;
      Series->AddXY(x, 1 + (i * 37) % 101);
    }
    if (spanDays > 0) Series->XValues()->SetDateTime(true);
    Paint();
  }
  void Paint() { std::unique_ptr<TBitmap> b(Chart->KivCreateBitmap()); }
};

// Answers every modal dialog with answer(dialog) while it lives, and counts them.
class TModalAnswer {
 public:
  explicit TModalAnswer(std::function<int(QDialog*)> answer)
      : FGuard(sysutils::ScopedAssign(ui::ModalHook, ui::TModalHook([this, answer](QDialog* d) {
          ++Count;
          return answer(d);
        }))) {}
  int Count = 0;

 private:
  decltype(sysutils::ScopedAssign(ui::ModalHook, ui::TModalHook())) FGuard;
};

// Records message boxes instead of showing them.
class TMessageRecorder {
 public:
  TMessageRecorder() {
    FOld = ui::SetMessageBoxProc([this](const ui::TMessageBox& box) {
      Texts.push_back(box.Text);
      Types.push_back(box.Type);
      return int(ui::mrOk);
    });
  }
  ~TMessageRecorder() { ui::SetMessageBoxProc(FOld); }
  std::vector<std::string> Texts;
  std::vector<ui::TMsgDlgType> Types;

 private:
  ui::TMessageBoxProc FOld;
};

// Every text of the form that the Russian list knows is shown in Russian.
// Widgets in skip are left out.
inline void ExpectNoEnglishLeft(QWidget* form, int fewestTexts, std::initializer_list<const QWidget*> skip = {}) {
  QStringList texts;
  for (auto* l : form->findChildren<QLabel*>()) texts << l->text();
  for (auto* b : form->findChildren<QAbstractButton*>()) texts << b->text();
  for (auto* g : form->findChildren<QGroupBox*>()) texts << g->title();
  for (auto* t : form->findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
  for (auto* c : form->findChildren<QComboBox*>())
    if (!c->isEditable() && std::find(skip.begin(), skip.end(), c) == skip.end())
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
  int checked = 0;
  for (const QString& text : texts) {
    QString s = text;
    QString hotKeys;
    if (s.trimmed().isEmpty()) continue;
    ++checked;
    const bool known = KivCanTranslate(s, hotKeys);
    EXPECT_FALSE(known && s != text.trimmed()) << "left in English: " << text.toStdString();
  }
  EXPECT_GE(checked, fewestTexts);
}

