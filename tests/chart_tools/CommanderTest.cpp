// The chart toolbar: its buttons and their enabling, the drag modes driven through the chart's
// window, the value label, and pie exploding.
#include <gtest/gtest.h>

#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QApplication>
#include <algorithm>

#include "ComponentText.h"
#include "KivComma.h"
#include "KivEdit.h"
#include "KivEditChar.h"
#include "KivPanelHost.h"
#include "KivPie.h"
#include "KivProCo.h"
#include "ModalDialog.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "ToolsChart.h"

namespace {
struct Commander : ::testing::Test {
  TToolsChart c;
  TKivCommander bar;
  TView3DOptions* view = nullptr;
  void SetUp() override {
    bar.SetPanel(c.Chart.get());
    view = c.Chart->View3DOptions();
    view->SetRotation(345);
    view->SetElevation(345);
    c.Chart->SetView3D(false);
  }
  void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QWidget* w = c.Show();
    QTest::mousePress(w, button, keys, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(w, from + (to - from) * i / 4);
    QTest::mouseRelease(w, button, keys, to);
  }
};
}  // namespace

TEST(CommanderBar, ButtonsFollowThePanel) {
  TKivCommander bar;
  EXPECT_EQ(bar.OwnedControls().size(), 13u);
  EXPECT_EQ(bar.GetDefault(), tcbNormal);
  EXPECT_TRUE(bar.Button(tcbNormal)->isChecked());
  for (TCommanderControls b : {tcbNormal, tcbRotate, tcbMove, tcbZoom, tcbDepth, tcbEdit, tcbSave, tcb3D})
    EXPECT_FALSE(bar.Button(b)->isEnabled()) << int(b);
  // A panel that is not an axis panel leaves Depth, Edit and Save off.
  TCustomKivPanel plain(nullptr);
  bar.SetPanel(&plain);
  EXPECT_TRUE(bar.Button(tcbRotate)->isEnabled());
  EXPECT_TRUE(bar.Button(tcbCopy)->isEnabled());
  for (TCommanderControls b : {tcbDepth, tcbEdit, tcbSave}) EXPECT_FALSE(bar.Button(b)->isEnabled()) << int(b);
  EXPECT_EQ(bar.KivPanelClass(), KivCommanMsg_Panel);
  {
    TChart chart(nullptr);
    bar.SetPanel(&chart);
    EXPECT_TRUE(bar.Button(tcbDepth)->isEnabled());
    EXPECT_EQ(bar.KivPanelClass(), KivCommanMsg_Chart);
  }
  // The chart went: the bar forgot it.
  EXPECT_EQ(bar.Panel(), nullptr);
  EXPECT_FALSE(bar.Button(tcbRotate)->isEnabled());
  bar.SetPanel(nullptr);
}

TEST(CommanderBar, EveryButtonShowsItsGlyphNormalAndDisabled) {
  TKivCommander bar;
  // Each glyph: a 24 x 24 picture with a transparent surround, drawn in colour, and a
  // different, grey picture for the disabled button.
  for (TCommanderControls b : {tcbNormal, tcbRotate, tcbMove, tcbZoom, tcbDepth, tcb3D, tcbEdit,
                               tcbPrintPreview, tcbCopy, tcbSave}) {
    const QIcon icon = bar.Button(b)->icon();
    ASSERT_FALSE(icon.isNull()) << int(b);
    const QImage normal = icon.pixmap(24, 24, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled =
        icon.pixmap(24, 24, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(normal.size(), QSize(24, 24)) << int(b);
    EXPECT_EQ(qAlpha(normal.pixel(0, 23)), 0) << int(b);
    int drawn = 0, coloured = 0, greyOnly = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const QRgb p = normal.pixel(x, y), d = disabled.pixel(x, y);
        if (qAlpha(p) != 0) ++drawn;
        if (qAlpha(p) != 0 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))) ++coloured;
        if (qAlpha(d) != 0 && qRed(d) == qGreen(d) && qGreen(d) == qBlue(d)) ++greyOnly;
      }
    EXPECT_GT(drawn, 40) << int(b);
    EXPECT_GT(greyOnly, 40) << int(b);
    EXPECT_NE(normal, disabled) << int(b);
    if (b != tcbNormal) {
      EXPECT_GT(coloured, 0) << int(b);  // the pointer is black and white
    }
  }
}

