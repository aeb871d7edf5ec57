// The editor's tools tab and the tools gallery.
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include "EditorChart.h"
#include "KivEditTools.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivPanelHost.h"
#include "KivStore.h"
#include "KivToolsGallery.h"
#include "PropTable.h"
#include "ScopeGuard.h"

namespace {
class TTestTool : public TKivCustomTool {
  KIV_CLASS(TTestTool, TKivCustomTool)

 public:
  using TKivCustomTool::TKivCustomTool;
  QString Description() const override { return "Test tool"; }
  QString LongDescription() const override { return "Does nothing, for the tests."; }
  QString GetEditorClass() const override { return "TTestToolPage"; }
};
KIV_IMPLEMENT(TTestTool)

// A tool whose page nobody registered.
class TPagelessTool : public TKivCustomTool {
  KIV_CLASS(TPagelessTool, TKivCustomTool)

 public:
  using TKivCustomTool::TKivCustomTool;
  QString Description() const override { return "Pageless"; }
  QString GetEditorClass() const override { return "TNoSuchToolPage"; }
};
KIV_IMPLEMENT(TPagelessTool)

class TTestSeriesTool : public TKivCustomToolSeries {
  KIV_CLASS(TTestSeriesTool, TKivCustomToolSeries)

 public:
  using TKivCustomToolSeries::TKivCustomToolSeries;
  QString Description() const override { return "Series test tool"; }
};
KIV_IMPLEMENT(TTestSeriesTool)

class TTestAxisTool : public TKivCustomToolAxis {
  KIV_CLASS(TTestAxisTool, TKivCustomToolAxis)

 public:
  using TKivCustomToolAxis::TKivCustomToolAxis;
  QString Description() const override { return "Axis test tool"; }
};
KIV_IMPLEMENT(TTestAxisTool)

// A test tool that names another page than the one bound to its ancestor's class.
class TRenamedPageTool : public TTestTool {
  KIV_CLASS(TRenamedPageTool, TTestTool)

 public:
  using TTestTool::TTestTool;
  QString Description() const override { return "Renamed page tool"; }
  QString GetEditorClass() const override { return "TOtherToolPage"; }
};
KIV_IMPLEMENT(TRenamedPageTool)

class TOtherToolPage : public QDialog {
 public:
  using QDialog::QDialog;
};

// While set, a tool page does not let itself be closed (as one with a running animation).
bool gPageStays = false;

class TTestToolPage : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (gPageStays)
      event->ignore();
    else
      QDialog::closeEvent(event);
  }
};
}  // namespace

namespace {
struct ToolsTest : EditorTest {
  TEditorChart C{1};
  std::unique_ptr<TFormKivTools> Page;
  std::vector<TKivCustomTool*> Added, Deleted;
  void SetUp() override {
    EditorTest::SetUp();
    RegisterKivTools({TTestTool::StaticClass(), TPagelessTool::StaticClass(), TTestSeriesTool::StaticClass()});
    RegisterClass(KIV_FORM_CLASS(TTestToolPage));
    RegisterEditorPage<TTestTool>(KIV_FORM_CLASS(TTestToolPage));
  }
  void TearDown() override {
    Page.reset();
    UnRegisterKivTools({TTestTool::StaticClass(), TPagelessTool::StaticClass(), TTestSeriesTool::StaticClass()});
    UnRegisterEditorPage<TTestTool>(KIV_FORM_CLASS(TTestToolPage));
    UnRegisterClass(KIV_FORM_CLASS(TTestToolPage));
    EditorTest::TearDown();
  }
  TFormKivTools* Open() {
    Page = std::make_unique<TFormKivTools>();
    Page->SetTools(C.Chart->Tools());
    Page->OnAddedTool = [this](TKivCustomTool* t) { Added.push_back(t); };
    Page->OnDeletedTool = [this](TKivCustomTool* t) { Deleted.push_back(t); };
    Page->FormShow();
    return Page.get();
  }
  std::vector<TKivCustomTool*> Order() const { return {C.Chart->Tools()->begin(), C.Chart->Tools()->end()}; }
};

// The gallery picks the entry of that description, on whichever tab it is.
ui::TModalHook PickInGallery(const QString& description) {
  return [description](QDialog* d) {
    auto* g = dynamic_cast<TKivToolsGallery*>(d);
    EXPECT_NE(g, nullptr);
    if (!g) return int(QDialog::Rejected);
    for (int tab = 0; tab < g->TabControl1->count(); ++tab) {
      g->TabControl1->setCurrentIndex(tab);
      for (int i = 0; i < g->LBTool->count(); ++i)
        if (g->LBTool->item(i)->text() == description) {
          g->LBTool->setCurrentRow(i);
          EXPECT_TRUE(g->BOk->isEnabled());
          return int(QDialog::Accepted);
        }
    }
    return int(QDialog::Rejected);
  };
}
}  // namespace

