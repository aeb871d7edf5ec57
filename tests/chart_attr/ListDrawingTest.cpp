// The owner-drawn style lists of the pen and brush dialogs: each item painted
// by the list's delegate onto a small image.
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QListWidget>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "KivBrushDialog.h"
#include "KivPenDialog.h"

namespace {

constexpr int kItemWidth = 120, kItemHeight = 16;

QImage PaintItem(QListWidget* list, int row, bool selected = false) {
  QImage img(kItemWidth, kItemHeight, QImage::Format_RGB32);
  img.fill(Qt::gray);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, kItemWidth, kItemHeight);
  option.palette = list->palette();
  option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
  QPainter painter(&img);
  list->itemDelegate()->paint(&painter, option, list->model()->index(row, 0));
  return img;
}

int CountColor(const QImage& img, int y, int x0, int x1, const QColor& color) {
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += img.pixelColor(x, y) == color;
  return n;
}

TEST(ListDrawing, PenStylesShowASampleInThePenColour) {
  TChartPen pen;
  pen.SetColor(clRed);
  TPenDialog d;
  d.ThePen = &pen;
  d.FormShow();
  // Solid: one unbroken red line from 2 to 30 pixels in, 8 below the top.
  const QImage solid = PaintItem(d.LBStyle, int(psSolid));
  EXPECT_EQ(CountColor(solid, 8, 3, 29, Qt::red), 27);
  EXPECT_EQ(CountColor(solid, 4, 3, 29, Qt::red), 0);
  // Dashed: the same line with gaps.
  const int dashed = CountColor(PaintItem(d.LBStyle, int(psDash)), 8, 3, 29, Qt::red);
  EXPECT_GT(dashed, 5);
  EXPECT_LT(dashed, 27);
  // Small dots: every other pixel or sparser.
  const int dots = CountColor(PaintItem(d.LBStyle, d.SmallDotsIndex()), 8, 3, 29, Qt::red);
  EXPECT_GE(dots, 5);
  EXPECT_LE(dots, 14);
}

TEST(ListDrawing, PenSampleDoesNotVanishOnItsBackground) {
  TChartPen pen;
  TPenDialog d;
  d.ThePen = &pen;
  d.FormShow();
  const QColor base = d.LBStyle->palette().color(QPalette::Base);
  pen.SetColor(QColorToColor(base));
  const QImage img = PaintItem(d.LBStyle, int(psSolid));
  const QColor expected = base == Qt::white ? QColor(Qt::black) : QColor(Qt::white);
  EXPECT_EQ(CountColor(img, 8, 3, 29, expected), 27);
}

TEST(ListDrawing, SelectedPenStyleNameIsReadable) {
  TChartPen pen;
  TPenDialog d;
  d.ThePen = &pen;
  d.FormShow();
  // The name must look as plain highlighted text does: nothing the sample line's drawing
  // left on the painter (an opaque background) may show behind it.
  const QImage item = PaintItem(d.LBStyle, int(psDash), true);
  QImage expected(kItemWidth, kItemHeight, QImage::Format_RGB32);
  {
    const QPalette palette = d.LBStyle->palette();
    expected.fill(palette.color(QPalette::Highlight));
    QPainter painter(&expected);
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(QRect(34, 2, kItemWidth - 34, kItemHeight - 2), Qt::AlignLeft | Qt::AlignTop,
                     d.LBStyle->item(int(psDash))->text());
  }
  EXPECT_EQ(item.copy(34, 0, kItemWidth - 34, kItemHeight), expected.copy(34, 0, kItemWidth - 34, kItemHeight));
}

TEST(ListDrawing, BrushItemsShowTheirSampleExceptNone) {
  TChartBrush brush;
  TBrushDialog d;
  d.TheBrush = &brush;
  d.FormShow();
  const QColor base = d.LStyle->palette().color(QPalette::Base);
  auto sample = [&](int row) { return PaintItem(d.LStyle, row).pixelColor(8, kItemHeight / 2); };
  EXPECT_EQ(sample(int(bsSolid)), QColor(Qt::black));
  EXPECT_EQ(sample(int(bsClear)), base);
  // The sample box is white behind a hatch.
  const QImage horizontal = PaintItem(d.LStyle, int(bsHorizontal));
  int white = 0, black = 0;
  for (int y = 2; y < kItemHeight - 2; ++y) {
    white += horizontal.pixelColor(8, y) == Qt::white;
    black += horizontal.pixelColor(8, y) == Qt::black;
  }
  EXPECT_GT(white, 0);
  EXPECT_GT(black, 0);
  // A texture shows its bitmap.
  EXPECT_NE(sample(21), base);
  EXPECT_NE(sample(21), QColor(Qt::black));
}

}  // namespace