TEST(CommanderBar, CreateControlsKeepsForeignControls) {
  TKivCommander bar;
  auto* mine = new QToolButton(&bar);
  bar.CreateControls({});
  EXPECT_TRUE(bar.OwnedControls().empty());
  EXPECT_EQ(bar.Button(tcbNormal), nullptr);
  EXPECT_EQ(mine->parent(), &bar);
  bar.CreateControls({tcbRotate, tcbSeparator, tcbLabel});
  EXPECT_EQ(bar.OwnedControls().size(), 3u);
  EXPECT_EQ(bar.OwnedControls()[1]->x(), 4 + 29);
  EXPECT_EQ(bar.OwnedControls()[2]->x(), 4 + 29 + 6);
}

namespace {
// A bar of a program's own that makes its controls with the bar's factories.
class TOwnBar : public TCustomKivCommander {
 public:
  using TCustomKivCommander::CreateBevel;
  using TCustomKivCommander::CreateButton;
};
}  // namespace

// A new bevel is a left line at its position, below the top by 2, on either bar (laying the
// controls out afterwards turns it to the bar's direction).
TEST(CommanderBar, ANewBevelIsALeftLineAtItsPosition) {
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical);
    TOwnBar bar;
    bar.SetVertical(vertical);
    bar.resize(vertical ? 40 : 400, vertical ? 400 : 40);
    QFrame* bevel = bar.CreateBevel(50);
    EXPECT_EQ(bevel->geometry(), QRect(50, 2, 2, vertical ? 396 : 36));
    EXPECT_EQ(bevel->frameShape(), QFrame::VLine);
    bar.ReAlignKivControls();
    EXPECT_EQ(bevel->frameShape(), vertical ? QFrame::HLine : QFrame::VLine);
  }
}

// A button made from a bitmap of the program's: its left half is the glyph, its right half the
// disabled glyph, the colour of its bottom-left pixel left out; without a bitmap, no glyph.
TEST(CommanderBar, AButtonTakesTheTwoGlyphsOfAGivenBitmap) {
  TOwnBar bar;
  QImage glyphs(48, 24, QImage::Format_RGB32);
  glyphs.fill(Qt::white);
  for (int y = 4; y < 20; ++y)
    for (int x = 4; x < 20; ++x) {
      glyphs.setPixel(x, y, qRgb(255, 0, 0));
      glyphs.setPixel(x + 24, y, qRgb(128, 128, 128));
    }
  const TBitmap bitmap(glyphs);
  int clicks = 0;
  QToolButton* b = bar.CreateButton(60, "Mine", 0, &bitmap, [&] { ++clicks; });
  EXPECT_EQ(b->geometry(), QRect(60, 4, 25, 25));
  EXPECT_EQ(b->toolTip(), "Mine");
  EXPECT_FALSE(b->isCheckable());
  const QIcon icon = b->icon();
  ASSERT_FALSE(icon.isNull());
  const QImage normal = icon.pixmap(24, 24, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage disabled = icon.pixmap(24, 24, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(normal.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(disabled.pixel(10, 10), qRgb(128, 128, 128));
  EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(disabled.pixel(23, 23)), 0);
  b->click();
  EXPECT_EQ(clicks, 1);

  QToolButton* bare = bar.CreateButton(90, "Bare", 1, static_cast<const TBitmap*>(nullptr), {});
  EXPECT_TRUE(bare->icon().isNull());
  EXPECT_TRUE(bare->isCheckable());
  EXPECT_EQ(bar.OwnedControls().size(), 2u);
}

// The bar is a panel with a raised outer bevel on the button face; a gradient fills what the
// bevels leave.
TEST(CommanderBar, ARaisedPanelWithTheGradientInsideItsBevels) {
  TKivCommander bar;
  bar.CreateControls({});
  bar.resize(200, 33);
  EXPECT_EQ(bar.BevelOuter(), bvRaised);
  EXPECT_EQ(bar.BevelInner(), bvNone);
  EXPECT_EQ(bar.BevelWidth(), 1);
  EXPECT_EQ(bar.BorderWidth(), 0);
  EXPECT_EQ(bar.Color(), clBtnFace);
  const QColor light = ColorToQColor(clBtnHighlight), dark = ColorToQColor(clBtnShadow);
  ASSERT_NE(light, dark);
  QImage shot = bar.grab().toImage();
  EXPECT_EQ(shot.pixelColor(0, 0), light);
  EXPECT_EQ(shot.pixelColor(199, 32), dark);
  EXPECT_EQ(shot.pixelColor(100, 16), ColorToQColor(clBtnFace));

  bar.Gradient()->SetVisible(true);
  bar.Gradient()->SetStartColor(clRed);
  bar.Gradient()->SetMidColor(clRed);
  bar.Gradient()->SetEndColor(clRed);
  shot = bar.grab().toImage();
  EXPECT_EQ(shot.pixelColor(0, 0), light);
  EXPECT_EQ(shot.pixelColor(199, 32), dark);
  EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::red));
  // An inner bevel takes one more ring from the gradient.
  bar.SetBevelInner(bvLowered);
  shot = bar.grab().toImage();
  EXPECT_NE(shot.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::red));
}