TEST_F(ToolsTest, GallerySortsToolTypesIntoTheirTabs) {
  TKivToolsGallery g;
  g.FormShow();
  EXPECT_EQ(g.windowTitle(), "Chart Tools Gallery");
  EXPECT_FALSE(g.PanelDemos->isVisibleTo(&g));
  EXPECT_EQ(g.width(), 300);
  auto listed = [&g](int tab) {
    g.TabControl1->setCurrentIndex(tab);
    QStringList texts;
    for (int i = 0; i < g.LBTool->count(); ++i) texts << g.LBTool->item(i)->text();
    return texts;
  };
  EXPECT_TRUE(listed(TKivToolsGallery::ttSeries).contains("Series test tool"));
  // The axis tab lists axis tools only, and choosing no row leaves OK off.
  const QStringList axisTools = listed(TKivToolsGallery::ttAxis);
  EXPECT_FALSE(axisTools.contains("Axis test tool"));
  EXPECT_FALSE(axisTools.contains("Series test tool"));
  EXPECT_FALSE(g.BOk->isEnabled());
  const QStringList other = listed(TKivToolsGallery::ttOther);
  EXPECT_TRUE(other.contains("Test tool"));
  EXPECT_FALSE(other.contains("Series test tool"));
  g.LBTool->setCurrentRow(int(other.indexOf("Test tool")));
  EXPECT_EQ(g.SelectedTool(), TTestTool::StaticClass());
  EXPECT_EQ(g.Memo1->toPlainText(), "Does nothing, for the tests.");
  EXPECT_TRUE(g.BOk->isEnabled());

  RegisterKivTools({TTestAxisTool::StaticClass()});
  sysutils::ScopeGuard unregister([] { UnRegisterKivTools({TTestAxisTool::StaticClass()}); });
  EXPECT_EQ(listed(TKivToolsGallery::ttAxis), axisTools + QStringList({"Axis test tool"}));
}

// The gallery's icons let the list show through their transparent colour: no magenta boxes, and
// the pictures themselves are there.
TEST_F(ToolsTest, GalleryIconsShowTheListThroughTheirBackground) {
  TKivToolsGallery g;
  g.FormShow();
  g.show();
  int pictures = 0;
  for (int tab : {TKivToolsGallery::ttSeries, TKivToolsGallery::ttAxis, TKivToolsGallery::ttOther}) {
    g.TabControl1->setCurrentIndex(tab);
    g.LBTool->clearSelection();
    g.LBTool->setCurrentRow(-1);
    const QImage shot = g.LBTool->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor base = g.LBTool->palette().color(QPalette::Base);
    int magenta = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb p = shot.pixel(x, y);
        if (qRed(p) > 240 && qGreen(p) < 16 && qBlue(p) > 240) ++magenta;
        // The icon's column: anything but the list's colour is picture.
        if (x >= 2 && x < 18 && QColor(p) != base) ++pictures;
      }
    EXPECT_EQ(magenta, 0) << "tab " << tab;
    // The icon's top-left corner is background in every tool bitmap: the list's colour.
    for (int row = 0; row < g.LBTool->count(); ++row) {
      const QRect r = g.LBTool->visualItemRect(g.LBTool->item(row));
      if (!shot.rect().contains(r.topLeft() + QPoint(2, 1))) continue;
      EXPECT_EQ(QColor(shot.pixel(r.left() + 2, r.top() + 1)), base) << g.LBTool->item(row)->text().toStdString();
    }
  }
  EXPECT_GT(pictures, 100);
}

