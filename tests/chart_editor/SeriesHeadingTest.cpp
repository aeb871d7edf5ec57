// The series tab's heading and series combo, the series list's change-type command over several series, and the
// General tab's font entries inside the editor window in Russian.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "EditorChart.h"
#include "KivBar.h"
#include "KivConst.h"
#include "KivEdiGene.h"
#include "KivEdiSeri.h"
#include "KivGallery.h"
#include "KivGalleryPanel.h"
#include "KivLisB.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"
#include "ScopeGuard.h"

namespace {

QImage HeadingPicture(QWidget* w) { return w->grab().toImage(); }

// A gallery name with an ampersand reads with one ampersand in the heading.
TEST_F(EditorTest, SeriesHeadingShowsOneAmpersand) {
  static TKivTextTable table = KivEnglishTexts();
  table[KivMsgIndex::KivMsg_GalleryLine] = "Fish & Line";
  const TKivTextTable* old = KivSetTextTable(&table);
  const auto restore = sysutils::ScopeGuard([old] { KivSetTextTable(old); });
  TEditorChart c(1);
  TFormKivSeries form(nullptr);
  form.CBSeries->addItem("Series1", QVariant::fromValue(static_cast<void*>(c.Series[0])));
  form.resize(520, 380);
  form.show();
  form.CBSeries->setCurrentIndex(0);
  form.CBSeriesChange();
  QLabel* heading = form.LabelSeriesClass;
  ASSERT_EQ(heading->text(), "Fish && Line: Series1");
  // The same text as a label draws it without any ampersand handling, beside the heading.
  auto drawn = [heading](const char* text) {
    QLabel label(QString::fromUtf8(text), heading->parentWidget());
    label.setGeometry(heading->geometry());
    label.setAlignment(heading->alignment());
    return HeadingPicture(&label);
  };
  const QImage shown = HeadingPicture(heading);
  EXPECT_EQ(shown, drawn("Fish & Line: Series1"));
  EXPECT_NE(shown, drawn("Fish && Line: Series1"));
}

// The heading shows the series type's icon, and another type's for a series of another type.
TEST_F(EditorTest, SeriesHeadingShowsTheTypeIcon) {
  TEditorChart c(1);
  auto* bar = c.Add<TBarSeries>("Bar1");
  TFormKivSeries form(nullptr);
  form.CBSeries->addItem("Series1", QVariant::fromValue(static_cast<void*>(c.Series[0])));
  form.CBSeries->addItem("Bar1", QVariant::fromValue(static_cast<void*>(bar)));
  form.resize(520, 380);
  form.show();
  auto shownIcon = [&form](int item) {
    form.CBSeries->setCurrentIndex(item);
    form.CBSeriesChange();
    EXPECT_FALSE(form.ImageSeries->isHidden());
    return form.ImageSeries->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  };
  const QImage lineIcon = shownIcon(0), barIcon = shownIcon(1);
  for (const QImage* icon : {&lineIcon, &barIcon}) {
    ASSERT_FALSE(icon->isNull());
    EXPECT_LE(icon->width(), form.ImageSeries->width());
    EXPECT_LE(icon->height(), form.ImageSeries->height());
    int visible = 0;
    for (int y = 0; y < icon->height(); ++y)
      for (int x = 0; x < icon->width(); ++x) visible += qAlpha(icon->pixel(x, y)) > 64;
    EXPECT_GE(visible, 12);
  }
  EXPECT_NE(lineIcon, barIcon);
}

// The series tab's combo names the series whatever the list shows (titles here), in the list's
// order, on the list's series.
TEST_F(EditorTest, SeriesComboListsTheSeriesByName) {
  TEditorChart c(2);
  c.Series[0]->SetTitle("Temperature");
  c.Series[1]->SetTitle("Pressure");
  TChartEditForm f;
  f.RememberPosition = f.RememberSize = false;
  f.SetChart(c.Chart);
  f.FormShow();
  ASSERT_EQ(f.LBSeries->item(1)->text(), "Pressure");
  f.LBSeries->setCurrentRow(1);
  f.ShowMainTab(f.TabSeries);
  ASSERT_NE(f.SeriesPage, nullptr);
  QComboBox* combo = f.SeriesPage->CBSeries;
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "Series1");
  EXPECT_EQ(combo->itemText(1), "Series2");
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(combo->itemData(1).value<void*>(), static_cast<void*>(c.Series[1]));
  EXPECT_EQ(f.SeriesPage->CurrentSeries(), c.Series[1]);
}

