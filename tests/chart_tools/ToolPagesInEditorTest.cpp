// The tools' pages where the chart editor shows them: the "Tools" tab embeds the page each tool
// names, the "Paging" tab's "&Edit..." opens the page-number tool's page, and the toolbar's
// print button opens the preview with the chart's page navigator.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QSlider>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>

#include "ChildOfType.h"
#include "KivAnnToolEdit.h"
#include "KivAxisToolEdit.h"
#include "KivComma.h"
#include "KivEdiGene.h"
#include "KivEdiPage.h"
#include <QLineEdit>

#include "KivColorTools.h"
#include "KivColorToolsEdit.h"
#include "KivCursorTool.h"
#include "KivCursorToolEdit.h"
#include "KivAxisTools.h"
#include "KivAxisArrowEdit.h"
#include "KivAxisScrollEdit.h"
#include "KivImageTool.h"
#include "KivImageToolEdit.h"
#include "KivSeriesAnimEdit.h"
#include "KivSeriesAnimTool.h"
#include "KivDragMarksEdit.h"
#include "KivDragPoint.h"
#include "KivExtraLegendTool.h"
#include "KivSelectorTool.h"
#include "KivDragMarksTool.h"
#include "KivDrawLineEdit.h"
#include "KivDrawLineTool.h"
#include "KivGridBandTool.h"
#include "KivGridBandToolEdit.h"
#include "KivMarksTipTool.h"
#include "KivMarksTipToolEdit.h"
#include "KivNearestTool.h"
#include "KivNearestToolEditor.h"
#include "KivFibonacci.h"
#include "KivFibonacciEdit.h"
#include "KivGanttTool.h"
#include "KivGanttToolEdit.h"
#include "KivLinkTool.h"
#include "KivLinkToolEdit.h"
#include "KivAntiAlias.h"
#include "KivAntiAliasEdit.h"
#include "KivLighting.h"
#include "KivLightingEdit.h"
#include "KivVideo.h"
#include "KivVideoEdit.h"
#include "KivVideoPlayer.h"
#include "KivVideoPlayerEdit.h"
#include "KivSeriesStats.h"
#include "KivSeriesStatsEdit.h"
#include "KivLegendScrollBar.h"
#include "KivScrollBarEdit.h"
#include "KivEditChar.h"
#include "KivEditTools.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivPageNumTool.h"
#include "KivPageNumToolEdit.h"
#include "KivPrevi.h"
#include "KivRotateToolEditor.h"
#include "KivToolSeriesEdit.h"
#include <QAbstractButton>
#include <QButtonGroup>

#include "KivDataTableEditor.h"
#include "KivDataTableTool.h"
#include "KivPieTool.h"
#include "KivPieToolEdit.h"
#include "KivSeriesBandTool.h"
#include "KivSeriesBandToolEdit.h"
#include "KivSeriesRegion.h"
#include "KivSeriesRegionEdit.h"
#include "KivTransposeSeries.h"
#include "KivTransposeSeriesEdit.h"
#include "KivMagnifyTool.h"
#include "KivMagnifyToolEdit.h"
#include "KivSubChart.h"
#include "KivSubChartEdit.h"
#include "KivTools.h"
#include "KivText3D.h"
#include "KivText3DEditor.h"
#include "KivBannerEditor.h"
#include "KivBannerTool.h"
#include "KivFaderEditor.h"
#include "KivFaderTool.h"
#include "ModalDialog.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "TestPaths.h"
#include "ToolsChart.h"

namespace {
class TSeriesProbeTool : public TKivCustomToolSeries {
 public:
  using TKivCustomToolSeries::TKivCustomToolSeries;
  QString Description() const override { return "Series probe"; }
};
class TAxisProbeTool : public TKivCustomToolAxis {
 public:
  using TKivCustomToolAxis::TKivCustomToolAxis;
  QString Description() const override { return "Axis probe"; }
};

struct EditorWindow : ::testing::Test {
  TToolsChart c;
  std::unique_ptr<TChartEditForm> form;
  const ui::TModalHook savedModal = ui::ModalHook;