TEST_F(ToolsTest, AddMakesTheChosenToolAndOpensItsPage) {
  TFormKivTools* p = Open();
  EXPECT_EQ(p->LBTools->count(), 0);
  EXPECT_FALSE(p->BDelete->isEnabled());
  ui::ModalHook = PickInGallery("Test tool");
  p->BAddClick();
  ASSERT_EQ(C.Chart->Tools()->Count(), 1);
  TKivCustomTool* tool = C.Chart->Tools()->Get(0);
  EXPECT_EQ(tool->ClassType(), TTestTool::StaticClass());
  EXPECT_EQ(tool->Owner(), C.Chart);  // the chart has no owner of its own
  EXPECT_EQ(tool->Name(), "ChartTool1");
  EXPECT_EQ(Added, std::vector<TKivCustomTool*>{tool});
  EXPECT_EQ(p->CurrentTool(), tool);
  ASSERT_NE(p->ToolEditor(), nullptr);
  EXPECT_NE(dynamic_cast<TTestToolPage*>(p->ToolEditor()), nullptr);
  EXPECT_EQ(KivFormTag(p->ToolEditor()), tool);
  EXPECT_EQ(p->ToolEditor()->parentWidget(), p->PanelToolEditor);
  EXPECT_TRUE(p->BDelete->isEnabled());
  // "Active" writes through.
  p->CBActive->click();
  EXPECT_FALSE(tool->Active());
  // A cancelled gallery adds nothing.
  ui::ModalHook = [](QDialog*) { return int(QDialog::Rejected); };
  p->BAddClick();
  EXPECT_EQ(C.Chart->Tools()->Count(), 1);
}

// Tools added to a chart without an owner are the chart's: each gets a name of its own, and the
// chart stored and read back has them all.
TEST_F(ToolsTest, AnOwnerlessChartKeepsTheToolsAddedToIt) {
  ASSERT_EQ(C.Chart->Owner(), nullptr);
  TFormKivTools* p = Open();
  ui::ModalHook = PickInGallery("Test tool");
  p->BAddClick();
  p->BAddClick();
  ASSERT_EQ(C.Chart->Tools()->Count(), 2);
  EXPECT_EQ(C.Chart->Tools()->Get(1)->Owner(), C.Chart);
  EXPECT_EQ(C.Chart->Tools()->Get(1)->Name(), "ChartTool2");
  TMemoryStream stream;
  SaveChartToStream(C.Chart, stream);
  stream.SetPosition(0);
  TCustomAxisPanel* loaded = nullptr;
  ASSERT_NO_THROW(LoadChartFromStream(loaded, stream));
  const std::unique_ptr<TCustomAxisPanel> owned(loaded);
  ASSERT_EQ(loaded->Tools()->Count(), 2);
  EXPECT_EQ(loaded->Tools()->Get(0)->ClassType(), TTestTool::StaticClass());
  EXPECT_EQ(loaded->Tools()->Get(1)->Name(), "ChartTool2");
}

