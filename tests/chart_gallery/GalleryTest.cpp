// The series gallery: the panel's grid of mini-charts (rows for a page, keys, greyed cells,
// the sub-gallery of variants), and the dialogs driven as a user would: adding a series of
// every registered type, changing a series' type, the alternate gallery and the remembered size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <optional>

#include "KivBar.h"
#include "KivConst.h"
#include "KivFunci.h"
#include "KivGallery.h"
#include "KivGalleryForm.h"
#include "KivLisB.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "KivShapeSeries.h"
#include "KivStore.h"
#include "RecordedChart.h"
#include "Streams.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "TestPaths.h"

// A line series with as many variants as a test asks for.
class TManyVariantsSeries : public TLineSeries {
  KIV_CLASS(TManyVariantsSeries, TLineSeries)

 public:
  using TLineSeries::TLineSeries;
  static inline int Variants = 17;
  QStringList CreateSubGallery() const override {
    QStringList names;
    for (int i = 0; i < Variants; ++i) names << QStringLiteral("V%1").arg(i);
    return names;
  }
};
KIV_IMPLEMENT(TManyVariantsSeries)

// Remembers the variants its series were told.
class TToldVariantsSeries : public TManyVariantsSeries {
  KIV_CLASS(TToldVariantsSeries, TManyVariantsSeries)

 public:
  using TManyVariantsSeries::TManyVariantsSeries;
  static inline std::vector<int> Told;
  void SetSubGallery(int index) override {
    Told.push_back(index);
    TManyVariantsSeries::SetSubGallery(index);
  }
};
KIV_IMPLEMENT(TToldVariantsSeries)

