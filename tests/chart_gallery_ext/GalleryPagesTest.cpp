// The gallery pages of the series library's types drawn as a person sees them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTabBar>
#include <vector>

#include "KivGallery.h"
#include "KivGalleryPanel.h"
#include "KivOrgSeries.h"
#include "KivPoin3.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "KivSeriesUnits.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "TestPaths.h"

namespace {

// The cell drawn with its series switched off; the axes keep the ranges and labels the series gave
// them.
template <typename Grab>
QImage WithoutSeries(TGalleryChart* cell, Grab grab) {
  std::vector<bool> automatic;
  for (int i = 0; i < cell->AxisCount(); ++i) {
    TChartAxis* axis = cell->AxisAt(i);
    automatic.push_back(axis->Automatic());
    axis->SetMinMax(axis->Minimum(), axis->Maximum());
  }
  for (int i = 0; i < cell->SeriesCount(); ++i) cell->Series(i)->SetActive(false);
  QApplication::processEvents();
  const QImage image = grab();
  for (int i = 0; i < cell->SeriesCount(); ++i) cell->Series(i)->SetActive(true);
  for (int i = 0; i < cell->AxisCount(); ++i) cell->AxisAt(i)->SetAutomatic(automatic[i]);
  QApplication::processEvents();
  return image;
}

// The smallest rectangle holding every pixel in which two pictures differ.
QRect Differing(const QImage& a, const QImage& b) {
  QRect box;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

// Every cell's sample fills a good part of its cell and is not cut at its edge. The pages are
// saved as pictures next to the test's build folder for a person to look at.
TEST(GalleryPages, SamplesFillTheirCellsAndStayInside) {
  KivSaveBoolOption("RememberGallerySize", false);
  const sysutils::ScopeGuard remember([] { KivSaveBoolOption("RememberGallerySize", true); });
  TKivGallery gallery;
  gallery.show();
  QApplication::processEvents();
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR "/tests/chart_gallery_ext");
  QDir().mkpath(dir);
  int pages = 0;
  // Samples are random: a few rounds of fresh samples.
  for (int round = 0; round < 5; ++round)
    for (const QString& page : {QStringLiteral("3D"), QStringLiteral("Extended")}) {
      int tab = -1;
      for (int i = 0; i < gallery.TabPages->count(); ++i)
        if (gallery.TabPages->tabText(i) == page) tab = i;
      ASSERT_GE(tab, 0) << page.toStdString();
      ++pages;
      gallery.TabPages->setCurrentIndex(tab);
      gallery.TabPagesChange();
      QApplication::processEvents();
      QWidget* window = gallery.GalleryWindow;
      const QImage whole = window->grab().toImage();
      if (round == 0) {
        EXPECT_TRUE(whole.save(dir + "/gallery-" + page + ".png"));
      }
      ASSERT_GT(gallery.ChartGalleryPanel1->Charts.Count(), 0) << page.toStdString();
      for (TGalleryChart* cell : gallery.ChartGalleryPanel1->Charts) {
        const std::string name = page.toStdString() + " " + cell->Title()->TextAsOneLine().toStdString();
        QWidget* host = cell->Host();
        const QImage shown = host->grab().toImage();
        const QImage empty = WithoutSeries(cell, [&] { return host->grab().toImage(); });
        const QRect drawn = Differing(shown, empty);
        const QRect box(QPoint(0, 0), shown.size());
        // A sample reaching the cell's bevel is cut at the cell's edge. (Dates on an axis turn to
        // numbers when the series is off, so the labels count as the sample's there.)
        bool dates = false;
        for (int i = 0; i < cell->AxisCount(); ++i)
          dates = dates || cell->AxisSeriesDateTime(cell->AxisAt(i));
        // The 3D bubbles' range ends at the first and last centres: those bubbles lie half
        // beyond the walls and may reach the cell's edge.
        const bool bubbles = cell->SeriesCount() > 0 && cell->Series(0)->Is<TBubble3DSeries>();
        // The organisation chart's boxes keep the size of their sample texts in a thumbnail too:
        // its tree is wider than a cell.
        const bool org = cell->SeriesCount() > 0 && dynamic_cast<TOrgSeries*>(cell->Series(0)) != nullptr;
        if (!dates && !bubbles && !org) {
          EXPECT_TRUE(box.adjusted(2, 2, -2, -2).contains(drawn))
              << name << " cut at its cell's edge: " << drawn.x() << "," << drawn.y() << " " << drawn.width()
              << "x" << drawn.height();
        }
        EXPECT_GE(drawn.width(), box.width() / 2) << name << " " << drawn.width() << " of " << box.width();
      }
    }
  EXPECT_EQ(pages, 10);
}

}  // namespace