TEST_F(ToolsTest, AToolWithoutARegisteredPageShowsNone) {
  auto* pageless = C.Chart->Tools()->Add<TPagelessTool>();
  auto* test = C.Chart->Tools()->Add<TTestTool>();
  TFormKivTools* p = Open();
  EXPECT_EQ(p->CurrentTool(), pageless);
  EXPECT_EQ(p->ToolEditor(), nullptr);
  p->LBTools->setCurrentRow(1);
  EXPECT_EQ(p->CurrentTool(), test);
  EXPECT_NE(p->ToolEditor(), nullptr);
  p->LBTools->setCurrentRow(0);
  EXPECT_EQ(p->ToolEditor(), nullptr);
}

// The page is the form class registered under the name the tool answers, whatever page its
// class or an ancestor's is bound to.
TEST_F(ToolsTest, ThePageIsTheFormNamedByTheTool) {
  RegisterClass(KIV_FORM_CLASS(TOtherToolPage));
  const sysutils::ScopeGuard unregister([] { UnRegisterClass(KIV_FORM_CLASS(TOtherToolPage)); });
  auto* renamed = C.Chart->Tools()->Add<TRenamedPageTool>();
  TFormKivTools* p = Open();
  ASSERT_EQ(p->CurrentTool(), renamed);
  EXPECT_NE(dynamic_cast<TOtherToolPage*>(p->ToolEditor()), nullptr);
  EXPECT_EQ(KivFormTag(p->ToolEditor()), renamed);
}

TEST_F(ToolsTest, APageThatMayNotCloseKeepsItsToolChosen) {
  auto* a = C.Chart->Tools()->Add<TTestTool>();
  auto* b = C.Chart->Tools()->Add<TTestTool>();
  TFormKivTools* p = Open();
  QWidget* page = p->ToolEditor();
  ASSERT_NE(page, nullptr);
  gPageStays = true;
  const sysutils::ScopeGuard leave([] { gPageStays = false; });
  p->LBTools->setCurrentRow(1);
  EXPECT_EQ(p->CurrentTool(), a);
  EXPECT_EQ(p->ToolEditor(), page);
  gPageStays = false;
  p->LBTools->setCurrentRow(1);
  EXPECT_EQ(p->CurrentTool(), b);
  ASSERT_NE(p->ToolEditor(), nullptr);
  EXPECT_EQ(KivFormTagged<TKivCustomTool>(p->ToolEditor()), b);
}

TEST_F(ToolsTest, GalleryView3DSwitchesTheChartOfTheDemo) {
  TEditorChart demo{1};
  const sysutils::ScopeGuard unhook([] { ToolsGalleryHook = nullptr; });
  for (const bool withChart : {false, true}) {
    ToolsGalleryHook = [&demo, withChart](TKivToolsGallery* g) {
      if (withChart)
        new TKivPanelHost(demo.Chart, g->PanelDemos);
      else
        new QLabel("a picture", g->PanelDemos);
    };
    TKivToolsGallery g;
    g.FormShow();
    g.TabControl1->setCurrentIndex(TKivToolsGallery::ttOther);
    for (int i = 0; i < g.LBTool->count(); ++i)
      if (g.LBTool->item(i)->text() == "Test tool") g.LBTool->setCurrentRow(i);
    ASSERT_EQ(g.SelectedTool(), TTestTool::StaticClass());
    EXPECT_EQ(g.CBView3D->isVisibleTo(&g), withChart);
    if (!withChart) continue;
    const bool was = demo.Chart->View3D();
    EXPECT_EQ(g.CBView3D->isChecked(), was);
    g.CBView3D->click();
    EXPECT_EQ(demo.Chart->View3D(), !was);
    g.CBView3D->click();
    EXPECT_EQ(demo.Chart->View3D(), was);
  }
}