namespace {

const QString kTestPage = QStringLiteral("TestPage");
const QString kLineText = QStringLiteral("Line");
const QString kShapeText = QStringLiteral("Shape");
const QString kManyText = QStringLiteral("Many");
const QString kCustomText = QStringLiteral("Custom");

// Entries registered on the test page, removed again when the fixture ends.
struct TestPageTypes {
  ~TestPageTypes() { Clear(); }
  void Clear() {
    KivSeriesTypes().RemoveIf([](const TKivSeriesType& t) { return t.Tab() == kTestPage; });
  }
  // count line-series cells (variants 1.. so that each registration adds one).
  void AddLines(int count, const TClassInfo* cls = TLineSeries::StaticClass(), const QString* text = &kLineText) {
    for (int i = 0; i < count; ++i) RegisterKivSeriesFunction(cls, nullptr, text, &kTestPage, 1, i + 1);
  }
};

// Runs the modal dialogs of a scope through hook.
struct ModalAnswers {
  explicit ModalAnswers(ui::TModalHook hook) { ui::ModalHook = std::move(hook); }
  ~ModalAnswers() { ui::ModalHook = nullptr; }
};

TChartSeries* FirstSeries(TGalleryChart* cell) {
  return cell && cell->SeriesCount() > 0 ? cell->Series(0) : nullptr;
}

// Picks, in the standard gallery, the cell of the series and function class; false when none.
bool PickInGallery(TKivGallery* gallery, const TClassInfo* seriesClass, const TClassInfo* functionClass) {
  for (int type = 0; type < gallery->TabTypes->count(); ++type) {
    gallery->TabTypes->setCurrentIndex(type);
    for (int page = 0; page < gallery->TabPages->count(); ++page) {
      gallery->TabPages->setCurrentIndex(page);
      for (TGalleryChart* cell : gallery->ChartGalleryPanel1->Charts) {
        TChartSeries* s = FirstSeries(cell);
        const TClassInfo* f = s && s->FunctionType() ? s->FunctionType()->ClassType() : nullptr;
        if (s && s->ClassType() == seriesClass && f == functionClass && cell->Enabled()) {
          gallery->ChartGalleryPanel1->SelectChart(cell);
          return true;
        }
      }
    }
  }
  return false;
}

struct GalleryPanel : ::testing::Test {
  TestPageTypes types;
  std::unique_ptr<TChartGalleryPanel> panel = std::make_unique<TChartGalleryPanel>(nullptr);
  GalleryPanel() { panel->SetBounds(0, 0, 400, 300); }
};

TEST_F(GalleryPanel, RowsGrowSoThatEveryCellOfThePageFits) {
  struct Case {
    int types, rows;
  };
  for (const Case c : {Case{9, 3}, Case{13, 4}, Case{20, 5}, Case{2, 3}}) {
    TestPageTypes page;
    page.AddLines(c.types);
    panel->CreateGalleryPage(kTestPage);
    EXPECT_EQ(panel->Charts.Count(), c.types) << c.types;
    EXPECT_EQ(panel->NumRows(), c.rows) << c.types;
    // The last cell lies inside the panel.
    TGalleryChart* last = panel->Charts[panel->Charts.Count() - 1];
    EXPECT_LE(last->Top() + last->Height(), panel->Height()) << c.types;
  }
  // A smaller page after a big one shrinks the grid again.
  types.AddLines(20);
  panel->CreateGalleryPage(kTestPage);
  EXPECT_EQ(panel->NumRows(), 5);
  types.Clear();
  types.AddLines(13);
  panel->CreateGalleryPage(kTestPage);
  EXPECT_EQ(panel->NumRows(), 4);
}

TEST_F(GalleryPanel, CellsArePlacedInColumnsOnePixelShort) {
  types.AddLines(6);
  panel->CreateGalleryPage(kTestPage);
  // 400 x 300 less the bevel, in 4 columns and 3 rows.
  EXPECT_EQ(panel->ChartWidth, 99);
  EXPECT_EQ(panel->ChartHeight, 99);
  TGalleryChart* fifth = panel->Charts[5];
  EXPECT_EQ(fifth->Left(), 1 + 99);
  EXPECT_EQ(fifth->Top(), 1 + 99);
  EXPECT_EQ(fifth->Width(), 98);
  panel->SetBounds(0, 0, 801, 301);
  EXPECT_EQ(panel->ChartWidth, 200);
  EXPECT_EQ(fifth->Left(), 1 + 200);
  // Titles come from the description, the first cell is selected and focused.
  EXPECT_EQ(panel->Charts[0]->Title()->Caption(), kLineText);
  EXPECT_EQ(panel->SelectedChart, panel->Charts[0]);
  EXPECT_TRUE(panel->Charts[0]->Focused());
  EXPECT_FALSE(panel->Charts[1]->Focused());
}

TEST_F(GalleryPanel, KeysMoveTheSelectionInsideTheGrid) {
  types.AddLines(6);
  panel->CreateGalleryPage(kTestPage);
  int chosen = 0, changed = 0;
  panel->OnSelectedChart = [&](TComponent*) { ++chosen; };
  panel->OnChangeChart = [&](TComponent*) { ++changed; };
  auto press = [&](int key, TShiftState shift = 0) {
    panel->KeyDown(key, shift);
    return panel->Charts.IndexOf(panel->SelectedChart);
  };
  struct Step {
    int key, expected;
  };
  // 6 cells in 4 columns: 0 1 2 3 / 4 5.
  for (const Step s : {Step{VK_LEFT, 0}, Step{VK_UP, 0}, Step{VK_RIGHT, 1}, Step{VK_DOWN, 5}, Step{VK_DOWN, 5},
                       Step{VK_RIGHT, 5}, Step{VK_UP, 1}, Step{VK_RIGHT, 2}, Step{VK_RIGHT, 3},
                       // At the last column there is no cell to the right: the selection stays.
                       Step{VK_RIGHT, 3}, Step{VK_DOWN, 3}, Step{VK_LEFT, 2}})
    EXPECT_EQ(press(s.key), s.expected) << s.key;
  EXPECT_GT(changed, 0);
  EXPECT_EQ(chosen, 0);
  press(VK_RETURN);
  EXPECT_EQ(chosen, 1);
  // Keys pressed on a cell reach the panel.
  int key = VK_LEFT;
  panel->SelectedChart->KeyDown(key, 0);
  EXPECT_EQ(panel->Charts.IndexOf(panel->SelectedChart), 1);
}

// The change is told while the newly selected cell already shows focused and the one before
// still does: the others lose their look after the handler.
TEST_F(GalleryPanel, ChangeIsToldBeforeTheOtherCellsLoseTheirLook) {
  types.AddLines(3);
  panel->CreateGalleryPage(kTestPage);
  ASSERT_EQ(panel->SelectedChart, panel->Charts[0]);
  std::vector<bool> seen;
  panel->OnChangeChart = [&](TComponent*) {
    for (TGalleryChart* c : panel->Charts) seen.push_back(c->Focused());
  };
  int key = VK_RIGHT;
  panel->KeyDown(key, 0);
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(panel->Charts[0]->Focused());
  EXPECT_TRUE(panel->Charts[1]->Focused());
}

TEST_F(GalleryPanel, CellsThatDoNotFitTheSeriesAreGreyAndNeverSelected) {
  types.AddLines(3, TChartShape::StaticClass(), &kShapeText);
  TChart chart(nullptr);
  auto* line = new TLineSeries(&chart);
  chart.AddSeries(line);
  panel->ReferenceSeries = line;
  panel->CheckValidSeries = true;
  panel->CreateGalleryPage(kTestPage);
  ASSERT_EQ(panel->Charts.Count(), 3);
  for (TGalleryChart* cell : panel->Charts) {
    EXPECT_FALSE(cell->Enabled());
    EXPECT_EQ(cell->Cursor(), crNo);
    EXPECT_EQ(cell->Title()->Font()->Color(), TColor(0x808080));
  }
  EXPECT_EQ(panel->SelectedChart, nullptr);
  int chosen = 0;
  panel->OnSelectedChart = [&](TComponent*) { ++chosen; };
  int key = VK_RETURN;
  panel->KeyDown(key, 0);
  EXPECT_EQ(chosen, 0);
  const TClassInfo *s = nullptr, *f = nullptr;
  int variant = 0;
  EXPECT_FALSE(panel->GetSeriesClass(s, f, variant));
  // Without the check the same cells are enabled and the first is selected.
  panel->CheckValidSeries = false;
  panel->CreateGalleryPage(kTestPage);
  EXPECT_TRUE(panel->Charts[0]->Enabled());
  EXPECT_EQ(panel->SelectedChart, panel->Charts[0]);
}

TEST_F(GalleryPanel, ReferenceSeriesSelectsItsOwnType) {
  panel->CreateGalleryPage(KivMsg_GalleryStandard);
  TChart chart(nullptr);
  auto* bar = new TBarSeries(&chart);
  chart.AddSeries(bar);
  panel->ReferenceSeries = bar;
  panel->CreateGalleryPage(KivMsg_GalleryStandard);
  ASSERT_NE(panel->SelectedChart, nullptr);
  EXPECT_EQ(FirstSeries(panel->SelectedChart)->ClassType(), TBarSeries::StaticClass());
}

TEST_F(GalleryPanel, SubGalleryAppliesTheChosenVariantToTheCell) {
  const TClassInfo* classes[] = {TBarSeries::StaticClass()};
  panel->CreateChartList(classes);
  ASSERT_EQ(panel->Charts.Count(), 1);
  TGalleryChart* cell = panel->SelectedChart;
  ASSERT_NE(cell, nullptr);
  QStringList shown;
  {
    ModalAnswers answers([&](QDialog* form) {
      TChartGalleryPanel* sub = panel->SubGalleryPanel();
      EXPECT_EQ(sub, form ? panel->SubGalleryPanel() : nullptr);
      for (TGalleryChart* c : sub->Charts) shown << c->Title()->Caption();
      EXPECT_FALSE(sub->DisplaySub());
      // The third variant, chosen with Enter.
      sub->SelectChart(sub->Charts[2]);
      int key = VK_RETURN;
      sub->KeyDown(key, 0);
      return form->result();
    });
    panel->ShowSubGallery();
  }
  EXPECT_EQ(shown, TBarSeries(nullptr).CreateSubGallery());
  EXPECT_EQ(cell->Tag, 2);
  EXPECT_EQ(static_cast<TBarSeries*>(FirstSeries(cell))->BarStyle(), bsPyramid);
  const TClassInfo *s = nullptr, *f = nullptr;
  int variant = -1;
  ASSERT_TRUE(panel->GetSeriesClass(s, f, variant));
  EXPECT_EQ(s, TBarSeries::StaticClass());
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(variant, 2);
  EXPECT_EQ(panel->SubGalleryPanel(), nullptr);

  // The form is modal: a click on another window does not end it.
  {
    QWidget other;
    other.resize(100, 100);
    other.show();
    bool stayed = false;
    ModalAnswers answers([&](QDialog* form) {
      form->show();
      QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
      QApplication::processEvents();
      stayed = form->isVisible();
      return int(QDialog::Rejected);
    });
    panel->ShowSubGallery();
    EXPECT_TRUE(stayed);
  }

  // Escape (a rejected form) leaves the cell as it was.
  {
    ModalAnswers answers([](QDialog*) { return int(QDialog::Rejected); });
    panel->ShowSubGallery();
  }
  EXPECT_EQ(cell->Tag, 2);
  EXPECT_TRUE(cell->Focused());
}

// The sub-gallery opens when a cell is selected with the mouse on its arrow, wherever the
// selection comes from; a press that ended in no click says nothing about where the mouse is.
TEST_F(GalleryPanel, SubGalleryOpensWithTheMouseOnTheArrow) {
  types.AddLines(3);
  QWidget window;
  panel->CreateWindow(&window);
  window.show();
  panel->CreateGalleryPage(kTestPage);
  ASSERT_EQ(panel->Charts.Count(), 3);
  int opened = 0;
  ModalAnswers answers([&](QDialog*) {
    ++opened;
    return int(QDialog::Rejected);
  });
  const auto mouseAt = [](TGalleryChart* cell, int x, int y) {
    QCursor::setPos(cell->Host()->mapToGlobal(QPoint(x, y)));
    QApplication::processEvents();
  };
  const auto onArrow = [&](TGalleryChart* cell) {
    const TPoint arrow = panel->SubArrowOrigin(cell);
    mouseAt(cell, arrow.x + 3, arrow.y - 5);
    return TPoint{arrow.x + 3, arrow.y - 5};
  };
  const auto click = [](TGalleryChart* cell, TPoint p) {
    cell->MouseDown(mbLeft, ssLeft, p.x, p.y);
    cell->MouseUp(mbLeft, 0, p.x, p.y);
    cell->Click();
  };
  const auto press = [&](int key) {
    panel->KeyDown(key, 0);
    return panel->Charts.IndexOf(panel->SelectedChart);
  };
  TGalleryChart* first = panel->Charts[0];
  ASSERT_NE(first->Host(), nullptr);
  ASSERT_EQ(panel->SelectedChart, first);

  click(first, onArrow(first));
  EXPECT_EQ(opened, 1);
  const TPoint middle{first->Width() / 2, first->Height() / 2};
  mouseAt(first, middle.x, middle.y);
  click(first, middle);
  EXPECT_EQ(opened, 1);

  // Pressed on the arrow, released in the middle of the cell: no click. A key then moves the
  // selection while the mouse rests away from every arrow.
  first->MouseDown(mbLeft, ssLeft, onArrow(first).x, onArrow(first).y);
  mouseAt(first, middle.x, middle.y);
  first->MouseUp(mbLeft, 0, middle.x, middle.y);
  EXPECT_EQ(press(VK_RIGHT), 1);
  EXPECT_EQ(opened, 1);

  // The mouse resting on the arrow of the cell that a key selects opens that cell's variants.
  onArrow(panel->Charts[2]);
  EXPECT_EQ(press(VK_RIGHT), 2);
  EXPECT_EQ(opened, 2);
}

// The pop-up: every variant's cell tells its series the variant, the first one too, and the
// form is as high as its rows of cells plus 8 (the bar lies inside that height).
TEST_F(GalleryPanel, SubGalleryCellsKnowTheirVariantAndTheFormFitsTheRows) {
  const TClassInfo* classes[] = {TToldVariantsSeries::StaticClass()};
  RegisterKivSeries(TToldVariantsSeries::StaticClass(), &kManyText, &kTestPage, 1);
  TManyVariantsSeries::Variants = 6;
  sysutils::ScopeGuard back([] { TManyVariantsSeries::Variants = 17; });
  QWidget window;
  QWidget* host = panel->CreateWindow(&window);
  window.show();
  panel->CreateChartList(classes);
  ASSERT_EQ(panel->Charts.Count(), 1);
  TToldVariantsSeries::Told.clear();
  int formHeight = -1, rows = -1;
  {
    ModalAnswers answers([&](QDialog* form) {
      TChartGalleryPanel* sub = panel->SubGalleryPanel();
      rows = sub->NumRows();
      formHeight = form->height();
      return int(QDialog::Rejected);
    });
    panel->ShowSubGallery();
  }
  EXPECT_EQ(rows, 2);  // 6 variants in 4 columns
  EXPECT_EQ(formHeight, rows * panel->ChartHeight + 8);
  // Each variant's cell told its series (one series a cell) its index, 0 included.
  std::vector<int> told = TToldVariantsSeries::Told;
  std::sort(told.begin(), told.end());
  told.erase(std::unique(told.begin(), told.end()), told.end());
  EXPECT_EQ(told, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  (void)host;
}

// A cell at the screen's bottom-right corner: the pop-up moves left and up so that it ends 2
// pixels inside the work area.
TEST_F(GalleryPanel, SubGalleryEndsTwoPixelsInsideTheWorkArea) {
  const TClassInfo* classes[] = {TBarSeries::StaticClass()};
  QWidget window;
  panel->CreateWindow(&window);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  window.resize(300, 200);
  window.move(area.x() + area.width() - window.width(), area.y() + area.height() - window.height());
  window.show();
  panel->CreateChartList(classes);
  ASSERT_EQ(panel->Charts.Count(), 1);
  QRect shown;
  {
    ModalAnswers answers([&](QDialog* form) {
      shown = form->geometry();
      return int(QDialog::Rejected);
    });
    panel->ShowSubGallery();
  }
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.x() + shown.width(), area.x() + area.width() - 2);
  EXPECT_EQ(shown.y() + shown.height(), area.y() + area.height() - 2);
}

// The pop-up sees the keys before its windows: keys typed into a sub cell's window (where a
// click leaves the focus) move the selection and choose, Escape cancels.
TEST_F(GalleryPanel, SubGalleryKeysTypedIntoACellReachThePopUp) {
  const TClassInfo* classes[] = {TBarSeries::StaticClass()};
  QWidget window;
  panel->CreateWindow(&window);
  window.show();
  panel->CreateChartList(classes);
  TGalleryChart* cell = panel->SelectedChart;
  ASSERT_NE(cell, nullptr);
  auto press = [](TGalleryChart* target, int key) {
    QWidget* host = target->Host();
    if (!host) return false;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(host, &down);
    return true;
  };
  int afterRight = -1;
  {
    ModalAnswers answers([&](QDialog* form) {
      TChartGalleryPanel* sub = panel->SubGalleryPanel();
      sub->SelectChart(sub->Charts[1]);
      EXPECT_TRUE(press(sub->Charts[1], Qt::Key_Right));
      afterRight = sub->Charts.IndexOf(sub->SelectedChart);
      EXPECT_TRUE(press(sub->SelectedChart, Qt::Key_Return));
      return form->result();
    });
    panel->ShowSubGallery();
  }
  EXPECT_EQ(afterRight, 2);
  EXPECT_EQ(cell->Tag, 2);
  // Escape typed into a cell cancels: the cell keeps its variant.
  int result = -1;
  {
    ModalAnswers answers([&](QDialog* form) {
      TChartGalleryPanel* sub = panel->SubGalleryPanel();
      sub->SelectChart(sub->Charts[3]);
      EXPECT_TRUE(press(sub->Charts[3], Qt::Key_Escape));
      result = form->result();
      return result;
    });
    panel->ShowSubGallery();
  }
  EXPECT_EQ(result, int(QDialog::Rejected));
  EXPECT_EQ(cell->Tag, 2);
}

// The bar's triangle lies in its 8 x 8 box at (4, 2): nothing of it is drawn outside the box.
TEST_F(GalleryPanel, SubGalleryBarTriangleStaysInItsBox) {
  const TClassInfo* classes[] = {TBarSeries::StaticClass()};
  panel->CreateChartList(classes);
  QImage bar;
  {
    ModalAnswers answers([&](QDialog* form) {
      if (QWidget* w = form->findChild<QWidget*>("SubGalleryBar")) bar = w->grab().toImage();
      return int(QDialog::Rejected);
    });
    panel->ShowSubGallery();
  }
  ASSERT_FALSE(bar.isNull());
  const QRect box(4, 2, 8, 8);
  int inside = 0, outside = 0;
  for (int y = 0; y < bar.height(); ++y)
    for (int x = 0; x < std::min(bar.width(), 20); ++x)
      if ((bar.pixel(x, y) & 0xFFFFFF) == 0) ++(box.contains(x, y) ? inside : outside);
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);
}