// 33 pixels is where a new bar starts, not a floor: a lower bar stays as low as it was made, and
// a layout keeps the height the bar was given.
TEST(CommanderBar, ANewBarIs33HighAndMayBeMadeLower) {
  TKivCommander bar;
  EXPECT_EQ(bar.size(), QSize(400, 33));
  bar.resize(400, 24);
  EXPECT_EQ(bar.height(), 24);

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* laid = new TKivCommander(&window);
  auto* below = new QWidget(&window);
  layout->addWidget(laid);
  layout->addWidget(below, 1);
  window.resize(500, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(laid->geometry(), QRect(0, 0, 500, 33));
  laid->resize(500, 24);
  QApplication::processEvents();
  EXPECT_EQ(laid->height(), 24);
  EXPECT_EQ(below->y(), 24);
}

// The bar is one of the library's panel controls: found as such by class and by type, its
// window is its own, and the panel's size and the window's stay one.
TEST(CommanderBar, IsAPanelControlWhoseWindowIsItself) {
  EXPECT_TRUE(TKivCommander::StaticClass()->InheritsFrom(TCustomPanelNoCaption::StaticClass()));
  std::unique_ptr<TComponent> made(GetClass("TKivCommander")->NewComponent(nullptr));
  auto* panel = dynamic_cast<TCustomPanelNoCaption*>(made.get());
  ASSERT_NE(panel, nullptr);
  auto* bar = dynamic_cast<TKivCommander*>(panel);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(panel->Host(), static_cast<QWidget*>(bar));
  EXPECT_EQ(panel->AsAxisPanel(), nullptr);
  EXPECT_EQ(QSize(panel->Width(), panel->Height()), QSize(400, 33));
  panel->SetBounds(5, 6, 300, 24);
  EXPECT_EQ(bar->geometry(), QRect(5, 6, 300, 24));
  int resized = 0;
  panel->OnResize = [&](TComponent*) { ++resized; };
  bar->show();
  bar->resize(320, 28);
  QApplication::processEvents();
  EXPECT_EQ(QSize(panel->Width(), panel->Height()), QSize(320, 28));
  EXPECT_EQ(resized, 1);
  // The panel's own mouse handlers hear the bar's window.
  int downs = 0, clicks = 0;
  panel->OnMouseDown = [&](TComponent*, TMouseButton b, TShiftState, int x, int y) {
    downs += b == mbLeft && x == 200 && y == 2;
  };
  panel->OnClick = [&](TComponent* sender) { clicks += sender == panel; };
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 2));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  // Painted without a window as in one: the raised bevel around the button face.
  bar->hide();
  panel->Paint();
  const QImage& own = panel->ControlImage();
  EXPECT_EQ(own.pixelColor(0, 0), ColorToQColor(clBtnHighlight));
  EXPECT_EQ(own.pixelColor(160, 14), ColorToQColor(clBtnFace));
}

// Controls hidden by the program are left out of the row, also before the bar is shown.
TEST(CommanderBar, RepositionSkipsHiddenControlsOfABarNotShownYet) {
  TKivCommander bar;
  bar.CreateControls({tcbRotate, tcbSeparator, tcbMove, tcbLabel});
  ASSERT_FALSE(bar.isVisible());
  bar.Button(tcbRotate)->hide();
  bar.RepositionControls();
  EXPECT_EQ(bar.OwnedControls()[1]->x(), 0);
  EXPECT_EQ(bar.Button(tcbMove)->x(), 6);
  EXPECT_EQ(bar.Label()->x(), 35);
}

