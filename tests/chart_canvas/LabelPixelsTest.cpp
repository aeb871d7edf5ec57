// Pixels: label texts, which the canvas copies from the pixels it kept of them where all they
// cover is one value, come out exactly as through the painter alone: on several backgrounds,
// in several colours and fonts, the same text again in another colour or on another
// background, and where no copy may be made (a label across two backgrounds, one cut by the
// clip, one over a line). Both pictures are drawn in the same run, so fonts do not enter.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "CanvasTestUtil.h"

namespace {

struct TLabel {
  int x, y;
  const char* text;
  TColor colour;
  int align = TA_LEFT;
  int height = -11;  // pixels
  TFontStyles style = 0;
};

// The labels, on a white, a navy and a yellow part, a line and a clipped part.
void Scene(TKivCanvas3D& c) {
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clWhite);
  c.FillRect(TRect{0, 0, 160, 120});
  c.Brush()->SetColor(clNavy);
  c.FillRect(TRect{160, 0, 320, 120});
  c.Brush()->SetColor(clYellow);
  c.FillRect(TRect{0, 120, 320, 170});
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(clRed);
  c.DoHorizLine(0, 320, 150);
  c.SetBackMode(cbmTransparent);
  const TLabel labels[] = {
      {10, 10, "00:15", clBlack},
      {10, 30, "00:15", clRed},  // the same text in another colour
      {170, 10, "00:15", clWhite},  // and on another background
      {10, 50, "-240 Wg", clBlack, TA_LEFT, -17, FontStyleBit(fsBold)},
      {150, 30, "across 1234", clBlack},  // over the white and the navy part
      {300, 60, "right", clYellow, TA_RIGHT},
      {240, 80, "centre", clWhite, TA_CENTER, -13, FontStyleBit(fsItalic)},
      {20, 125, "on yellow", clBlue},
      {20, 143, "over the line", clBlack},
      {30, 98, "cut by the clip", clBlack},
  };
  for (const TLabel& l : labels) {
    const bool clip = std::string(l.text) == "cut by the clip";
    if (clip) c.ClipRectangle(TRect{0, 0, 70, 104});
    c.Font()->SetName(kTestFont);
    c.Font()->SetHeight(l.height);
    c.Font()->SetStyle(l.style);
    c.Font()->SetColor(l.colour);
    c.SetTextAlign(l.align);
    c.TextOut(l.x, l.y, l.text);
    if (clip) c.UnClipRectangle();
  }
  c.SetTextAlign(TA_LEFT);
}

QImage Draw(TKivCanvas3D& canvas, QImage::Format format) {
  QImage image(320, 170, format);
  image.fill(Qt::white);
  TCanvas device(&image);
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, 320, 170});
  canvas.ResetState();
  Scene(canvas);
  canvas.EndPaint();
  return image;
}

TEST(LabelPixels, KeptLabelsMatchThePainter) {
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    SCOPED_TRACE(format == QImage::Format_RGB32 ? "RGB32" : "ARGB32 premultiplied");
    TPainterOnlyCanvas painterOnly;
    const QImage painter = Draw(painterOnly, format);
    TKivCanvas3D canvas;
    // A label is kept the second time it comes and copied from then on: drawn three times,
    // every label that can be is a copy the third time.
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE("drawing " + std::to_string(pass + 1));
      const QImage fast = Draw(canvas, format);
      const PixelDifference d = ComparePixels(fast, painter, fast.width(), fast.height());
      EXPECT_EQ(d.Count, 0) << "at (x,y) canvas/painter:" << d.Where.toStdString();
    }
    // The labels are there: smoothed pixels around the black text on white, the cut label
    // stops at the clip.
    int grey = 0;
    for (int y = 10; y < 25; ++y)
      for (int x = 10; x < 50; ++x) grey += qGray(painter.pixel(x, y)) > 40 && qGray(painter.pixel(x, y)) < 215;
    EXPECT_GT(grey, 5);
    int pastClip = 0;
    for (int y = 98; y < 115; ++y)
      for (int x = 70; x < 160; ++x) pastClip += painter.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(pastClip, 0);
  }
}