// The mouse over a cell draws a one-pixel 3D frame; once it left, the frame is in the cell's own
// colour; a cell it never entered shows its own drawing (a selected cell its whole bevel).
TEST_F(GalleryPanel, HotFrameOnEnterAndTheCellsColourAfterLeaving) {
  types.AddLines(3);
  panel->SetColor(TColor(0x00C0FF));
  QWidget window;
  panel->CreateWindow(&window);
  window.resize(400, 300);
  window.show();
  panel->CreateGalleryPage(kTestPage);
  ASSERT_EQ(panel->Charts.Count(), 3);
  TGalleryChart* selected = panel->Charts[0];
  TGalleryChart* cell = panel->Charts[1];
  ASSERT_EQ(panel->SelectedChart, selected);
  cell->SetColor(clYellow);
  auto shot = [](TGalleryChart* c) { return c->Host()->grab().toImage(); };
  auto rgb = [](const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
  const QRgb panelColour = QColor(0xFF, 0xC0, 0x00).rgb() & 0xFFFFFF, yellow = 0xFFFF00;

  // Never entered: the cell's own drawing at its edge, nothing of the panel's colour.
  QImage image = shot(cell);
  const int w = image.width(), h = image.height();
  EXPECT_EQ(rgb(image, 0, 0), yellow);
  EXPECT_EQ(rgb(image, w - 1, h - 1), yellow);
  const QImage selectedBefore = shot(selected);
  EXPECT_NE(rgb(selectedBefore, 0, 0), panelColour);

  cell->MouseEnter();
  EXPECT_TRUE(cell->Hot());
  image = shot(cell);
  EXPECT_EQ(rgb(image, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(rgb(image, w / 2, 0), 0xFFFFFFu);
  EXPECT_EQ(rgb(image, w - 1, h - 1), 0x808080u);
  EXPECT_EQ(rgb(image, 0, h / 2), 0xFFFFFFu);

  cell->MouseLeave();
  image = shot(cell);
  for (const QPoint& p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(w - 1, h - 1), QPoint(0, h - 1)})
    EXPECT_EQ(rgb(image, p.x(), p.y()), yellow) << p.x() << "," << p.y();
}

// Keyboard focus moving onto a cell (Tab) selects it, as a click does.
TEST_F(GalleryPanel, FocusSelectsACell) {
  types.AddLines(3);
  QWidget window;
  panel->CreateWindow(&window);
  window.show();
  panel->CreateGalleryPage(kTestPage);
  ASSERT_EQ(panel->Charts.Count(), 3);
  EXPECT_EQ(panel->SelectedChart, panel->Charts[0]);
  int changed = 0;
  panel->OnChangeChart = [&](TComponent*) { ++changed; };
  QWidget* second = panel->Charts[1]->Host();
  ASSERT_NE(second, nullptr);
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(second, &in);
  EXPECT_EQ(panel->SelectedChart, panel->Charts[1]);
  EXPECT_TRUE(panel->Charts[1]->Focused());
  EXPECT_FALSE(panel->Charts[0]->Focused());
  EXPECT_EQ(changed, 1);
}

// The smooth drawing at twice the size hides the title and leaves a top margin of 30 in the
// cell's own margin units (percent), then gives the cell back its title and margins.
TEST_F(GalleryPanel, SmoothDrawingKeepsTheCellsMarginUnits) {
  types.AddLines(1);
  panel->SetSmooth(true);
  panel->CreateGalleryPage(kTestPage);
  ASSERT_EQ(panel->Charts.Count(), 1);
  TGalleryChart* cell = panel->Charts[0];
  ASSERT_EQ(cell->MarginUnits(), muPercent);
  const int marginTop = cell->MarginTop();
  struct Pass {
    TKivUnits units;
    int marginTop, height, chartTop;
  };
  std::vector<Pass> hidden;  // the passes drawn without the title: the smooth one
  cell->OnBeforeDrawSeries = [&](TComponent*) {
    if (!cell->Title()->Visible())
      hidden.push_back({cell->MarginUnits(), cell->MarginTop(), cell->Height(), cell->ChartRect().Top});
  };
  QWidget window;
  window.resize(400, 300);
  panel->CreateWindow(&window);
  window.show();
  cell->Host()->grab();
  ASSERT_FALSE(hidden.empty());
  for (const Pass& pass : hidden) {
    EXPECT_EQ(pass.units, muPercent);
    EXPECT_EQ(pass.marginTop, 30);
    // 30 percent of the doubled height lies above the plot.
    EXPECT_GE(pass.chartTop, 2 * pass.height * 30 / 100);
  }
  EXPECT_EQ(cell->MarginUnits(), muPercent);
  EXPECT_EQ(cell->MarginTop(), marginTop);
  EXPECT_TRUE(cell->Title()->Visible());
}

// ---------------------------------------------------------------- the dialogs

struct GalleryDialogs : ::testing::Test {
  TestPageTypes types;
  TChart chart{nullptr};
  GalleryDialogs() {
    chart.SetName("Chart1");
    RegisterKivBasicFunction(TCustomKivFunction::StaticClass(), &kCustomText);
  }
  ~GalleryDialogs() override { UnRegisterKivFunctions({TCustomKivFunction::StaticClass()}); }
};

TEST_F(GalleryDialogs, AddsASeriesOfEachRegisteredType) {
  std::vector<const TKivSeriesType*> offered;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TKivSeriesType* t = KivSeriesTypes().Get(i);
    if (t->SampleSeriesCount > 0 && t->VariantIndex == 0 && t->Tab() != kTestPage) offered.push_back(t);
  }
  // The standard types at least, and a function.
  ASSERT_GE(offered.size(), 8u);
  for (const TKivSeriesType* t : offered) {
    const TClassInfo* seriesClass = t->SeriesKind ? t->SeriesKind : TLineSeries::StaticClass();
    bool found = false;
    ModalAnswers answers([&](QDialog* dialog) {
      auto* gallery = dynamic_cast<TKivGallery*>(dialog);
      found = gallery && PickInGallery(gallery, seriesClass, t->FunctionKind);
      return found ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    const int before = chart.SeriesCount();
    TChartSeries* added = CreateNewSeriesGallery(nullptr, &chart);
    EXPECT_TRUE(found) << t->Caption().toStdString();
    ASSERT_NE(added, nullptr) << t->Caption().toStdString();
    EXPECT_EQ(added->ClassType(), seriesClass) << t->Caption().toStdString();
    EXPECT_EQ(added->FunctionType() ? added->FunctionType()->ClassType() : nullptr, t->FunctionKind);
    EXPECT_EQ(added->ParentChart(), &chart);
    EXPECT_EQ(chart.SeriesCount(), before + 1);
    EXPECT_EQ(added->Owner(), &chart);
  }
}

TEST_F(GalleryDialogs, CancelAddsNothing) {
  ModalAnswers answers([](QDialog*) { return int(QDialog::Rejected); });
  EXPECT_EQ(CreateNewSeriesGallery(nullptr, &chart), nullptr);
  EXPECT_EQ(chart.SeriesCount(), 0);
}

TEST_F(GalleryDialogs, ChangingTheTypeKeepsPointsTitleAndPlace) {
  auto* first = new TLineSeries(&chart);
  first->SetName("Series1");
  chart.AddSeries(first);
  TChartSeries* series = new TLineSeries(&chart);
  series->SetName("Series2");
  chart.AddSeries(series);
  series->SetTitle(QStringLiteral("Давление"));
  const std::vector<std::pair<double, double>> points{{1, 10}, {2, -3.5}, {4, 7}, {8, 0}};
  for (const auto& [x, y] : points) series->AddXY(x, y, QStringLiteral("p%1").arg(x));
  ModalAnswers answers([](QDialog* dialog) {
    auto* gallery = dynamic_cast<TKivGallery*>(dialog);
    // Changing a type offers no functions.
    EXPECT_EQ(gallery->TabTypes->count(), 1);
    return PickInGallery(gallery, TBarSeries::StaticClass(), nullptr) ? int(QDialog::Accepted)
                                                                       : int(QDialog::Rejected);
  });
  TChartSeries* created = ChangeSeriesTypeGallery(nullptr, series);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(series, created);
  EXPECT_EQ(series->ClassType(), TBarSeries::StaticClass());
  EXPECT_EQ(series->Title(), QStringLiteral("Давление"));
  EXPECT_EQ(series->Name(), "Series2");
  ASSERT_EQ(series->Count(), int(points.size()));
  for (int i = 0; i < series->Count(); ++i) {
    EXPECT_EQ(series->XValue(i), points[size_t(i)].first);
    EXPECT_EQ(series->YValue(i), points[size_t(i)].second);
    EXPECT_EQ(series->GetXLabel(i), QStringLiteral("p%1").arg(points[size_t(i)].first));
  }
  EXPECT_EQ(chart.SeriesCount(), 2);
  EXPECT_EQ(chart.Series(1), series);
  EXPECT_EQ(chart.Series(0), first);
}

TEST_F(GalleryDialogs, ChangingAllSeriesFollowsTheFirst) {
  for (int i = 0; i < 3; ++i) {
    auto* s = new TLineSeries(&chart);
    chart.AddSeries(s);
    s->AddXY(i, i);
  }
  ModalAnswers answers([](QDialog* dialog) {
    return PickInGallery(dynamic_cast<TKivGallery*>(dialog), TPointSeries::StaticClass(), nullptr)
               ? int(QDialog::Accepted)
               : int(QDialog::Rejected);
  });
  ChangeAllSeriesGallery(nullptr, &chart);
  ASSERT_EQ(chart.SeriesCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(chart.Series(i)->ClassType(), TPointSeries::StaticClass());
    EXPECT_EQ(chart.Series(i)->YValue(0), i);
  }
}

TEST_F(GalleryDialogs, ChangingToTheSameTypeCreatesNothing) {
  TChartSeries* series = new TLineSeries(&chart);
  chart.AddSeries(series);
  series->AddXY(1, 2);
  TChartSeries* kept = series;
  ModalAnswers answers([](QDialog* dialog) {
    return PickInGallery(dynamic_cast<TKivGallery*>(dialog), TLineSeries::StaticClass(), nullptr)
               ? int(QDialog::Accepted)
               : int(QDialog::Rejected);
  });
  EXPECT_EQ(ChangeSeriesTypeGallery(nullptr, series), nullptr);
  EXPECT_EQ(series, kept);
  EXPECT_EQ(chart.SeriesCount(), 1);
  EXPECT_EQ(chart.Series(0)->Count(), 1);
}

TEST_F(GalleryDialogs, ListBoxHooksAddAndRetypeThroughTheGallery) {
  ASSERT_TRUE(KivAddGalleryProc);
  ASSERT_TRUE(KivChangeGalleryProc);
  const TClassInfo* pick = TPointSeries::StaticClass();
  ModalAnswers answers([&](QDialog* dialog) {
    return PickInGallery(dynamic_cast<TKivGallery*>(dialog), pick, nullptr) ? int(QDialog::Accepted)
                                                                            : int(QDialog::Rejected);
  });
  TChartListBox list;
  list.SetChart(&chart);
  TChartSeries* added = list.AddSeriesGallery();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->ClassType(), TPointSeries::StaticClass());
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(KivAddGalleryProc(&chart, nullptr, nullptr), nullptr);
  pick = TAreaSeries::StaticClass();
  TChartSeries* series = added;
  EXPECT_EQ(KivChangeGalleryProc(&chart, series), TAreaSeries::StaticClass());
  EXPECT_EQ(chart.Series(0), series);
  EXPECT_EQ(series->ClassType(), TAreaSeries::StaticClass());
}

TEST_F(GalleryDialogs, FunctionTypeGivesASeriesWithThatFunction) {
  ModalAnswers answers([](QDialog* dialog) {
    return PickInGallery(dynamic_cast<TKivGallery*>(dialog), TLineSeries::StaticClass(),
                         TCustomKivFunction::StaticClass())
               ? int(QDialog::Accepted)
               : int(QDialog::Rejected);
  });
  TChartSeries* added = CreateNewSeriesGallery(nullptr, &chart);
  ASSERT_NE(added, nullptr);
  ASSERT_NE(added->FunctionType(), nullptr);
  EXPECT_EQ(added->FunctionType()->ClassType(), TCustomKivFunction::StaticClass());
  // The functions gallery lists functions only.
  const TClassInfo* picked = nullptr;
  {
    ModalAnswers functions([&](QDialog* dialog) {
      auto* gallery = dynamic_cast<TKivGallery*>(dialog);
      EXPECT_EQ(gallery->TabTypes->count(), 1);
      for (TGalleryChart* cell : gallery->ChartGalleryPanel1->Charts) EXPECT_NE(FirstSeries(cell)->FunctionType(), nullptr);
      return PickInGallery(gallery, TLineSeries::StaticClass(), TCustomKivFunction::StaticClass())
                 ? int(QDialog::Accepted)
                 : int(QDialog::Rejected);
    });
    picked = GetChartGalleryFunction(nullptr);
  }
  EXPECT_EQ(picked, TCustomKivFunction::StaticClass());
}

TEST_F(GalleryDialogs, PaletteAndThreeDOfTheStandardGalleryGoToTheChart) {
  chart.SetView3D(true);
  ModalAnswers answers([](QDialog* dialog) {
    auto* gallery = dynamic_cast<TKivGallery*>(dialog);
    gallery->SetPalette(5);
    gallery->CB3D->setChecked(false);
    return PickInGallery(gallery, TBarSeries::StaticClass(), nullptr) ? int(QDialog::Accepted)
                                                                      : int(QDialog::Rejected);
  });
  ASSERT_NE(CreateNewSeriesGallery(nullptr, &chart), nullptr);
  EXPECT_EQ(chart.ColorPaletteIndex(), 5);
  EXPECT_FALSE(chart.View3D());
}

// Series added one after another take free palette colours: never one another series has, nor
// the chart's or the back wall's colour. The white of the legend box and the floor is free (the
// legend outlines a symbol of its own colour): the fifth entry of the default palette is white.
TEST_F(GalleryDialogs, AddedSeriesTakeFreeColoursOffTheBackground) {
  chart.SetView3D(true);
  ModalAnswers answers([](QDialog* dialog) {
    return PickInGallery(dynamic_cast<TKivGallery*>(dialog), TBarSeries::StaticClass(), nullptr)
               ? int(QDialog::Accepted)
               : int(QDialog::Rejected);
  });
  ASSERT_EQ(chart.Legend()->Color(), clWhite);
  ASSERT_EQ(chart.BottomWall()->Color(), clWhite);
  bool white = false;
  for (int i = 0; i < 6; ++i) {
    TChartSeries* added = CreateNewSeriesGallery(nullptr, &chart);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added->GetSeriesColor(), chart.Color()) << i;
    EXPECT_NE(added->GetSeriesColor(), chart.BackWall()->Color()) << i;
    white = white || added->GetSeriesColor() == clWhite;
    for (int j = 0; j < i; ++j) EXPECT_NE(chart.Series(j)->GetSeriesColor(), added->GetSeriesColor()) << i;
  }
  EXPECT_TRUE(white);
}

TEST_F(GalleryDialogs, GalleryModeOneOpensTheAlternateGallery) {
  TChartGalleryPanel::SaveMode(1);
  sysutils::ScopeGuard back([] { TChartGalleryPanel::SaveMode(0); });
  TManyVariantsSeries::Variants = 17;
  RegisterKivSeries(TManyVariantsSeries::StaticClass(), &kManyText, &kTestPage, 1);
  struct Case {
    int variants, rows;
  };
  for (const Case c : {Case{17, 5}, Case{12, 3}}) {
    TManyVariantsSeries::Variants = c.variants;
    int rows = -1, cells = -1;
    ModalAnswers answers([&](QDialog* dialog) {
      auto* form = dynamic_cast<TKivGalleryForm*>(dialog);
      if (!form) return int(QDialog::Rejected);
      form->CBPage->setCurrentIndex(form->CBPage->findText(kTestPage));
      EXPECT_EQ(form->LBSeries->count(), 1);
      rows = form->ChartGalleryPanel1->NumRows();
      cells = form->ChartGalleryPanel1->Charts.Count();
      form->ChartGalleryPanel1->SelectChart(form->ChartGalleryPanel1->Charts[1]);
      return int(QDialog::Accepted);
    });
    const int palette = chart.ColorPaletteIndex();
    TChartSeries* added = CreateNewSeriesGallery(nullptr, &chart);
    EXPECT_EQ(cells, c.variants);
    EXPECT_EQ(rows, c.rows) << c.variants;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ClassType(), TManyVariantsSeries::StaticClass());
    // The alternate gallery has no palette: the chart keeps its own.
    EXPECT_EQ(chart.ColorPaletteIndex(), palette);
  }
}