TEST_F(ToolsTest, DeletingSelectsTheItemBeforeOrTheLast) {
  for (int i = 0; i < 5; ++i) C.Chart->Tools()->Add<TTestTool>()->SetName("T" + std::to_string(i));
  const std::vector<TKivCustomTool*> tools = Order();
  TFormKivTools* p = Open();
  // Refused: nothing goes.
  p->BDeleteClick();
  EXPECT_EQ(C.Chart->Tools()->Count(), 5);
  AnswerYes();
  p->LBTools->setCurrentRow(0);
  p->BDeleteClick();
  EXPECT_EQ(Deleted, std::vector<TKivCustomTool*>{tools[0]});
  EXPECT_EQ(p->CurrentTool(), tools[4]);  // the first of five: the (now) last
  p->LBTools->setCurrentRow(2);           // the fourth of the five
  ASSERT_EQ(p->CurrentTool(), tools[3]);
  p->BDeleteClick();
  EXPECT_EQ(p->CurrentTool(), tools[2]);  // the third
  EXPECT_EQ(Order(), (std::vector<TKivCustomTool*>{tools[1], tools[2], tools[4]}));
}

TEST_F(ToolsTest, MovingAToolChangesTheChartsOrder) {
  auto* a = C.Chart->Tools()->Add<TTestTool>();
  auto* b = C.Chart->Tools()->Add<TPagelessTool>();
  auto* d = C.Chart->Tools()->Add<TTestTool>();
  TFormKivTools* p = Open();
  p->LBTools->setCurrentRow(1);
  EXPECT_TRUE(p->BMoveUp->isEnabled());
  EXPECT_TRUE(p->BMoveDown->isEnabled());
  p->BMoveUpClick();
  EXPECT_EQ(Order(), (std::vector<TKivCustomTool*>{b, a, d}));
  EXPECT_EQ(p->CurrentTool(), b);
  EXPECT_EQ(p->ToolAt(1), a);
  EXPECT_FALSE(p->BMoveUp->isEnabled());
  p->LBTools->setCurrentRow(1);
  p->BMoveDownClick();
  EXPECT_EQ(Order(), (std::vector<TKivCustomTool*>{b, d, a}));
  EXPECT_FALSE(p->BMoveDown->isEnabled());
  for (TKivCustomTool* t : Order()) EXPECT_EQ(t->ParentChart(), C.Chart);
}

// Two tools that are not neighbours trade places in the list, the chart's collection and
// their owner's components (the order a stored chart writes them in); the tools between stay.
TEST_F(ToolsTest, SwappingExchangesTheTwoToolsEverywhere) {
  std::vector<TKivCustomTool*> t;
  for (int i = 0; i < 4; ++i) t.push_back(C.Chart->Tools()->Add<TTestTool>());
  TComponent* owner = t[0]->Owner();
  ASSERT_NE(owner, nullptr);
  auto ownerOrder = [owner] {
    std::vector<TComponent*> tools;
    for (TComponent* c : owner->ComponentList())
      if (dynamic_cast<TKivCustomTool*>(c)) tools.push_back(c);
    return tools;
  };
  ASSERT_EQ(ownerOrder(), (std::vector<TComponent*>{t[0], t[1], t[2], t[3]}));
  TFormKivTools* p = Open();
  p->SwapTool(0, 2);
  EXPECT_EQ(Order(), (std::vector<TKivCustomTool*>{t[2], t[1], t[0], t[3]}));
  EXPECT_EQ(p->ToolAt(0), t[2]);
  EXPECT_EQ(p->ToolAt(1), t[1]);
  EXPECT_EQ(p->ToolAt(2), t[0]);
  EXPECT_EQ(ownerOrder(), (std::vector<TComponent*>{t[2], t[1], t[0], t[3]}));
  p->SwapTool(3, 1);
  EXPECT_EQ(Order(), (std::vector<TKivCustomTool*>{t[2], t[3], t[0], t[1]}));
  EXPECT_EQ(ownerOrder(), (std::vector<TComponent*>{t[2], t[3], t[0], t[1]}));
}