// Put in place without a panel, the bar takes its parent's panel, else the first panel among
// its parent's children.
TEST(CommanderBar, LoadedFindsThePanelBesideIt) {
  TChart chart(nullptr);
  QWidget window;
  auto* host = new TKivPanelHost(&chart, &window);
  auto* beside = new TKivCommander(&window);
  auto* inside = new TKivCommander(host);
  EXPECT_FALSE(beside->Button(tcbRotate)->isEnabled());
  beside->Loaded();
  inside->Loaded();
  EXPECT_EQ(beside->Panel(), &chart);
  EXPECT_EQ(inside->Panel(), &chart);
  EXPECT_TRUE(beside->Button(tcbRotate)->isEnabled());
  // A bar with a panel keeps it.
  TChart other(nullptr);
  beside->SetPanel(&other);
  beside->Loaded();
  EXPECT_EQ(beside->Panel(), &other);
  beside->SetPanel(nullptr);
}

// Edit opens the chart editor dialog as the editor's own entry point does, window position
// remembered.
TEST_F(Commander, EditOpensTheChartEditorDialog) {
  int shown = 0;
  bool remembers = false;
  const ui::TModalHook saved = ui::ModalHook;
  const sysutils::ScopeGuard restore([&] { ui::ModalHook = saved; });
  ui::ModalHook = [&](QDialog* d) {
    if (auto* f = dynamic_cast<TChartEditForm*>(d)) {
      ++shown;
      remembers = f->RememberPosition;
    }
    return int(QDialog::Accepted);
  };
  TCustomChart* edited = nullptr;
  bar.OnEditedChart = [&](TKivCommander*, TCustomChart* chart) { edited = chart; };
  bar.ButtonEditClick();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(remembers);
  EXPECT_EQ(edited, c.Chart.get());
}

TEST_F(Commander, ModeButtonsSetTheLabel) {
  struct Case {
    TCommanderControls mode;
    QString text;
  };
  const Case cases[] = {{tcbRotate, "Drag Chart to Rotate"},
                        {tcbMove, "Drag Chart to Move"},
                        {tcbZoom, "Drag Chart to Zoom"},
                        {tcbDepth, "Drag Chart to resize 3D"},
                        {tcbNormal, "Drag Left button to Zoom, Right button to Scroll"}};
  for (const Case& k : cases) {
    bar.SetDefault(k.mode);
    EXPECT_EQ(bar.GetDefault(), k.mode);
    EXPECT_EQ(bar.Label()->text(), k.text);
  }
  bar.OnSetLabel = [](TKivCommander*, QString& t) { t = "<" + t + ">"; };
  bar.SetDefault(tcbMove);
  EXPECT_EQ(bar.Label()->text(), "<Drag Chart to Move>");
  // One line at the label's place, however long the text and narrow the bar.
  bar.resize(200, 33);
  bar.SetDefault(tcbNormal);
  EXPECT_EQ(bar.Label()->y(), 12);
  EXPECT_FALSE(bar.Label()->wordWrap());
  EXPECT_GE(bar.Label()->width(), bar.Label()->fontMetrics().horizontalAdvance(bar.Label()->text()));
  bar.SetVertical(true);
  bar.SetDefault(tcbZoom);
  EXPECT_TRUE(bar.Label()->isHidden());
}

TEST_F(Commander, RotateDragTurnsTheView) {
  bar.SetDefault(tcbRotate);
  Drag({100, 150}, {140, 120});
  EXPECT_TRUE(c.Chart->View3D());
  EXPECT_TRUE(bar.Button(tcb3D)->isChecked());
  EXPECT_FALSE(view->Orthogonal());
  // Without full rotation: the current angle plus the step (40 of 400 px, 30 of 300 px).
  EXPECT_NEAR(view->GetRotation(), 354, 1e-9);
  EXPECT_NEAR(view->GetElevation(), 354, 1e-9);
  EXPECT_EQ(bar.Label()->text(), "Rotation: 354° Elevation: 354°");
  // The chart did not zoom meanwhile.
  EXPECT_FALSE(c.Chart->ScalesSaved());
}

