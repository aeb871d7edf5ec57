// Editor buttons, the flat combo, the colour dialog with its shared custom colours, and the
// 3D drawing panel.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QColorDialog>
#include <QImage>
#include <QRegularExpression>

#include "ComponentText.h"
#include "KivButtons.h"
#include "KivFormat.h"
#include "KivProcs.h"
#include "KivRecCanvas.h"
#include "ModalDialog.h"

namespace {

// Colour of the button's face at the centre of its sample area.
TColor SampleColor(TKivButton& button) {
  const TRect r = button.SymbolRectangle();
  const QImage image = button.grab().toImage();
  return QColorToColor(image.pixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

// Answers the colour dialog with a colour (accepted) or cancels it.
struct ColorAnswer {
  ui::TModalHook saved = ui::ModalHook;
  int calls = 0;
  ~ColorAnswer() { ui::ModalHook = saved; }
  void Choose(TColor color) {
    ui::ModalHook = [this, color](QDialog* dialog) {
      ++calls;
      static_cast<QColorDialog*>(dialog)->setCurrentColor(ColorToQColor(color));
      return int(QDialog::Accepted);
    };
  }
  void Cancel(TColor color) {
    ui::ModalHook = [this, color](QDialog* dialog) {
      ++calls;
      static_cast<QColorDialog*>(dialog)->setCurrentColor(ColorToQColor(color));
      return int(QDialog::Rejected);
    };
  }
};

TEST(KivButton, SymbolRectangleSitsAtTheRightEnd) {
  struct Case {
    int w, h;
    TRect expected;
  };
  for (const Case& c :
       {Case{75, 25, {56, 7, 69, 19}}, Case{100, 40, {81, 10, 94, 30}}, Case{30, 3, {11, 3, 24, 3}}}) {
    TKivButton button;
    button.resize(c.w, c.h);
    EXPECT_EQ(button.SymbolRectangle(), c.expected) << c.w << "x" << c.h;
  }
  TKivButton button;
  EXPECT_EQ(button.width(), 75);
  EXPECT_EQ(button.height(), 25);
}

TEST(ButtonColor, ShowsTheLinkedColourAndFollowsItsChanges) {
  TChartPen pen;
  pen.SetColor(clRed);
  TButtonColor button;
  button.LinkProperty(&pen, "Color");
  EXPECT_EQ(button.GetSymbolColor(), clRed);
  EXPECT_EQ(SampleColor(button), clRed);

  pen.SetColor(clBlue);
  EXPECT_EQ(SampleColor(button), clBlue);

  // A system colour is shown resolved.
  pen.SetColor(clBtnFace);
  EXPECT_EQ(button.GetSymbolColor(), ColorToRGB(clBtnFace));
}

TEST(ButtonColor, NoneDrawsNoSample) {
  TChartPen pen;
  pen.SetColor(clNone);
  TButtonColor button;
  button.LinkProperty(&pen, "Color");
  TKivRecordingCanvas canvas;
  button.DrawSymbol(&canvas);
  EXPECT_EQ(canvas.Count("Rectangle"), 0);

  pen.SetColor(clLime);
  button.DrawSymbol(&canvas);
  ASSERT_EQ(canvas.Log.size(), 1);
  EXPECT_TRUE(canvas.Log[0].startsWith("Rectangle(")) << canvas.Log[0].toStdString();
}

TEST(ButtonColor, ColourSourcesInOrder) {
  TButtonColor button;
  button.SetSymbolColor(clYellow);  // nothing linked: the own colour
  EXPECT_EQ(button.GetSymbolColor(), clYellow);
  EXPECT_EQ(SampleColor(button), clYellow);

  TChartPen pen;
  pen.SetColor(clGreen);
  button.LinkProperty(&pen, "Color");
  button.SetSymbolColor(clMaroon);  // linked: the property is written
  EXPECT_EQ(pen.Color(), clMaroon);

  button.GetColorProc = [] { return TColor(clFuchsia); };
  EXPECT_EQ(button.GetSymbolColor(), clFuchsia);
  EXPECT_EQ(SampleColor(button), clFuchsia);

  // An unknown property name links the object only: the own colour answers.
  TButtonColor other;
  other.SetSymbolColor(clNavy);
  other.LinkProperty(&pen, "NoSuchProperty");
  EXPECT_EQ(other.GetSymbolColor(), clNavy);
}

TEST(ButtonColor, DisabledButtonDrawsWithoutOutline) {
  TButtonColor button;
  button.SetSymbolColor(clRed);
  button.setEnabled(false);
  TKivRecordingCanvas canvas;
  button.DrawSymbol(&canvas);
  EXPECT_EQ(canvas.Pen()->Style(), psClear);
  EXPECT_EQ(canvas.Brush()->Color(), clRed);
}

TEST(ButtonColor, ClickWritesTheChosenColourAndFiresOnlyOnChange) {
  TChartPen pen;
  pen.SetColor(clRed);
  TButtonColor button;
  button.LinkProperty(&pen, "Color");
  int clicks = 0;
  button.OnClick = [&](TKivButton* sender) {
    EXPECT_EQ(sender, &button);
    ++clicks;
  };
  ColorAnswer answer;

  answer.Cancel(clBlue);
  button.click();
  EXPECT_EQ(pen.Color(), clRed);
  EXPECT_EQ(clicks, 0);

  answer.Choose(clRed);  // confirmed but unchanged
  button.click();
  EXPECT_EQ(clicks, 0);

  answer.Choose(clBlue);
  button.click();
  EXPECT_EQ(pen.Color(), clBlue);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(SampleColor(button), clBlue);
  EXPECT_EQ(answer.calls, 3);
}

TEST(ColorDialog, EditColorAnswersTheGivenColourOnCancel) {
  ColorAnswer answer;
  answer.Cancel(clBlue);
  EXPECT_EQ(EditColor(nullptr, clRed), clRed);
  TColor c = clRed;
  EXPECT_FALSE(EditColorDialog(nullptr, c));
  EXPECT_EQ(c, clRed);
  answer.Choose(clTeal);
  EXPECT_TRUE(EditColorDialog(nullptr, c));
  EXPECT_EQ(c, clTeal);
}

TEST(ColorDialog, CustomColoursCarryOverToTheNextDialog) {
  ui::TModalHook saved = ui::ModalHook;
  const QColor custom(0x12, 0x34, 0x56);
  ui::ModalHook = [&](QDialog*) {
    QColorDialog::setCustomColor(3, custom);
    return int(QDialog::Accepted);
  };
  EditColor(nullptr, clRed);
  ASSERT_EQ(KivCustomEditColors.size(), 16);
  EXPECT_EQ(KivCustomEditColors[3], "COLORD=563412");  // 0x00BBGGRR

  // Another dialog anywhere in the program starts with it.
  QColor seen;
  ui::ModalHook = [&](QDialog*) {
    seen = QColorDialog::customColor(3);
    return int(QDialog::Rejected);
  };
  QColorDialog::setCustomColor(3, Qt::white);
  EditColor(nullptr, clRed);
  EXPECT_EQ(seen, custom);

  // They are kept by the program only: a new run (an empty list) starts without them, and
  // the editor options hold none.
  EXPECT_EQ(KivReadStringOption("CustomColors", "none"), "none");
  KivCustomEditColors.clear();
  QColorDialog::setCustomColor(3, custom);
  EditColor(nullptr, clRed);
  EXPECT_EQ(seen, QColor(Qt::white));
  EXPECT_TRUE(KivCustomEditColors.isEmpty()) << "a cancelled dialog leaves the list as it was";
  ui::ModalHook = saved;
}

TEST(ComboFlat, SelectionHelpers) {
  TComboFlat combo;
  EXPECT_EQ(combo.height(), 21);
  EXPECT_EQ(combo.CurrentItem(), QString());
  EXPECT_EQ(combo.SelectedObject(), nullptr);
  int a = 0, b = 0;
  EXPECT_EQ(combo.Add("plain"), 0);
  EXPECT_EQ(combo.AddObject("first", &a), 1);
  EXPECT_EQ(combo.AddObject("second", &b), 2);
  combo.setCurrentIndex(-1);
  EXPECT_EQ(combo.CurrentItem(), QString());
  EXPECT_EQ(combo.SelectedObject(), nullptr);
  combo.setCurrentIndex(2);
  EXPECT_EQ(combo.CurrentItem(), "second");
  EXPECT_EQ(combo.SelectedObject(), &b);
  combo.setCurrentIndex(0);
  EXPECT_EQ(combo.SelectedObject(), nullptr);

  combo.resize(80, 21);
  EXPECT_EQ(combo.GetDropWidth(), 80);
  EXPECT_FALSE(combo.IsDropWidthStored());
  combo.SetDropWidth(200);
  EXPECT_EQ(combo.GetDropWidth(), 200);
  EXPECT_TRUE(combo.IsDropWidthStored());
}

// Filling the list selects nothing and announces no change: the page decides what shows.
// A selection once made stays while more items come.
TEST(ComboFlat, FillingSelectsNothing) {
  TComboFlat combo;
  int changes = 0;
  QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
  int a = 0;
  combo.Add("first");
  combo.AddObject("second", &a);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.CurrentItem(), QString());
  EXPECT_EQ(combo.SelectedObject(), nullptr);
  EXPECT_EQ(changes, 0);
  combo.setCurrentIndex(1);
  EXPECT_EQ(combo.Add("third"), 2);
  EXPECT_EQ(combo.CurrentItem(), "second");
  EXPECT_EQ(combo.SelectedObject(), &a);
  EXPECT_EQ(changes, 1);
  combo.clear();
  combo.Add("again");
  EXPECT_EQ(combo.CurrentItem(), QString());
}

// The rows of the open list are ItemHeight high (13 unless set), however tall the style's rows.
TEST(ComboFlat, ListRowsAreItemHeightHigh) {
  TComboFlat combo;
  combo.Add("one");
  combo.Add("two");
  EXPECT_EQ(combo.ItemHeight(), 13);
  for (int row = 0; row < combo.count(); ++row) EXPECT_EQ(combo.view()->sizeHintForRow(row), 13) << row;
  combo.SetItemHeight(30);
  for (int row = 0; row < combo.count(); ++row) EXPECT_EQ(combo.view()->sizeHintForRow(row), 30) << row;
}

// ---------------------------------------------------------------- TDraw3D

struct Draw3DFixture : ::testing::Test {
  TDraw3D panel{nullptr};
  TKivRecordingCanvas* canvas = new TKivRecordingCanvas;
  Draw3DFixture() {
    panel.SetBounds(0, 0, 200, 150);
    panel.SetInternalCanvas(canvas);
  }
  QStringList DrawLog() {
    canvas->Log.clear();
    TBitmap target(200, 150);
    TCanvas device(&target.Image());
    panel.Draw(&device, TRect{0, 0, 200, 150});
    return canvas->Log;
  }
};

TEST_F(Draw3DFixture, OnPaintDrawsThroughTheProjectedCanvasAfterTheBackground) {
  const QStringList background = DrawLog();
  ASSERT_FALSE(background.isEmpty());

  int paints = 0, afterDraws = 0;
  TRect painted;
  panel.AutoInvalidate = true;
  panel.OnPaint = [&](TComponent* sender, const TRect& rect) {
    ++paints;
    EXPECT_EQ(sender, &panel);
    EXPECT_FALSE(panel.AutoInvalidate);
    EXPECT_EQ(panel.Depth3D, 100);
    painted = rect;
    canvas->Ellipse(10, 10, 50, 50);
  };
  panel.OnAfterDraw = [&](TComponent*) {
    ++afterDraws;
    EXPECT_EQ(paints, 1);
  };
  const QStringList withPaint = DrawLog();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(afterDraws, 1);
  EXPECT_TRUE(panel.AutoInvalidate);
  EXPECT_EQ(painted, panel.PanelBounds);
  // Only the owner's drawing is added, after the background.
  QStringList expected = background;
  expected << "Ellipse(10,10,50,50)";
  EXPECT_EQ(withPaint, expected);
}

TEST_F(Draw3DFixture, ZoomRectangleIsDrawnWhileZooming) {
  const int before = DrawLog().size();
  panel.Zoom()->Activate(20, 20);
  panel.Zoom()->X1 = 80;
  panel.Zoom()->Y1 = 90;
  EXPECT_GT(DrawLog().size(), before);
}

TEST(Draw3D, IsCreatableByClassNameAndPublishesItsLook) {
  const TClassInfo* cls = FindClass("TDraw3D");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls, TDraw3D::StaticClass());
  TDraw3D panel(nullptr);
  for (const char* name : {"BackImage", "BackImageMode", "Gradient", "View3D", "View3DOptions", "Shadow",
                           "BufferedDisplay", "Monochrome", "OnPaint", "OnAfterDraw"})
    EXPECT_NE(GetPropInfo(&panel, name), nullptr) << name;
  panel.SetBackImageMode(pbmTile);
  EXPECT_EQ(panel.GetBackImage()->Mode(), pbmTile);
}

// Zooming and panning are the panel's, not the 3D drawing panel's: neither is published nor
// written.
TEST(Draw3D, KeepsZoomAndPanningOutOfItsSettings) {
  TDraw3D panel(nullptr);
  panel.SetName("Draw1");
  QStringList published;
  for (const TPropInfo* p : GetPropList(&panel)) published << QString::fromStdString(p->Name);
  EXPECT_TRUE(published.contains("View3D"));
  for (const char* name : {"AllowPanning", "Zoom"}) EXPECT_FALSE(published.contains(name)) << name;
  panel.SetAllowPanning(pmNone);
  panel.Zoom()->Allow = false;
  panel.SetView3D(false);
  const QStringList lines = PropertyLines(&panel);
  EXPECT_TRUE(lines.contains("View3D = False")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.filter(QRegularExpression("^(AllowPanning|Zoom)")).isEmpty()) << lines.join('\n').toStdString();
}

}  // namespace