// The cell of the plain type of class in the gallery's pages, or none.
TGalleryChart* PlainGalleryCell(TKivGallery* gallery, const TClassInfo* seriesClass) {
  for (int page = 0; page < gallery->TabPages->count(); ++page) {
    gallery->TabPages->setCurrentIndex(page);
    for (TGalleryChart* cell : gallery->ChartGalleryPanel1->Charts) {
      TChartSeries* s = cell->SeriesCount() > 0 ? cell->Series(0) : nullptr;
      if (s && s->ClassType() == seriesClass && !s->FunctionType() && cell->Tag == 0 && cell->Enabled()) return cell;
    }
  }
  return nullptr;
}

// Change type with Line1 and Bar1 selected: the type chosen for the first goes to both, the
// first's own type included; a cancelled gallery changes neither.
TEST_F(EditorTest, ChangeTypeOfSeveralSeries) {
  ASSERT_TRUE(KivChangeGalleryProc);
  struct Case {
    const char* Name;
    const TClassInfo* Chosen;  // none: cancel
    const TClassInfo* First;
    const TClassInfo* Second;
  };
  const Case cases[] = {
      {"own type of the first", TLineSeries::StaticClass(), TLineSeries::StaticClass(), TLineSeries::StaticClass()},
      {"type of the second", TBarSeries::StaticClass(), TBarSeries::StaticClass(), TBarSeries::StaticClass()},
      {"cancelled", nullptr, TLineSeries::StaticClass(), TBarSeries::StaticClass()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TEditorChart c(1);
    c.Add<TBarSeries>("Bar1")->FillSampleValues(4);
    TChartListBox list;
    list.SetChart(c.Chart);
    list.clearSelection();
    for (int i = 0; i < c.Chart->SeriesCount(); ++i) list.SetSelectedSeries(c.Chart->Series(i));
    ASSERT_EQ(list.selectedItems().size(), 2);
    int galleries = 0;
    ui::ModalHook = [&](QDialog* d) {
      ++galleries;
      auto* gallery = dynamic_cast<TKivGallery*>(d);
      TGalleryChart* cell = gallery && k.Chosen ? PlainGalleryCell(gallery, k.Chosen) : nullptr;
      if (!cell) return int(QDialog::Rejected);
      gallery->ChartGalleryPanel1->SelectChart(cell);
      return int(QDialog::Accepted);
    };
    list.ChangeTypeSeries();
    EXPECT_EQ(galleries, 1);
    ASSERT_EQ(c.Chart->SeriesCount(), 2);
    EXPECT_EQ(c.Chart->Series(0)->ClassType(), k.First);
    EXPECT_EQ(c.Chart->Series(1)->ClassType(), k.Second);
  }
}

// The font entries are the chart's parts by fixed names, also when the window speaks Russian.
TEST_F(EditorTest, FontEntriesStayFixedInRussian) {
  KivSetRussian();
  const auto english = sysutils::ScopeGuard([] { KivSetEnglish(); });
  TEditorChart c(1);
  TChartEditForm f;
  f.SetChart(c.Chart);
  KivTranslateControl(&f);
  f.FormShow();
  f.show();
  f.ShowSubTab(f.TabGeneral);
  auto* page = dynamic_cast<TFormKivGeneral*>(f.PageOf(f.TabGeneral));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PageControl1->tabText(0), "Масштаб");
  EXPECT_EQ(page->PageControl1->tabText(3), "Fonts");  // not in the Russian list
  ASSERT_GT(page->LBFonts->count(), 0);
  ASSERT_NE(page->LBFonts->currentItem(), nullptr);
  EXPECT_EQ(page->LBFonts->item(0)->text(), "Legend");
  EXPECT_EQ(page->LBFonts->currentItem()->text(), "Title");
  f.hide();
}

}  // namespace