// A label near a line: a line through the glyphs, along their edge or a few pixels off it, over,
// under, before and after them (inside the margin kept around a label's glyphs or past it). The
// label comes out as through the painter, drawn three times, so copied the third.
TEST(LabelPixels, LabelsNearALine) {
  struct TNear {
    bool vertical;
    int offset;  // from the label's origin: rows down, or columns to the right
  };
  const TNear lines[] = {{false, -3}, {false, -1}, {false, 0},  {false, 2},  {false, 5},  {false, 9},
                         {false, 10}, {false, 11}, {false, 12}, {false, 13}, {false, 14}, {false, 16},
                         {true, -4},  {true, -2},  {true, -1},  {true, 0},   {true, 15},  {true, 28},
                         {true, 29},  {true, 30},  {true, 31},  {true, 32},  {true, 34},  {true, 37}};
  const int n = int(std::size(lines)), w = 6 * 50, h = (n + 5) / 6 * 34;
  auto scene = [&](TKivCanvas3D& c, QImage::Format format) {
    QImage image(w, h, format);
    image.fill(Qt::white);
    TCanvas device(&image);
    c.SetUseBuffer(false);
    c.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, w, h});
    c.ResetState();
    c.Pen()->SetStyle(psClear);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clWhite);
    c.FillRect(TRect{0, 0, w, h});
    for (int i = 0; i < n; ++i) {
      const int x = 10 + 50 * (i % 6), y = 10 + 34 * (i / 6);
      c.Pen()->SetStyle(psSolid);
      c.Pen()->SetColor(clRed);
      if (lines[i].vertical)
        c.DoVertLine(x + lines[i].offset, y - 8, y + 22);
      else
        c.DoHorizLine(x - 8, x + 40, y + lines[i].offset);
      c.SetBackMode(cbmTransparent);
      c.Font()->SetName(kTestFont);
      c.Font()->SetHeight(-11);
      c.Font()->SetColor(clBlack);
      c.TextOut(x, y, "00:15");
    }
    c.EndPaint();
    return image;
  };
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    SCOPED_TRACE(format == QImage::Format_RGB32 ? "RGB32" : "ARGB32 premultiplied");
    TPainterOnlyCanvas painterOnly;
    const QImage painter = scene(painterOnly, format);
    TKivCanvas3D canvas;
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE("drawing " + std::to_string(pass + 1));
      const QImage fast = scene(canvas, format);
      const PixelDifference d = ComparePixels(fast, painter, w, h);
      EXPECT_EQ(d.Count, 0) << "at (x,y) canvas/painter:" << d.Where.toStdString();
    }
    // Every label is there: dark pixels in each cell.
    for (int i = 0; i < n; ++i) {
      int dark = 0;
      for (int y = 10 + 34 * (i / 6); y < 24 + 34 * (i / 6); ++y)
        for (int x = 10 + 50 * (i % 6); x < 45 + 50 * (i % 6); ++x) dark += qGray(painter.pixel(x, y)) < 60;
      EXPECT_GT(dark, 10) << "label " << i;
    }
  }
}

// More texts than are kept: the canvas starts over and still draws what the painter draws,
// for texts it forgot as well as new ones, each label drawn twice (kept the second time).
TEST(LabelPixels, ManyTextsStartOver) {
  QImage fastImage(90, 24, QImage::Format_RGB32), painterImage(90, 24, QImage::Format_RGB32);
  TCanvas fastDevice(&fastImage), painterDevice(&painterImage);
  TKivCanvas3D fast;
  TPainterOnlyCanvas painter;
  for (auto [canvas, device] : {std::pair<TKivCanvas3D*, TCanvas*>{&fast, &fastDevice}, {&painter, &painterDevice}}) {
    canvas->SetUseBuffer(false);
    canvas->InitWindow(device, nullptr, clWhite, false, TRect{0, 0, 90, 24});
    canvas->ResetState();
  }
  auto label = [](TKivCanvas3D& c, const QString& text) {
    c.Pen()->SetStyle(psClear);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clWhite);
    c.FillRect(TRect{0, 0, 90, 24});
    c.SetBackMode(cbmTransparent);
    c.Font()->SetName(kTestFont);
    c.Font()->SetHeight(-11);
    c.Font()->SetColor(clBlack);
    c.TextOut(2, 4, text);
    c.EndPaint();
  };
  int differing = 0, inked = 0, labels = 0;
  QString first;
  // 2100 texts, then every seventh of them again.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 2100; i += round == 0 ? 1 : 7) {
      const QString text = QString::number(i * 37 + 5);
      for (int twice = 0; twice < 2; ++twice) {
        label(fast, text);
        label(painter, text);
        const PixelDifference d = ComparePixels(fastImage, painterImage, 90, 24);
        if (d.Count != 0 && differing++ == 0) first = text + ":" + d.Where;
      }
      bool ink = false;
      for (int y = 0; y < 24 && !ink; ++y)
        for (int x = 0; x < 90 && !ink; ++x) ink = qGray(painterImage.pixel(x, y)) < 128;
      labels += 1;
      inked += ink;
    }
  EXPECT_EQ(differing, 0) << first.toStdString();
  EXPECT_EQ(inked, labels);
}

}  // namespace