// A stored size is never below a hundred, whatever its sign; a missing one keeps the form's.
TEST_F(GalleryDialogs, RememberedSizeIsNeverBelowAHundred) {
  struct Case {
    std::optional<int> width, height;
    int shownWidth, shownHeight;
  };
  const Case cases[] = {
      {50, 520, 100, 520},
      {-20, -1, 100, 100},
      {0, 100, 100, 100},
      {std::nullopt, 300, 470, 300},
      {480, std::nullopt, 480, 427},
  };
  auto store = [](const char* name, std::optional<int> value) {
    if (value) {
      KivSaveIntegerOption(name, *value);
      return;
    }
    QSettings key(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
    key.remove(QStringLiteral("Editor/") + name);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width.value_or(-999) << " x " << c.height.value_or(-999));
    store("GalleryWidth", c.width);
    store("GalleryHeight", c.height);
    {
      TKivGallery gallery;
      gallery.FormShow();
      EXPECT_EQ(gallery.width(), c.shownWidth);
      EXPECT_EQ(gallery.height(), c.shownHeight);
      gallery.resize(480, 400);
    }
    EXPECT_EQ(KivReadIntegerOption("GalleryWidth", -1), 480);
    EXPECT_EQ(KivReadIntegerOption("GalleryHeight", -1), 400);
  }
}

