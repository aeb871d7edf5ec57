// The series tab in Russian: no text that the Russian list translates is left in English on
// any tab of any series type; and the tab as a user sees it, drawn offscreen (written as
// pictures into $SERIESED_SHOTS when that is set).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QTabWidget>

#include "KivFunci.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"
#include "SeriesEdTestUtil.h"
#include "ShownTexts.h"

namespace {

// Lists of data rather than words of the page: series, cursors, palettes, gradient presets.
bool ShowsData(const QWidget* w) {
  static const QStringList names = {"CBSeries", "CBSources", "CBCursor", "CBPalette", "LBGallery"};
  return names.contains(w->objectName());
}

int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  return colours.size();
}

// An English text the Russian list would have translated to something else.
bool Untranslated(const QString& text) {
  QString probe = text, hotKeys;
  if (!KivCanTranslate(probe, hotKeys)) return false;
  QString shown = text;
  shown.remove('&');
  probe.remove('&');
  // Words the same in both ("OK" = "Ok", "3D").
  return probe.trimmed().compare(shown.trimmed(), Qt::CaseInsensitive) != 0;
}

struct SeriesTexts : ::testing::Test, SeriesChart {
  void TearDown() override { KivSetEnglish(); }
  std::unique_ptr<TFormKivSeries> OpenTranslated(TChartSeries* series) {
    auto form = std::make_unique<TFormKivSeries>();
    KivTranslateControl(form.get());
    for (int i = 0; i < chart->SeriesCount(); ++i)
      form->CBSeries->addItem(SeriesTitleOrName(chart->Series(i)),
                              QVariant::fromValue(static_cast<void*>(chart->Series(i))));
    form->resize(560, 400);
    form->show();
    Select(form.get(), series);
    return form;
  }
};

TEST_F(SeriesTexts, RussianLeavesNoTranslatableEnglishOnAnyTab) {
  KivSetRussian();
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* series = chart->Series(i);
    SCOPED_TRACE(series->Name());
    auto form = OpenTranslated(series);
    VisitTabs(form.get());
    int checked = 0;
    for (const auto& [widget, text] : ShownTexts(form.get(), ShowsData)) {
      EXPECT_FALSE(Untranslated(text)) << widget->objectName().toStdString() << ": " << text.toStdString();
      ++checked;
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(form->PageSeries->tabText(form->PageSeries->indexOf(form->TabMarks)), "Метки");
  }
}

TEST_F(SeriesTexts, PicturesOfTheTabOnALineAndABarSeries) {
  const QString folder = qEnvironmentVariable("SERIESED_SHOTS");
  // Points the user typed: the Data Source page shows the grid.
  area->Clear();
  for (double y : {4.0, 7.5, 6.0}) area->Add(y);
  area->SetManualData(true);
  // An average of the line: the Data Source page shows the function page.
  CreateNewKivFunction(point, TAverageKivFunction::StaticClass());
  point->SetDataSource(line);
  for (bool russian : {false, true}) {
    if (russian) KivSetRussian();
    for (TChartSeries* series : {static_cast<TChartSeries*>(line), static_cast<TChartSeries*>(bar),
                                 static_cast<TChartSeries*>(area), static_cast<TChartSeries*>(point)}) {
      auto form = OpenTranslated(series);
      for (QWidget* page : {form->TheTabSheet, form->TabGeneral, form->TabMarks, form->TabDataSource}) {
        form->PageSeries->setCurrentWidget(page);
        const QImage picture = form->grab().toImage();
        ASSERT_EQ(picture.size(), form->size());
        // Something is drawn on the page beyond its background.
        const QImage area = picture.copy(form->PageSeries->geometry());
        EXPECT_GT(DistinctColours(area), 4) << page->objectName().toStdString();
        if (!folder.isEmpty())
          picture.save(QDir(folder).filePath(QStringLiteral("%1-%2-%3.png")
                                                 .arg(QString::fromStdString(series->Name()),
                                                      page->objectName(), russian ? "ru" : "en")));
      }
    }
  }
}

}  // namespace