  void TearDown() override {
    form.reset();
    ui::ModalHook = savedModal;
  }
  TChartEditForm* Open() {
    form = std::make_unique<TChartEditForm>();
    form->SetTreeMode(false);
    form->RememberPosition = form->RememberSize = false;
    form->SetChart(c.Chart.get());
    form->FormShow();
    form->show();
    return form.get();
  }
  // One tool of every registered tool class, then one on each base page.
  std::vector<TKivCustomTool*> AddEveryTool() {
    for (int i = 0; i < KivToolTypes().Count(); ++i) {
      auto* tool = dynamic_cast<TKivCustomTool*>(KivToolTypes().Get(i)->NewComponent(c.Chart.get()));
      if (tool) tool->SetParentChart(c.Chart.get());
    }
    auto* series = c.Chart->Tools()->Add<TSeriesProbeTool>();
    series->SetSeries(c.Series);
    auto* axis = c.Chart->Tools()->Add<TAxisProbeTool>();
    axis->SetAxis(c.Chart->RightAxis());
    return {c.Chart->Tools()->begin(), c.Chart->Tools()->end()};
  }
};

// What a page shows of its tool, by page class: the value the tool was given beforehand.
using TPageCheck = std::function<void(QWidget* page)>;
}  // namespace

TEST_F(EditorWindow, ToolsTabEmbedsThePageEveryToolNames) {
  ASSERT_GE(KivToolTypes().Count(), 3);
  const std::vector<TKivCustomTool*> tools = AddEveryTool();
  for (TKivCustomTool* tool : tools) {
    if (auto* a = dynamic_cast<TAnnotationTool*>(tool)) a->SetText("Note");
    if (auto* p = dynamic_cast<TPageNumTool*>(tool)) p->SetButtonWidth(9);
    if (auto* r = dynamic_cast<TRotateTool*>(tool)) r->SetInertia(30);
    if (auto* l = dynamic_cast<TColorLineTool*>(tool)) l->SetValue(12.5);
    if (auto* b = dynamic_cast<TColorBandTool*>(tool)) b->SetStartValue(3);
    if (auto* d = dynamic_cast<TDrawLineTool*>(tool)) d->SetClickTolerance(7);
    if (auto* n = dynamic_cast<TNearestTool*>(tool)) n->SetSize(13);
    if (auto* m = dynamic_cast<TMarksTipTool*>(tool)) m->SetMouseDelay(320);
    if (auto* g = dynamic_cast<TGridBandTool*>(tool)) g->Band1()->SetTransparency(40);
    if (auto* d = dynamic_cast<TDragMarksTool*>(tool)) d->SetSeries(c.Series);
    if (auto* a = dynamic_cast<TAxisArrowTool*>(tool)) a->SetLength(23);
    if (auto* a = dynamic_cast<TAxisScrollTool*>(tool)) a->SetScrollInverted(true);
    if (auto* i = dynamic_cast<TChartImageTool*>(tool)) i->SetSeries(c.Series);
    if (auto* a = dynamic_cast<TSeriesAnimationTool*>(tool)) a->SetDelay(77);
    if (auto* g = dynamic_cast<TGanttTool*>(tool)) g->SetMinPixels(8);
    if (auto* l = dynamic_cast<TLinkTool*>(tool)) l->SetURL("http://orvane.test");
    if (auto* a = dynamic_cast<TAntiAliasTool*>(tool)) a->SetAntiAlias(false);
    if (auto* l = dynamic_cast<TLightTool*>(tool)) l->SetFactor(33);
    if (auto* v = dynamic_cast<TVideoTool*>(tool)) v->SetFrameDuration(125);
    if (auto* v = dynamic_cast<TVideoPlayerTool*>(tool)) v->SetDelay(45);
    if (auto* f = dynamic_cast<TFibonacciTool*>(tool)) f->SetEndX(30);
    if (auto* s = dynamic_cast<TSeriesStatsTool*>(tool)) s->SetSeries(c.Series);
    if (auto* l = dynamic_cast<TLegendScrollBar*>(tool)) l->SetSize(21);
    if (auto* t = dynamic_cast<TDataTableTool*>(tool)) t->SetInverted(true);
    if (auto* b = dynamic_cast<TSeriesBandTool*>(tool)) b->SetTransparency(35);
    if (auto* r = dynamic_cast<TSeriesRegionTool*>(tool)) r->SetLowerBound(4.5);
    if (auto* p = dynamic_cast<TPieTool*>(tool)) p->SetStyle(ptExplode);
    if (auto* s = dynamic_cast<TSelectorTool*>(tool)) s->SetHandleSize(7);
    if (auto* d = dynamic_cast<TDragPointTool*>(tool)) d->SetDragStyle(dsY);
    if (auto* e = dynamic_cast<TExtraLegendTool*>(tool)) e->SetSeries(c.Series);
    if (auto* m = dynamic_cast<TMagnifyTool*>(tool)) m->SetPercent(30);
    if (auto* s = dynamic_cast<TSubChartTool*>(tool)) s->Charts()->AddChart("Inner");
    if (auto* t = dynamic_cast<TText3DTool*>(tool)) t->Position()->SetZ(33);
    if (auto* b = dynamic_cast<TBannerTool*>(tool)) b->SetScrollDelay(90);
    if (auto* f = dynamic_cast<TFaderTool*>(tool)) f->SetInitialDelay(250);
  }
  const std::map<QString, TPageCheck> checks{
      {"TAnnotationToolEdit",
       [](QWidget* p) { EXPECT_EQ(static_cast<TAnnotationToolEdit*>(p)->MemoText->toPlainText(), "Note"); }},
      {"TPageNumToolEdit",
       [](QWidget* p) {
         auto* page = static_cast<TPageNumToolEdit*>(p);
         EXPECT_EQ(page->UDButtonWidth->value(), 9);
         EXPECT_GE(page->PageControl1->indexOf(page->TagPaging), 0);
       }},
      {"TRotateToolEditor", [](QWidget* p) { EXPECT_EQ(static_cast<TRotateToolEditor*>(p)->SBInertia->value(), 30); }},
      {"TColorLineToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TColorLineToolEditor*>(p)->EValue->text(), "12.5"); }},
      {"TColorBandToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TColorBandToolEditor*>(p)->EStart->text(), "3"); }},
      {"TCursorToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TCursorToolEditor*>(p)->CBStyle->currentIndex(), int(cssBoth)); }},
      {"TDrawLineEdit", [](QWidget* p) { EXPECT_EQ(static_cast<TDrawLineEdit*>(p)->UDClick->value(), 7); }},
      {"TNearestToolEdit", [](QWidget* p) { EXPECT_EQ(static_cast<TNearestToolEdit*>(p)->UDSize->value(), 13); }},
      {"TMarksTipToolEdit",
       [](QWidget* p) { EXPECT_EQ(static_cast<TMarksTipToolEdit*>(p)->UDDelay->value(), 320); }},
      {"TGridBandToolEdit",
       [](QWidget* p) { EXPECT_EQ(static_cast<TGridBandToolEdit*>(p)->UpDown1->value(), 40); }},
      {"TDragMarksToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TDragMarksToolEditor*>(p)->CBSeries->currentText(), "Series1"); }},
      {"TAxisArrowToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TAxisArrowToolEditor*>(p)->UDLength->value(), 23); }},
      {"TAxisScrollEditor",
       [](QWidget* p) { EXPECT_TRUE(static_cast<TAxisScrollEditor*>(p)->CBInverted->isChecked()); }},
      {"TChartImageToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TChartImageToolEditor*>(p)->CBSeries->currentText(), "Series1"); }},
      {"TSeriesAnimToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TSeriesAnimToolEditor*>(p)->UDDelay->value(), 77); }},
      {"TGanttToolEditor", [](QWidget* p) { EXPECT_EQ(static_cast<TGanttToolEditor*>(p)->UpDown1->value(), 8); }},
      {"TLinkToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TLinkToolEditor*>(p)->EURL->text(), "http://orvane.test"); }},
      {"TAntiAliasEditor",
       [](QWidget* p) { EXPECT_FALSE(static_cast<TAntiAliasEditor*>(p)->CBAnti->isChecked()); }},
      {"TLightToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TLightToolEditor*>(p)->TBFactor->value(), 33); }},
      {"TVideoToolEditor", [](QWidget* p) { EXPECT_EQ(static_cast<TVideoToolEditor*>(p)->SBMsec->value(), 125); }},
      {"TVideoPlayerEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TVideoPlayerEditor*>(p)->UDDelay->value(), 45); }},
      {"TFibonacciEditor", [](QWidget* p) { EXPECT_EQ(static_cast<TFibonacciEditor*>(p)->EXEnd->text(), "30"); }},
      {"TSeriesStatsEditor",
       [](QWidget* p) { EXPECT_TRUE(static_cast<TSeriesStatsEditor*>(p)->CheckBoxes[0]->isEnabled()); }},
      {"TScrollBarEditor", [](QWidget* p) { EXPECT_EQ(static_cast<TScrollbarEditor*>(p)->UDSize->value(), 21); }},
      {"TSeriesToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TSeriesToolEditor*>(p)->CBSeries->currentText(), "Series1"); }},
      {"TDataTableEditor",
       [](QWidget* p) { EXPECT_TRUE(static_cast<TDataTableEditor*>(p)->CBInverted->isChecked()); }},
      {"TSeriesBandToolEdit",
       [](QWidget* p) { EXPECT_EQ(static_cast<TSeriesBandToolEdit*>(p)->UDTransp->value(), 35); }},
      {"TSeriesRegionEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TSeriesRegionEditor*>(p)->ELower->text(), "4.5"); }},
      {"TPieToolEditor",
       [](QWidget* p) { EXPECT_TRUE(static_cast<TPieToolEditor*>(p)->Styles->button(1)->isChecked()); }},
      {"TSelectorToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TSelectorToolEditor*>(p)->UDSize->value(), 7); }},
      {"TDragPointToolEdit",
       [](QWidget* p) { EXPECT_TRUE(static_cast<TDragPointToolEdit*>(p)->RGStyleButtons->button(dsY)->isChecked()); }},
      {"TExtraLegendEditor",
       [](QWidget* p) { EXPECT_NE(static_cast<TExtraLegendEditor*>(p)->LegendPage, nullptr); }},
      {"TTransposeSeriesToolEdit",
       [](QWidget* p) { EXPECT_NE(static_cast<TTransposeSeriesToolEdit*>(p)->Tool(), nullptr); }},
      {"TText3DEditor", [](QWidget* p) { EXPECT_EQ(static_cast<TText3DEditor*>(p)->UDZ->value(), 33); }},
      {"TBannerEditor", [](QWidget* p) { EXPECT_EQ(static_cast<TBannerEditor*>(p)->UDDelay->value(), 90); }},
      {"TFaderEditor", [](QWidget* p) { EXPECT_EQ(static_cast<TFaderEditor*>(p)->UDDelay->value(), 250); }},
      {"TMagnifyToolEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TMagnifyToolEditor*>(p)->TBFactor->value(), 30); }},
      {"TSubChartEditor",
       [](QWidget* p) { EXPECT_EQ(static_cast<TSubChartEditor*>(p)->LBCharts->item(0)->text(), "Inner"); }},
      {"TAxisToolEditor",
       [](QWidget* p) {
         auto* page = static_cast<TAxisToolEditor*>(p);
         EXPECT_EQ(page->CBAxis->currentText(), "Right Axis");
         EXPECT_TRUE(page->BPen->isEnabled());
       }},
  };

  Open();
  form->MainPage->setCurrentWidget(form->TabTools);
  TFormKivTools* tab = form->ToolsPage;
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->LBTools->count(), int(tools.size()));
  int checked = 0;
  for (int i = 0; i < tab->LBTools->count(); ++i) {
    tab->LBTools->setCurrentRow(i);
    TKivCustomTool* tool = tab->CurrentTool();
    const QString name = tool->GetEditorClass();
    SCOPED_TRACE(name.toStdString());
    QWidget* page = tab->ToolEditor();
    // A tool without a page of its own (clip series, full screen) shows none.
    if (name.isEmpty()) {
      EXPECT_EQ(page, nullptr);
      ++checked;
      continue;
    }
    ASSERT_NE(page, nullptr);
    // The page of the class the tool names, editing that tool, inside the editor panel.
    const std::unique_ptr<QWidget> probe(KivCreateFormByName(name, nullptr));
    ASSERT_NE(probe, nullptr);
    const QWidget& shown = *page;
    const QWidget& made = *probe;
    EXPECT_EQ(typeid(shown), typeid(made));
    EXPECT_EQ(KivFormTag(page), tool);
    EXPECT_EQ(page->parentWidget(), tab->PanelToolEditor);
    EXPECT_FALSE(page->isWindow());
    EXPECT_TRUE(page->isVisible());
    const auto check = checks.find(name);
    if (check != checks.end()) {
      check->second(page);
      ++checked;
    }
  }
  EXPECT_EQ(checked, int(tools.size()));
}

TEST_F(EditorWindow, ToolsTabOpensOnTheEditedTool) {
  AddEveryTool();
  auto* rotate = c.Chart->Tools()->Add<TRotateTool>();
  rotate->SetSpeed(75);
  form = std::make_unique<TChartEditForm>();
  form->SetTreeMode(false);
  form->SetChart(c.Chart.get());
  form->EditedTool = rotate;
  form->FormShow();
  form->show();
  ASSERT_EQ(form->MainPage->currentWidget(), form->TabTools);
  ASSERT_NE(form->ToolsPage, nullptr);
  auto* page = dynamic_cast<TRotateToolEditor*>(form->ToolsPage->ToolEditor());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(KivFormTag(page), rotate);
  EXPECT_EQ(page->UDSpeed->value(), 75);
}

TEST_F(EditorWindow, PagingEditOpensThePageNumberToolsPage) {
  Open();
  form->SubPage->setCurrentWidget(form->TabPaging);
  auto* paging = ChildOfType<TFormKivPage>(form->TabPaging);
  ASSERT_NE(paging, nullptr);
  paging->CBPageNum->click();
  auto* tool = dynamic_cast<TPageNumTool*>(paging->PageNumTool());
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(paging->BEditPageNum->isEnabled());
  tool->SetButtonWidth(9);

  int opened = 0;
  ui::ModalHook = [&](QDialog* d) {
    ++opened;
    d->show();  // as the modal loop would
    auto* page = dynamic_cast<TPageNumToolEdit*>(d);
    EXPECT_NE(page, nullptr);
    if (!page) return int(QDialog::Rejected);
    EXPECT_TRUE(page->isWindow());
    EXPECT_EQ(KivFormTag(page), tool);
    EXPECT_EQ(page->UDButtonWidth->value(), 9);
    EXPECT_TRUE(page->CBButtons->isChecked());
    // The page edits the live tool.
    page->UDButtonWidth->setValue(14);
    page->CBButtons->click();
    return int(QDialog::Rejected);
  };
  paging->BEditPageNum->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(tool->ButtonWidth(), 14);
  EXPECT_FALSE(tool->ShowButtons());
}

TEST(CommanderPrint, PreviewsWithTheChartPageNavigator) {
  TToolsChart c;
  TKivCommander bar;
  bar.SetPanel(c.Chart.get());
  const auto restore = sysutils::ScopeGuard([saved = ui::ModalHook] { ui::ModalHook = saved; });
  int opened = 0;
  ui::ModalHook = [&](QDialog* d) {
    ++opened;
    d->show();
    auto* preview = dynamic_cast<TChartPreview*>(d);
    EXPECT_NE(preview, nullptr);
    if (!preview) return int(QDialog::Rejected);
    EXPECT_EQ(preview->PreviewPanel()->Panel(), c.Chart.get());
    auto* navigator = dynamic_cast<TChartPageNavigator*>(preview->PageNavigator());
    EXPECT_NE(navigator, nullptr);
    EXPECT_EQ(navigator ? navigator->Chart() : nullptr, c.Chart.get());
    return int(QDialog::Rejected);
  };
  bar.Button(tcbPrintPreview)->click();
  EXPECT_EQ(opened, 1);
}

// Pictures of the Tools tab on each tool's page, for a person to look at. Not run by default:
// --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'.
TEST_F(EditorWindow, DISABLED_PicturesOfTheToolsTab) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_tools_shots";
  QDir().mkpath(dir);
  AddEveryTool();
  Open();
  form->resize(640, 420);
  form->MainPage->setCurrentWidget(form->TabTools);
  TFormKivTools* tab = form->ToolsPage;
  ASSERT_NE(tab, nullptr);
  for (int i = 0; i < tab->LBTools->count(); ++i) {
    tab->LBTools->setCurrentRow(i);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/tools-%1.png").arg(i)));
  }
  // The page-number tool's page as the "Paging" tab's "&Edit..." opens it.
  form->MainPage->setCurrentWidget(form->TabChart);
  form->SubPage->setCurrentWidget(form->TabPaging);
  auto* paging = ChildOfType<TFormKivPage>(form->TabPaging);
  ASSERT_NE(paging, nullptr);
  ui::ModalHook = [&](QDialog* d) {
    d->show();
    QTest::qWait(20);
    EXPECT_TRUE(d->grab().save(dir + "/paging-edit.png"));
    return int(QDialog::Rejected);
  };
  paging->BEditPageNum->click();
}
