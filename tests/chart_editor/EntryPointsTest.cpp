// The functions that open the editor on a part of a chart, and the editor component's window.
#include <QApplication>
#include <QListWidget>
#include <functional>
#include <QPointer>
#include <QTabWidget>

#include "EditorChart.h"
#include "KivEdiAxis.h"
#include "KivEdiSeri.h"
#include "KivEdiTitl.h"
#include "KivEdit.h"
#include "KivEditTools.h"
#include "KivLisB.h"
#include "KivTools.h"

namespace {
// What the window showed while it ran modally.
struct Seen {
  int Runs = 0;
  QString Main, Sub;
  TChartSeries* Selected = nullptr;
  TChartAxis* Axis = nullptr;
  TChartTitle* Title = nullptr;
  TCustomChartWall* Wall = nullptr;
  TKivCustomTool* Tool = nullptr;
  bool DSS = false;
  // The series page's page, and the marks page's inner tab (empty when not built).
  QString SeriesPage, MarksPage;
  QPointer<QDialog> Form;
};

struct EntryTest : EditorTest {
  Seen S;
  void SetUp() override {
    EditorTest::SetUp();
    ui::ModalHook = [this](QDialog* d) {
      auto* f = dynamic_cast<TChartEditForm*>(d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      ++S.Runs;
      S.Form = f;
      S.Main = f->MainPage->currentWidget()->objectName();
      S.Sub = f->SubPage->currentWidget()->objectName();
      S.Selected = f->LBSeries->GetSelectedSeries();
      S.Axis = f->EditedAxis;
      S.Title = f->EditedTitle;
      S.Wall = f->EditedWall;
      S.Tool = f->ToolsPage ? f->ToolsPage->CurrentTool() : nullptr;
      S.DSS = f->DSSMode;
      if (f->SeriesPage) {
        S.SeriesPage = f->SeriesPage->PageSeries->currentWidget()->objectName();
        S.MarksPage = f->SeriesPage->PageMarks->currentWidget()->objectName();
      }
      return int(QDialog::Rejected);
    };
  }
};
}  // namespace

TEST_F(EntryTest, EachClickedPartOpensItsTab) {
  TEditorChart c(3);
  TCustomChart* chart = c.Chart;
  struct Case {
    TChartClickedPart Part;
    const char* Main;
    const char* Sub;
    TChartTitle* Title;
    TChartAxis* Axis;
    TChartSeries* Selected;  // null: not looked at
  };
  const Case cases[] = {
      {{cpLegend}, "TabChart", "TabLegend", nullptr, nullptr, nullptr},
      {{cpAxis, -1, nullptr, chart->BottomAxis()}, "TabChart", "TabAxis", nullptr, chart->BottomAxis(), nullptr},
      {{cpSeries, 3, c.Series[1]}, "TabSeries", "TabSeriesList", nullptr, nullptr, c.Series[1]},
      {{cpSeriesMarks, 3, c.Series[2]}, "TabSeries", "TabSeriesList", nullptr, nullptr, c.Series[2]},
      {{cpTitle}, "TabChart", "TabTitle", chart->Title(), nullptr, nullptr},
      {{cpFoot}, "TabChart", "TabTitle", chart->Foot(), nullptr, nullptr},
      {{cpSubTitle}, "TabChart", "TabTitle", chart->SubTitle(), nullptr, nullptr},
      {{cpSubFoot}, "TabChart", "TabTitle", chart->SubFoot(), nullptr, nullptr},
      // An axis title is not the axis: the first tab.
      {{cpAxisTitle, -1, nullptr, chart->LeftAxis()}, "TabChart", "TabSeriesList", nullptr, nullptr, c.Series[0]},
      {{cpNone}, "TabChart", "TabSeriesList", nullptr, nullptr, c.Series[0]},
      {{cpChartRect}, "TabChart", "TabSeriesList", nullptr, nullptr, c.Series[0]},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.Part.Part));
    S = Seen{};
    EditChartPart(nullptr, chart, k.Part);
    EXPECT_EQ(S.Runs, 1);
    EXPECT_EQ(S.Main, k.Main);
    if (S.Main == "TabChart") { EXPECT_EQ(S.Sub, k.Sub); }
    EXPECT_EQ(S.Title, k.Title);
    EXPECT_EQ(S.Axis, k.Part.Part == cpAxis ? k.Axis : (S.Sub == "TabAxis" ? chart->LeftAxis() : nullptr));
    if (k.Selected) { EXPECT_EQ(S.Selected, k.Selected); }  // on the first tab: the first series
    EXPECT_TRUE(S.Form.isNull());  // freed when the modal loop ended
  }
}