TEST_F(ToolsTest, CloningInTreeModeAddsATreeNode) {
  C.Chart->Tools()->Add<TTestTool>();
  TChartEditForm f;
  f.SetTreeMode(true);
  f.SetChart(C.Chart);
  f.StartTab = cetTools;
  f.FormShow();
  ASSERT_NE(f.ToolsPage, nullptr);
  ASSERT_NE(f.ToolsNode, nullptr);
  EXPECT_EQ(f.ToolsNode->childCount(), 1);
  f.ToolsPage->SBCloneClick();
  EXPECT_EQ(C.Chart->Tools()->Count(), 2);
  EXPECT_EQ(f.ToolsPage->LBTools->count(), 2);
  EXPECT_EQ(f.ToolsPage->CurrentTool(), C.Chart->Tools()->Get(1));
  // The page beside the list edits the copy, not the original.
  ASSERT_NE(f.ToolsPage->ToolEditor(), nullptr);
  EXPECT_EQ(KivFormTag(f.ToolsPage->ToolEditor()), C.Chart->Tools()->Get(1));
  ASSERT_EQ(f.ToolsNode->childCount(), 2);
  EXPECT_EQ(f.ToolsNode->child(1)->text(0), "Test tool");
  // And a deleted tool's node goes.
  AnswerYes();
  f.ToolsPage->BDeleteClick();
  EXPECT_EQ(f.ToolsNode->childCount(), 1);
}

TEST_F(ToolsTest, ReloadFollowsToolsAddedElsewhere) {
  C.Chart->Tools()->Add<TTestTool>();
  TFormKivTools* p = Open();
  EXPECT_EQ(p->LBTools->count(), 1);
  auto* hidden = C.Chart->Tools()->Add<TTestTool>();
  hidden->SetShowInEditor(false);
  C.Chart->Tools()->Add<TPagelessTool>();
  p->Reload();
  EXPECT_EQ(p->LBTools->count(), 2);
  EXPECT_EQ(p->LBTools->item(1)->text(), "Pageless");
  // The list and the collection differ by the hidden tool: each reload fills and selects anew.
  p->LBTools->setCurrentRow(1);
  p->Reload();
  EXPECT_EQ(p->LBTools->currentRow(), 0);
  EXPECT_EQ(p->CurrentTool(), C.Chart->Tools()->Get(0));
}

// A tool's node shows that tool's page and nothing else: the tools tab's own handling (its
// reload, which builds anew the page of the tool chosen before) does not run on the way.
TEST_F(ToolsTest, AToolNodeBuildsOnlyItsOwnPage) {
  auto* first = C.Chart->Tools()->Add<TTestTool>();
  auto* second = C.Chart->Tools()->Add<TTestTool>();
  TChartEditForm f;
  f.SetTreeMode(true);
  f.SetChart(C.Chart);
  f.FormShow();
  ASSERT_NE(f.ToolsNode, nullptr);
  ASSERT_EQ(f.ToolsNode->childCount(), 2);
  // Counts the pages put into the tools page's editor panel.
  struct Counter : QObject {
    int Pages = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType()) ++Pages;
      return false;
    }
  };
  struct Step {
    QTreeWidgetItem* From;
    QTreeWidgetItem* To;
    TKivCustomTool* Tool;
  };
  for (const Step& step : {Step{f.ToolsNode, f.ToolsNode->child(1), second},
                           Step{f.ToolsNode->child(1), f.ToolsNode->child(0), first}}) {
    SCOPED_TRACE(step.To->text(0).toStdString());
    f.Tree->setCurrentItem(step.From);
    ASSERT_NE(f.ToolsPage, nullptr);
    Counter counter;
    f.ToolsPage->PanelToolEditor->installEventFilter(&counter);
    f.Tree->setCurrentItem(step.To);
    f.ToolsPage->PanelToolEditor->removeEventFilter(&counter);
    EXPECT_EQ(f.ToolsPage->CurrentTool(), step.Tool);
    EXPECT_EQ(f.ToolsPage->PanelToolEditor->parentWidget(), f.TreePanel);
    EXPECT_EQ(f.MainPage->currentWidget(), f.TabTools);
    EXPECT_EQ(counter.Pages, 1);
  }
}