TEST_F(Commander, MoveZoomAndDepthDrags) {
  bar.SetDefault(tcbMove);
  Drag({100, 100}, {130, 90});
  EXPECT_EQ(view->HorizOffset(), 30);
  EXPECT_EQ(view->VertOffset(), -10);
  EXPECT_EQ(bar.Label()->text(), "Horiz.Offset: 30 Vert.Offset: -10");

  bar.SetDefault(tcbZoom);
  const double zoom = view->GetZoom();
  Drag({100, 200}, {100, 199});  // one pixel up still zooms in by at least 1
  EXPECT_GE(view->GetZoom(), zoom + 1);
  Drag({100, 0}, {100, 299});
  Drag({100, 0}, {100, 299});
  Drag({100, 0}, {100, 299});
  EXPECT_GE(view->GetZoom(), 1.0);

  bar.SetDefault(tcbDepth);
  Drag({10, 10}, {390, 290});
  EXPECT_EQ(c.Chart->Chart3DPercent(), 100);
  c.Chart->Set3DPercent(15);
  Drag({100, 100}, {100, 100});  // no drag distance: unchanged
  EXPECT_EQ(c.Chart->Chart3DPercent(), 15);
  EXPECT_FALSE(c.Chart->ScalesSaved());
}

TEST_F(Commander, RightButtonMovesInEveryMode) {
  for (TCommanderControls mode : {tcbRotate, tcbZoom, tcbDepth}) {
    view->SetHorizOffset(0);
    bar.SetDefault(mode);
    Drag({100, 100}, {120, 100}, Qt::RightButton);
    EXPECT_EQ(view->HorizOffset(), 20) << int(mode);
  }
}

TEST_F(Commander, NormalModeLeavesTheChartItsZoom) {
  bar.SetDefault(tcbNormal);
  Drag({80, 60}, {300, 220});
  EXPECT_EQ(bar.ExplodingSlice(), -1);
  EXPECT_TRUE(c.Chart->ScalesSaved());
}

TEST(CommanderPie, PieSlicesExplodeAndTurn) {
  TChart chart(nullptr);
  chart.SetBounds(0, 0, 400, 300);
  auto* pie = new TPieSeries(&chart);
  chart.AddSeries(pie);
  for (int v : {30, 20, 50}) pie->Add(v);
  std::unique_ptr<TBitmap> image(chart.KivCreateBitmap());
  TKivCommander bar;
  EXPECT_EQ(bar.Label()->text(), KivCommanMsg_NormalLabel);
  bar.SetPanel(&chart);
  bar.SetDefault(tcbNormal);
  EXPECT_EQ(bar.Label()->text(), KivCommanMsg_NormalPieLabel);
  // A press on a slice explodes it by the dragged share of the circle.
  int x = 0, y = 0;
  pie->AngleToPos(0.3, pie->RadiusX * 0.5, pie->RadiusY * 0.5, x, y);
  const int slice = pie->Clicked(x, y);
  ASSERT_GE(slice, 0);
  chart.MouseDown(mbLeft, 0, x, y);
  chart.MouseMove(ssLeft, x + pie->CircleSizeX / 4, y);
  chart.MouseUp(mbLeft, 0, x + pie->CircleSizeX / 4, y);
  EXPECT_GT(pie->ExplodePercents().Get(slice), 10);
  EXPECT_LE(pie->ExplodePercents().Get(slice), 100);
  // Rotating without full rotation turns the pie instead.
  bar.SetDefault(tcbRotate);
  chart.MouseDown(mbLeft, 0, x, y);
  chart.MouseMove(ssLeft, x + 40, y);
  chart.MouseUp(mbLeft, 0, x + 40, y);
  EXPECT_EQ(pie->RotationAngle(), 9);
  EXPECT_EQ(chart.View3DOptions()->Rotation(), 360);
  EXPECT_EQ(chart.View3DOptions()->Perspective(), 0);
}

TEST_F(Commander, RotationKeepsTheElevationLimitsOfTheRotateTool) {
  // Without full rotation the elevation stops at 270 going down, as the rotate tool's rule
  // says when it is given the current angle and then the step.
  bar.SetDefault(tcbRotate);
  view->SetElevation(275);
  Drag({100, 100}, {100, 130});
  EXPECT_NEAR(view->GetElevation(), 270, 1e-9);
  view->SetRotation(5);
  Drag({100, 100}, {60, 100});
  EXPECT_NEAR(view->GetRotation(), 356, 1e-9);
}