// The standard gallery has no default button: Enter on its tabs, boxes or palette leaves it open
// (also after the buttons had the focus); Enter on a focused button presses that button, and
// Enter on the panel chooses the selected cell.
TEST_F(GalleryDialogs, EnterAcceptsOnlyFromTheCellsOrTheOkButton) {
  TKivGallery gallery;
  gallery.show();
  QApplication::processEvents();
  ASSERT_NE(gallery.ChartGalleryPanel1->SelectedChart, nullptr);
  auto enterOn = [&](QWidget* target) {
    gallery.setResult(-1);
    if (!gallery.isVisible()) gallery.show();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    return gallery.isVisible() ? -1 : gallery.result();
  };
  struct Case {
    const char* name;
    QWidget* target;
    int result;  // -1: still open
  };
  const Case cases[] = {
      {"types tab", gallery.TabTypes, -1},
      {"pages tab", gallery.TabPages, -1},
      {"3D", gallery.CB3D, -1},
      {"Cancel", gallery.BCancel, int(QDialog::Rejected)},
      {"smooth after Cancel", gallery.CBSmooth, -1},
      {"OK", gallery.BOk, int(QDialog::Accepted)},
      {"palette after OK", gallery.CBPalette, -1},
      {"the selected cell", gallery.ChartGalleryPanel1->SelectedChart->Host(), int(QDialog::Accepted)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.target, nullptr);
    EXPECT_EQ(enterOn(c.target), c.result);
  }
}