TEST_F(EntryTest, AClickOnTheChartFindsThePartToEdit) {
  TEditorChart c(2);
  c.Chart->Title()->SetCaption("Heading");
  std::unique_ptr<TBitmap> drawn(c.Chart->KivCreateBitmap());
  const TRect legend = c.Chart->Legend()->ShapeBounds;
  const TChartClickedPart part =
      c.Chart->CalcClickedPart({(legend.Left + legend.Right) / 2, (legend.Top + legend.Bottom) / 2});
  ASSERT_EQ(part.Part, cpLegend);
  EditChartPart(nullptr, c.Chart, part);
  EXPECT_EQ(S.Sub, "TabLegend");
}

TEST_F(EntryTest, OtherEntryPointsPreselect) {
  TEditorChart c(3);
  auto* first = c.Chart->Tools()->Add<TRotateTool>();
  auto* second = c.Chart->Tools()->Add<TRotateTool>();
  (void)first;

  EditChartWall(nullptr, c.Chart->BottomWall());
  EXPECT_EQ(S.Sub, "TabWalls");
  EXPECT_EQ(S.Wall, c.Chart->BottomWall());

  EditChartTool(nullptr, second);
  EXPECT_EQ(S.Main, "TabTools");
  EXPECT_EQ(S.Tool, second);

  EditChartPage(nullptr, c.Chart, cet3D);
  EXPECT_EQ(S.Sub, "Tab3D");

  // The series of another position in the list is the one selected, on the Series tab.
  EditSeries(nullptr, c.Series[2]);
  EXPECT_EQ(S.Main, "TabSeries");
  EXPECT_EQ(S.Selected, c.Series[2]);

  EditDSSChart(nullptr, c.Chart);
  EXPECT_TRUE(S.DSS);
  EXPECT_EQ(S.Runs, 5);
}

TEST_F(EntryTest, MarksAndDataSourceEntriesOpenTheirSeriesPage) {
  TEditorChart c(3);
  struct Case {
    std::function<void()> Open;
    const char* SeriesPage;
    const char* MarksPage;  // null: not looked at
  };
  const Case cases[] = {
      {[&] { EditSeriesMarks(nullptr, c.Series[1], false); }, "TabMarks", "TabStyle"},
      {[&] { EditSeriesMarks(nullptr, c.Series[1], true); }, "TabMarks", "TabSymbol"},
      {[&] { EditSeriesDataSource(nullptr, c.Series[1]); }, "TabDataSource", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.SeriesPage + std::string(" ") + (k.MarksPage ? k.MarksPage : ""));
    S = Seen{};
    k.Open();
    EXPECT_EQ(S.Runs, 1);
    EXPECT_EQ(S.Main, "TabSeries");
    EXPECT_EQ(S.Selected, c.Series[1]) << "the series given, not the first";
    EXPECT_EQ(S.SeriesPage, k.SeriesPage);
    if (k.MarksPage) { EXPECT_EQ(S.MarksPage, k.MarksPage); }
    EXPECT_TRUE(S.Form.isNull());
  }
}

TEST_F(EntryTest, TheEditorComponentOpensTheWindowAsConfigured) {
  TEditorChart c(2);
  TChartEditor editor;
  editor.SetChart(c.Chart);
  editor.SetSeries(c.Series[1]);
  editor.SetTitle("Configured");
  editor.HideTabs = 1u << cetAxis;
  int swaps = 0;
  editor.OnChangeSeriesOrder = [&](QWidget*, TCustomChartSeries*, TCustomChartSeries*) { ++swaps; };
  QString caption;
  bool axisShown = true;
  ui::ModalHook = [&](QDialog* d) {
    auto* f = static_cast<TChartEditForm*>(d);
    caption = f->windowTitle();
    axisShown = f->TabShown(f->TabAxis);
    S.Selected = f->LBSeries->GetSelectedSeries();
    S.Main = f->MainPage->currentWidget()->objectName();
    f->LBSeries->setCurrentRow(0);
    f->LBSeries->MoveCurrentDown();
    return int(QDialog::Rejected);
  };
  editor.Execute();
  EXPECT_EQ(caption, "Configured");
  EXPECT_FALSE(axisShown);
  EXPECT_EQ(S.Selected, c.Series[1]);
  EXPECT_EQ(S.Main, "TabSeries");
  EXPECT_EQ(swaps, 1);
  // The editor's window is not remembered unless asked: nothing stored.
  EXPECT_FALSE(EditorOptionStored("Left"));
}