TEST(CommanderEmpty, ANeverDrawnChartGivesNoRatio) {
  // No chart rectangle yet: depth and zoom drags change nothing instead of dividing by zero.
  TChart chart(nullptr);
  TKivCommander bar;
  bar.SetPanel(&chart);
  ASSERT_EQ(chart.ChartAreaWidth(), 0);
  bar.SetDefault(tcbDepth);
  chart.MouseDown(mbLeft, 0, 10, 10);
  chart.MouseMove(ssLeft, 200, 150);
  chart.MouseUp(mbLeft, 0, 200, 150);
  EXPECT_EQ(chart.Chart3DPercent(), 15);
  bar.SetDefault(tcbZoom);
  const double zoom = chart.View3DOptions()->GetZoom();
  chart.MouseDown(mbLeft, 0, 10, 100);
  chart.MouseMove(ssLeft, 10, 50);
  chart.MouseUp(mbLeft, 0, 10, 50);
  EXPECT_EQ(chart.View3DOptions()->GetZoom(), zoom);
}

// ---------------------------------------------------------------- label font, publishing, streaming

TEST(CommanderBar, TheLabelTakesTheChartsDefaultFont) {
  TKivCommander bar;
  const TKivFont chartFont;
  const QFont label = bar.Label()->font();
  EXPECT_EQ(label.family(), GetDefaultFontName());
  // 8 points at 96 dpi are 10.67 pixels: the chart's fonts round them to 11.
  EXPECT_EQ(label.pixelSize(), -chartFont.Height());
  if (GetDefaultFontSize() == 8) {
    EXPECT_EQ(label.pixelSize(), 11);
  }
}

TEST(CommanderBar, FoundByNameWithItsPublishedPropertiesAndDefaults) {
  const TClassInfo* cls = GetClass("TKivCommander");
  ASSERT_EQ(cls, TKivCommander::StaticClass());
  std::unique_ptr<TComponent> made(cls->NewComponent(nullptr));
  auto* bar = dynamic_cast<TKivCommander*>(made.get());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->ClassName(), "TKivCommander");
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(bar)) names.push_back(p->Name);
  for (const char* name : {"Gradient", "Panel", "Vertical", "Align", "BevelInner", "BevelOuter", "BevelWidth",
                           "BorderWidth", "Color", "Enabled", "ShowHint", "Visible", "OnClick", "OnMouseDown",
                           "ChartEditor", "Previewer", "EnablePieExploding", "LabelValues", "OnEditedChart",
                           "OnSetLabel"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // After the component's own, the bar's properties come first, in their order.
  const std::vector<std::string> first(names.begin(), names.begin() + std::min<size_t>(names.size(), 5));
  EXPECT_EQ(first, std::vector<std::string>({"Name", "Tag", "Gradient", "Panel", "Vertical"}));
  // A new bar writes only what differs from the declared defaults: its own hint setting.
  bar->SetName("KivCommander1");
  EXPECT_EQ(PropertyLines(bar), QStringList({"ParentShowHint = False", "ShowHint = True"}));
  EXPECT_FALSE(bar->HasGradient());
}

// The panel settings a form file holds for the bar, besides its own, load and are written back.
TEST(CommanderBar, KeepsTheRepublishedPanelSettingsOfAFormFile) {
  TKivCommander made;
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(&made)) names.push_back(p->Name);
  const std::vector<std::string> republished = {
      "Align", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth", "BorderStyle", "Color", "DragMode",
      "DragCursor", "Enabled", "ParentColor", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop",
      "Visible", "Anchors", "Constraints", "AutoSize", "DragKind", "OnClick", "OnContextPopup", "OnDblClick",
      "OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove",
      "OnMouseUp", "OnResize", "OnConstrainedResize", "OnCanResize", "OnDockDrop", "OnDockOver", "OnEndDock",
      "OnStartDock", "OnUnDock"};
  ASSERT_GE(names.size(), 5 + republished.size());
  EXPECT_EQ(std::vector<std::string>(names.begin() + 5, names.begin() + 5 + republished.size()), republished);

  const QStringList lines = {"BorderStyle = bsSingle",  "DragMode = dmAutomatic", "DragCursor = crHandPoint",
                             "ParentColor = True",      "ParentShowHint = False", "ShowHint = True",
                             "TabOrder = 1",            "TabStop = True",         "Anchors = [akTop, akRight]",
                             "Constraints.MaxHeight = 40", "AutoSize = True",     "DragKind = dkDock",
                             "OnContextPopup = BarPopup", "OnUnDock = BarUnDock"};
  TKivCommander bar(static_cast<TComponent*>(nullptr));
  ReadComponentText("object KivCommander1: TKivCommander\n  " + lines.join("\n  ") + "\nend\n", &bar);
  EXPECT_EQ(bar.Control().BorderStyle, bsSingle);
  EXPECT_EQ(bar.Control().TabOrder, 1);
  EXPECT_EQ(PropertyLines(&bar), lines);
}