// Under the offscreen platform: the standard page drawn, one picture kept for a person to look
// at, and every cell with a drawing of its own (not just its background).
TEST_F(GalleryDialogs, EveryCellDrawsItsType) {
  // At the size asked for here, whatever size an earlier gallery left remembered: in cells much
  // smaller, a sample line rising steadily shows little more than the dark edge of its 3D band.
  KivSaveBoolOption("RememberGallerySize", false);
  sysutils::ScopeGuard remember([] { KivSaveBoolOption("RememberGallerySize", true); });
  TKivGallery gallery;
  gallery.resize(640, 520);
  gallery.show();
  QApplication::processEvents();
  const QImage shot = gallery.grab().toImage();
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR "/tests/chart_gallery");
  QDir().mkpath(dir);
  EXPECT_TRUE(shot.save(dir + "/gallery.png"));
  TChartGalleryPanel* panel = gallery.ChartGalleryPanel1;
  ASSERT_GE(panel->Charts.Count(), 8);
  for (TGalleryChart* cell : panel->Charts) {
    // Pixels in colours that are not greys (the series' palette colours) and that go when the
    // series are hidden: the cell's own drawing, not its blue title or its axes. A line over
    // random sample values may lie nearly flat and short, so a few pixels are enough.
    const QImage image = cell->Host()->grab().toImage();
    for (int i = 0; i < cell->SeriesCount(); ++i) cell->Series(i)->SetActive(false);
    const QImage empty = cell->Host()->grab().toImage();
    for (int i = 0; i < cell->SeriesCount(); ++i) cell->Series(i)->SetActive(true);
    ASSERT_EQ(image.size(), empty.size());
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        const bool grey = std::abs(c.red() - c.green()) <= 40 && std::abs(c.green() - c.blue()) <= 40;
        if (!grey && image.pixel(x, y) != empty.pixel(x, y)) ++coloured;
      }
    EXPECT_GT(coloured, 8) << cell->Title()->TextAsOneLine().toStdString();
  }
  // Smooth: the cells drawn again at twice their size and shrunk; the option is stored at once.
  gallery.CBSmooth->setChecked(true);
  gallery.CBSmoothClick();
  EXPECT_TRUE(TChartGalleryPanel::DefaultSmooth());
  QApplication::processEvents();
  EXPECT_TRUE(gallery.grab().toImage().save(dir + "/gallery-smooth.png"));
  gallery.CBSmooth->setChecked(false);
  gallery.CBSmoothClick();
  EXPECT_FALSE(TChartGalleryPanel::DefaultSmooth());

  gallery.TabTypes->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(gallery.grab().toImage().save(dir + "/gallery-functions.png"));
  ASSERT_GE(panel->Charts.Count(), 1);
  for (TGalleryChart* cell : panel->Charts) EXPECT_GT(FirstSeries(cell)->Count(), 0);

  TKivGalleryForm alternate;
  alternate.resize(640, 420);
  alternate.show();
  QApplication::processEvents();
  EXPECT_TRUE(alternate.grab().toImage().save(dir + "/gallery-alternate.png"));
}