TEST_F(EditorTest, TheEditorPanelOpensThePageOfThePartUnderTheMouse) {
  TEditorChart c(2);
  TChartEditorPanel panel;
  panel.SetChart(c.Chart);
  TChartEditForm* f = panel.Editor();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->PanBottom->isVisibleTo(f));
  EXPECT_FALSE(f->RememberPosition);
  panel.SelectPart({cpLegend});
  EXPECT_EQ(f->SubPage->currentWidget(), f->TabLegend);
  panel.SelectPart({cpSeries, 0, c.Series[1]});
  EXPECT_EQ(f->MainPage->currentWidget(), f->TabSeries);
  EXPECT_EQ(f->LBSeries->GetSelectedSeries(), c.Series[1]);
  ASSERT_NE(f->SeriesPage, nullptr);
  EXPECT_NE(f->SeriesPage->PageSeries->currentWidget(), f->SeriesPage->TabMarks);
  // Over a series' marks: that series, on its marks page.
  panel.SelectPart({cpSeriesMarks, 0, c.Series[0]});
  EXPECT_EQ(f->MainPage->currentWidget(), f->TabSeries);
  EXPECT_EQ(f->LBSeries->GetSelectedSeries(), c.Series[0]);
  ASSERT_NE(f->SeriesPage, nullptr);
  EXPECT_EQ(f->SeriesPage->PageSeries->currentWidget(), f->SeriesPage->TabMarks);
  panel.SelectPart({cpFoot});
  EXPECT_EQ(f->SubPage->currentWidget(), f->TabTitle);
  EXPECT_EQ(f->EditedTitle, c.Chart->Foot());
  panel.SelectPart({cpNone});
  EXPECT_EQ(f->MainPage->currentWidget(), f->TabChart);
  EXPECT_EQ(f->SubPage->currentWidget(), f->TabPanel);
}

// The panel is a lowered panel: a sunken border, and the editor inside it.
TEST_F(EditorTest, TheEditorPanelDrawsALoweredBorderRoundTheEditor) {
  TChartEditorPanel panel;
  // Wide enough for the editor's pages.
  panel.resize(600, 400);
  panel.show();
  QApplication::processEvents();
  EXPECT_EQ(panel.Editor()->geometry(), QRect(1, 1, 598, 398));
  const QImage shot = panel.grab().toImage();
  const QColor shadow = ColorToQColor(clBtnShadow), light = ColorToQColor(clBtnHighlight);
  ASSERT_NE(shadow, light);
  for (QPoint p : {QPoint(0, 0), QPoint(300, 0), QPoint(0, 200)})
    EXPECT_EQ(shot.pixelColor(p), shadow) << p.x() << "," << p.y();
  for (QPoint p : {QPoint(599, 399), QPoint(300, 399), QPoint(599, 200)})
    EXPECT_EQ(shot.pixelColor(p), light) << p.x() << "," << p.y();
  EXPECT_EQ(panel.BevelOuter(), bvLowered);
  EXPECT_FALSE(panel.Locked());

  // Raised: light above, dark below; none: the editor takes the whole panel.
  panel.SetBevelOuter(bvRaised);
  QApplication::processEvents();
  const QImage raised = panel.grab().toImage();
  EXPECT_EQ(raised.pixelColor(0, 0), light);
  EXPECT_EQ(raised.pixelColor(599, 399), shadow);
  EXPECT_EQ(panel.Editor()->geometry(), QRect(1, 1, 598, 398));
  panel.SetBevelOuter(bvNone);
  QApplication::processEvents();
  EXPECT_EQ(panel.Editor()->geometry(), QRect(0, 0, 600, 400));
}

// Once made, the axis and title pages still follow the part under the mouse.
TEST_F(EditorTest, TheEditorPanelMovesItsAxisAndTitlePagesToThePartUnderTheMouse) {
  TEditorChart c(1);
  TChartEditorPanel panel;
  panel.SetChart(c.Chart);
  TChartEditForm* f = panel.Editor();
  ASSERT_NE(f, nullptr);
  TChartAxis* axes[] = {c.Chart->LeftAxis(), c.Chart->BottomAxis(), c.Chart->RightAxis()};
  for (TChartAxis* axis : axes) {
    TChartClickedPart part{cpAxis};
    part.AAxis = axis;
    panel.SelectPart(part);
    EXPECT_EQ(f->SubPage->currentWidget(), f->TabAxis);
    auto* page = dynamic_cast<TFormKivAxis*>(f->PageOf(f->TabAxis));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->EditedAxis, axis);
    EXPECT_EQ(page->LBAxes->currentRow(), KivItemOfAxis(c.Chart, axis));
  }
  TChartTitle* titles[] = {c.Chart->Foot(), c.Chart->SubTitle(), c.Chart->Title()};
  for (TChartTitle* title : titles) {
    const TChartClickedPartStyle kind = title == c.Chart->Foot()       ? cpFoot
                                        : title == c.Chart->SubTitle() ? cpSubTitle
                                                                       : cpTitle;
    panel.SelectPart({kind});
    auto* page = dynamic_cast<TFormKivTitle*>(f->PageOf(f->TabTitle));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->TheTitle(), title);
  }
}