TEST(CommanderBar, VerticalMovesAnAlignedBarToTheLeftOrTheTop) {
  struct Case {
    TAlign align;
    bool vertical;
    TAlign expected;
  } cases[] = {{alNone, true, alNone}, {alTop, true, alLeft}, {alBottom, true, alLeft},
               {alLeft, false, alLeft}, {alClient, true, alLeft}};
  for (const Case& c : cases) {
    TKivCommander bar;
    bar.SetAlign(c.align);
    bar.SetVertical(c.vertical);
    EXPECT_EQ(bar.Align(), c.expected) << int(c.align) << " " << c.vertical;
  }
  TKivCommander bar;
  bar.SetAlign(alLeft);
  bar.SetVertical(true);
  bar.SetVertical(false);
  EXPECT_EQ(bar.Align(), alTop);
}

TEST(CommanderBar, AStreamedToolbarReadsBackWithItsReferences) {
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* editor = new TChartEditor(&form);
  editor->SetName("ChartEditor1");
  auto* previewer = new TChartPreviewer(&form);
  previewer->SetName("ChartPreviewer1");
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  auto* bar = new TKivCommander(static_cast<TComponent*>(&form));
  bar->SetName("KivCommander1");
  bar->SetPanel(chart);
  bar->SetAlign(alTop);
  bar->SetVertical(true);
  bar->SetBevelInner(bvLowered);
  bar->SetBevelOuter(bvNone);
  bar->SetColor(clInfoBk);
  bar->SetLabelValues(false);
  bar->EnablePieExploding = false;
  bar->Gradient()->SetVisible(true);
  bar->Gradient()->SetStartColor(clRed);
  bar->SetChartEditor(editor);
  bar->SetPreviewer(previewer);
  TMemoryStream stream;
  WriteComponent(stream, &form);
  stream.SetPosition(0);
  TComponent copy(nullptr);
  ReadComponent(stream, &copy);
  auto* back = dynamic_cast<TKivCommander*>(copy.FindComponent("KivCommander1"));
  ASSERT_NE(back, nullptr) << ComponentText(&form).toStdString();
  EXPECT_EQ(back->objectName(), "KivCommander1");
  EXPECT_TRUE(back->Vertical());
  EXPECT_EQ(back->Align(), alLeft);
  EXPECT_EQ(back->BevelInner(), bvLowered);
  EXPECT_EQ(back->BevelOuter(), bvNone);
  EXPECT_EQ(back->Color(), clInfoBk);
  EXPECT_FALSE(back->LabelValues());
  EXPECT_FALSE(back->EnablePieExploding);
  ASSERT_TRUE(back->HasGradient());
  EXPECT_TRUE(back->Gradient()->Visible());
  EXPECT_EQ(back->Gradient()->StartColor(), clRed);
  EXPECT_EQ(back->ChartEditor(), copy.FindComponent("ChartEditor1"));
  EXPECT_EQ(back->Previewer(), copy.FindComponent("ChartPreviewer1"));
  EXPECT_NE(back->ChartEditor(), nullptr);
  EXPECT_EQ(back->Panel(), copy.FindComponent("Chart1"));
  EXPECT_NE(back->Panel(), nullptr);
  // Linked to its panel: the buttons are on.
  EXPECT_TRUE(back->Button(tcbRotate)->isEnabled());
}