// A chart as a user makes it: archive points on a date-time axis labelled hourly with seconds,
// and a bar series added from the gallery. Saved and loaded into a fresh chart it must draw
// the same, pixel for pixel, in both file forms.
TEST_F(GalleryDialogs, ASavedChartLoadsAndDrawsTheSame) {
  for (const bool textForm : {false, true}) {
    SCOPED_TRACE(textForm ? "text form" : "binary form");
    TChart made{nullptr};
    made.SetName("Chart1");
    made.SetBounds(0, 0, 500, 320);
    auto* archive = new TLineSeries(&made);
    archive->SetName("Series1");
    made.AddSeries(archive);
    archive->XValues()->SetDateTime(true);
    const double start = 46000 + 17.0 / 24;  // 17:00
    for (int i = 0; i <= 10; ++i) archive->AddXY(start + i / 48.0, (i * 7) % 11);
    made.BottomAxis()->SetDateTimeFormat(QStringLiteral("hh:nn:ss"));
    made.BottomAxis()->SetDesiredIncrement(1.0 / 24);

    ModalAnswers answers([](QDialog* dialog) {
      return PickInGallery(dynamic_cast<TKivGallery*>(dialog), TBarSeries::StaticClass(), nullptr)
                 ? int(QDialog::Accepted)
                 : int(QDialog::Rejected);
    });
    ASSERT_TRUE(KivAddGalleryProc);
    TChartSeries* bar = KivAddGalleryProc(&made, &made, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->ClassType(), TBarSeries::StaticClass());
    for (int i = 0; i <= 10; i += 2) bar->AddXY(start + i / 48.0, 3 + i % 4);
    const QImage before = RenderChart(&made, textForm ? "saved-chart-text" : "saved-chart");

    TMemoryStream file;
    SaveChartToStream(&made, file, true, textForm);
    file.SetPosition(0);
    TChart fresh{nullptr};
    fresh.SetName("Chart1");
    fresh.SetBounds(0, 0, 500, 320);
    TCustomAxisPanel* target = &fresh;
    LoadChartFromStream(target, file);
    ASSERT_EQ(fresh.SeriesCount(), 2);
    EXPECT_EQ(fresh.Series(1)->GetSeriesColor(), bar->GetSeriesColor());
    EXPECT_EQ(fresh.BottomAxis()->DateTimeFormat(), made.BottomAxis()->DateTimeFormat());
    EXPECT_EQ(fresh.BottomAxis()->Increment(), made.BottomAxis()->Increment());
    const QImage after = RenderChart(&fresh, textForm ? "loaded-chart-text" : "loaded-chart");
    // Same process, same fonts: the pictures must be equal.
    EXPECT_TRUE(after == before);
  }
}

}  // namespace
