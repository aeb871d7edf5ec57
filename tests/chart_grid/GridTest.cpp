// The data grid: columns and rows from the shown series, cell texts, typing into cells, row
// operations (with the X values they keep), the 3D table, the navigator's buttons, and a
// half-million-point archive series that opens without reading its points.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QColorDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "ComponentText.h"
#include "DateText.h"
#include "FormatSettings.h"
#include "KivBar.h"
#include "KivChartGrid.h"
#include "KivConst.h"
#include "KivSeries.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "TestPaths.h"

namespace {

// Counts every X and Y value read through the series.
class TCountingSeries : public TFastLineSeries {
 public:
  using TFastLineSeries::TFastLineSeries;
  mutable long long Reads = 0;
  double GetxValue(int index) const override {
    ++Reads;
    return TFastLineSeries::GetxValue(index);
  }
  double GetyValue(int index) const override {
    ++Reads;
    return TFastLineSeries::GetyValue(index);
  }
};

const TDateTime kStart = 45000;  // 15 March 2023
const double kMinute = 1.0 / 1440;

struct Grid : ::testing::Test {
  ScopedFormatSettings pin{[](TFormatSettings& fs) {
    fs.DecimalSeparator = ".";
    fs.DateSeparator = ".";
    fs.ShortDateFormat = "dd.mm.yyyy";
    fs.LongTimeFormat = "hh:nn:ss";
  }};
  std::unique_ptr<TChart> chart = std::make_unique<TChart>(nullptr);
  std::unique_ptr<TChartGrid> grid = std::make_unique<TChartGrid>();

  Grid() { grid->resize(500, 300); }

  template <class S = TLineSeries>
  S* AddSeries(const char* name, std::initializer_list<double> ys) {
    auto* s = new S(chart.get());
    s->SetName(name);
    chart->AddSeries(s);
    for (double y : ys) s->Add(y);
    return s;
  }
  // An archive channel: one value a minute from kStart.
  template <class S = TFastLineSeries>
  S* AddArchive(const char* name, int count) {
    auto* s = new S(chart.get());
    s->SetName(name);
    chart->AddSeries(s);
    s->XValues()->InitDateTime(true);
    s->BeginUpdate();
    for (int i = 0; i < count; ++i) s->AddXY(kStart + i * kMinute, 20 + (i % 50) * 0.5);
    s->EndUpdate();
    return s;
  }
  QString Cell(int col, int row) const { return grid->GetEditText(col, row); }
  int Data(int index) const { return grid->FirstRowNum() + index; }
  // The open editor (closed ones linger until deleted later).
  QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex())); }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(grid.get(), Qt::Key(key), mods); }
};

TEST_F(Grid, RowsFollowTheLongestSeriesAndShorterOnesShowEmptyCells) {
  AddSeries("A", {1, 2, 3});
  AddSeries("B", {10, 20, 30, 40, 50});
  grid->SetChart(chart.get());
  // index, labels, A's Y, B's Y; header row with the field names.
  EXPECT_EQ(grid->ColCount(), 4);
  EXPECT_EQ(grid->RowCount(), 2 + 5);
  EXPECT_EQ(Cell(0, 1), "#");
  EXPECT_EQ(Cell(1, 1), KivMsg_Text);
  EXPECT_EQ(Cell(2, 1), "Y");
  EXPECT_EQ(Cell(2, 0), "A");
  EXPECT_EQ(Cell(2, Data(2)), "3");
  EXPECT_EQ(Cell(2, Data(3)), "");
  EXPECT_EQ(Cell(2, Data(4)), "");
  EXPECT_EQ(Cell(3, Data(4)), "50");
  EXPECT_EQ(Cell(0, Data(4)), "4");
  // Points added later reshape the grid through the chart's series events.
  chart->Series(0)->Add(4);
  chart->Series(0)->Add(5);
  chart->Series(0)->Add(6);
  chart->Series(0)->RefreshSeries();
  EXPECT_EQ(grid->RowCount(), 2 + 6);
  EXPECT_EQ(grid->model()->rowCount(), 6);
}

TEST_F(Grid, ColumnLayoutFollowsTheSwitches) {
  TLineSeries* s = AddSeries("A", {1, 2});
  s->SetXLabel(1, "second");
  grid->SetChart(chart.get());
  struct Case {
    bool colors, labels, fields;
    int colorsCol, labelsCol, firstValueCol, firstRow;
  };
  for (const Case& c : {Case{true, true, true, 1, 2, 3, 2}, Case{false, true, true, -1, 1, 2, 2},
                        Case{true, false, false, 1, -1, 2, 1}, Case{false, false, false, -1, -1, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.colors << c.labels << c.fields);
    grid->SetShowColors(c.colors);
    grid->SetShowLabels(c.labels);
    grid->SetShowFields(c.fields);
    EXPECT_EQ(grid->ColorsColumn(), c.colorsCol);
    EXPECT_EQ(grid->LabelsColumn(), c.labelsCol);
    EXPECT_EQ(grid->FirstRowNum(), c.firstRow);
    TChartSeries* series = nullptr;
    TChartValueList* list = nullptr;
    ASSERT_TRUE(grid->ValueColumn(c.firstValueCol, series, list));
    EXPECT_EQ(list, s->YValues());
    EXPECT_EQ(grid->ColCount(), c.firstValueCol + 1);
    if (c.labels) {
      EXPECT_EQ(Cell(c.labelsCol, grid->FirstRowNum() + 1), "second");
    }
    if (c.colors) {
      EXPECT_EQ(Cell(c.colorsCol, grid->FirstRowNum() - 1), KivMsg_Colors);
    }
  }
}

TEST_F(Grid, AutoShowsTheXColumnOnlyWhenXStopsBeingASequence) {
  TLineSeries* s = AddSeries("A", {5, 6, 7});
  grid->SetChart(chart.get());
  EXPECT_FALSE(grid->ShowsXColumn(s));
  EXPECT_EQ(grid->ColCount(), 3);
  s->XValues()->SetValue(2, 10);
  s->RefreshSeries();
  EXPECT_TRUE(grid->ShowsXColumn(s));
  EXPECT_EQ(grid->ColCount(), 4);
  EXPECT_EQ(Cell(2, Data(2)), "10");  // X comes first, in the series' list order
  EXPECT_EQ(Cell(3, Data(2)), "7");
  grid->SetShowXValues(cgsNo);
  EXPECT_FALSE(grid->ShowsXColumn(s));
  s->XValues()->SetValue(2, 2);
  grid->SetShowXValues(cgsYes);
  EXPECT_TRUE(grid->ShowsXColumn(s));
}

TEST_F(Grid, TypingStoresNumbersIgnoresLettersAndAnEmptyCellBecomesNull) {
  TLineSeries* s = AddSeries("A", {1, 2, 3});
  grid->SetChart(chart.get());
  grid->show();
  grid->setFocus();
  grid->SetCurrent(2, Data(1));
  grid->StartEditing();
  ASSERT_TRUE(grid->Editing());
  QLineEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "2");
  // Letters do not convert: the value stays, nothing is raised.
  editor->selectAll();
  EXPECT_NO_THROW(QTest::keyClicks(editor, "abc"));
  EXPECT_EQ(s->YValue(1), 2);
  // A number is stored as it is typed.
  editor->selectAll();
  QTest::keyClicks(editor, "-12.5");
  EXPECT_EQ(s->YValue(1), -12.5);
  EXPECT_TRUE(s->ManualData());
  // Cleared while typing: still a value; cleared and left: a null point.
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Backspace);
  EXPECT_FALSE(s->IsNull(1));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // Return commits and closes after the key
  EXPECT_FALSE(grid->Editing());
  EXPECT_TRUE(s->IsNull(1));
  // A value typed into a null point brings back the automatic colour.
  grid->SetEditText(2, Data(1), "8");
  EXPECT_FALSE(s->IsNull(1));
  EXPECT_EQ(s->YValue(1), 8);
  // Beyond the last point the series is padded with null points.
  grid->SetEditText(2, Data(5), "9");
  ASSERT_EQ(s->Count(), 6);
  EXPECT_TRUE(s->IsNull(3));
  EXPECT_EQ(s->YValue(5), 9);
  EXPECT_EQ(grid->RowCount(), grid->FirstRowNum() + 6);
}

// Cancelling gives a cell back what it held; a new cell (no point, or a null one) held nothing,
// so the series keeps the points it had: neither the typed value nor the padding stays.
TEST_F(Grid, EscapeWritesBackWhatTheCellHeldAndANewCellAddsNoPoint) {
  TLineSeries* s = AddSeries("A", {1, 2, 3});
  AddSeries("B", {1, 2, 3, 4, 5});
  grid->SetChart(chart.get());
  grid->show();
  grid->SetCurrent(2, Data(0));
  grid->StartEditing();
  QTest::keyClicks(Editor(), "77");  // replaces the selected "1"
  EXPECT_EQ(s->YValue(0), 77);
  QTest::keyClick(Editor(), Qt::Key_Escape);
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(s->YValue(0), 1);

  // Cancelled without typing: nothing is written.
  std::vector<QString> written;
  grid->OnSetEditText = [&](TCustomChartGrid*, int, const QString& text, int) { written.push_back(text); };
  grid->SetCurrent(2, Data(4));
  grid->StartEditing();
  ASSERT_TRUE(grid->Editing());
  grid->StopEditing(true);
  EXPECT_EQ(s->Count(), 3);
  EXPECT_TRUE(written.empty());

  // Typed into, then cancelled: the padding goes too.
  grid->SetCurrent(2, Data(4));
  grid->StartEditing();
  QTest::keyClicks(Editor(), "5");
  ASSERT_EQ(s->Count(), 5);
  EXPECT_EQ(s->YValue(4), 5);
  QTest::keyClick(Editor(), Qt::Key_Escape);
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(s->Count(), 3);
  EXPECT_EQ(Cell(2, Data(4)), "");
  EXPECT_EQ(grid->RowCount(), Data(5));  // B's rows stay
  EXPECT_EQ(written.back(), "");         // listeners hear the cell is empty again

  // A null point is new as well: it stays, null.
  s->SetNull(1);
  grid->SetCurrent(2, Data(1));
  grid->StartEditing();
  QTest::keyClicks(Editor(), "6");
  EXPECT_FALSE(s->IsNull(1));
  grid->StopEditing(true);
  EXPECT_EQ(s->Count(), 3);
  EXPECT_TRUE(s->IsNull(1));
}

TEST_F(Grid, DateTimeCellsShowDateAndTimeAndReadThemBack) {
  TFastLineSeries* s = AddArchive("T", 3);
  grid->SetChart(chart.get());
  ASSERT_TRUE(grid->ShowsXColumn(s));
  EXPECT_EQ(Cell(1 + 1, Data(1)).toStdString(), DateTimeToStr(kStart + kMinute));
  EXPECT_EQ(Cell(2, Data(0)), "15.03.2023");  // midnight: the date alone
  grid->SetEditText(2, Data(2), "16.03.2023 12:30:15");
  EXPECT_DOUBLE_EQ(s->XValue(2), 45001 + (12 * 3600 + 30 * 60 + 15) / 86400.0);
  s->XValues()->SetValue(0, 0.25);
  EXPECT_EQ(Cell(2, Data(0)), "06:00:00");  // below one day: the time alone
  grid->SetEditText(2, Data(2), "31.02.2023");  // no such day: ignored
  EXPECT_DOUBLE_EQ(s->XValue(2), 45001 + (12 * 3600 + 30 * 60 + 15) / 86400.0);
}

TEST_F(Grid, CtrlDeleteRemovesTheRowAndDeleteAloneStartsEditing) {
  TLineSeries* s = AddSeries("A", {1, 2, 3});
  grid->SetChart(chart.get());
  grid->show();
  grid->setFocus();
  grid->SetCurrent(2, Data(1));
  Key(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(s->Count(), 2);
  EXPECT_EQ(s->YValue(1), 3);
  EXPECT_EQ(grid->RowCount(), grid->FirstRowNum() + 2);
  Key(Qt::Key_Delete);
  EXPECT_TRUE(grid->Editing());
  EXPECT_EQ(s->Count(), 2);
}

// Deleting a row renumbers X only when X was the positions 0, 1, 2, ...; time stamps stay.
TEST_F(Grid, DeleteRenumbersOnlyAPlainSequence) {
  struct Case {
    TChartGridShow show;
    bool dateTime;
    std::vector<double> expectX;
  };
  const double t = kStart;
  for (const Case& c : {Case{cgsAuto, false, {0, 1, 2}}, Case{cgsNo, false, {0, 1, 2}},
                        Case{cgsNo, true, {t, t + 2 * kMinute, t + 3 * kMinute}},
                        Case{cgsAuto, true, {t, t + 2 * kMinute, t + 3 * kMinute}}}) {
    SCOPED_TRACE(testing::Message() << c.show << " " << c.dateTime);
    chart->FreeAllSeries();
    TFastLineSeries* s = c.dateTime ? AddArchive("T", 4) : AddSeries<TFastLineSeries>("S", {1, 2, 3, 4});
    grid->SetShowXValues(c.show);
    grid->SetChart(nullptr);
    grid->SetChart(chart.get());
    grid->SetCurrent(grid->ColCount() - 1, Data(1));
    grid->Delete();
    ASSERT_EQ(s->Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(s->XValue(i), c.expectX[i]) << i;
  }
}

// A new row's point takes the series' point count as its X and sorts where the series' order
// puts it; no point is lost.
TEST_F(Grid, InsertGivesEverySeriesANullPointAtItsPointCount) {
  TLineSeries* a = AddSeries("A", {1, 2});
  auto* b = new TLineSeries(chart.get());
  b->SetName("B");
  chart->AddSeries(b);
  b->AddXY(10, 5);
  b->AddXY(20, 6);
  b->AddXY(30, 7);
  auto* c = new TLineSeries(chart.get());
  chart->AddSeries(c);
  for (double x : {0.0, 0.5, 1.0}) c->AddXY(x, 1);
  grid->SetChart(chart.get());
  grid->Insert();
  ASSERT_EQ(a->Count(), 3);
  ASSERT_EQ(b->Count(), 4);
  ASSERT_EQ(c->Count(), 4);
  EXPECT_EQ(a->XValue(2), 2);
  EXPECT_TRUE(a->IsNull(2));
  EXPECT_EQ(c->XValue(3), 3);
  // X 3 sorts before 10, 20, 30.
  EXPECT_EQ(b->XValue(0), 3);
  EXPECT_TRUE(b->IsNull(0));
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(b->XValue(i), 10 * i);
    EXPECT_EQ(b->YValue(i), 4 + i);
    EXPECT_FALSE(b->IsNull(i));
  }
  EXPECT_EQ(grid->Row(), grid->RowCount() - 1);
  EXPECT_EQ(grid->RowCount(), grid->FirstRowNum() + 4);
  // On B's column the grid goes to B's new point, not to the last row, where typing would
  // overwrite B's X 30.
  ASSERT_EQ(Cell(3, 0), "B");
  grid->SetCurrent(3, Data(1));
  grid->Insert();
  ASSERT_EQ(b->Count(), 5);
  EXPECT_EQ(b->XValue(1), 4);
  EXPECT_EQ(grid->Row(), Data(1));
  grid->SetEditText(3, grid->Row(), "5");
  EXPECT_EQ(b->XValue(4), 30);
  // An empty chart shows one data row already; the first insert fills it.
  chart->FreeAllSeries();
  TLineSeries* e = AddSeries("E", {});
  grid->SetChart(nullptr);
  grid->SetChart(chart.get());
  EXPECT_EQ(grid->RowCount(), grid->FirstRowNum() + 1);
  grid->Insert();
  EXPECT_EQ(e->Count(), 1);
  EXPECT_EQ(e->XValue(0), 0);
  EXPECT_EQ(grid->RowCount(), grid->FirstRowNum() + 1);
}

// The new point's X is the point count and its Y is 0 whichever list a series sorts by: a
// horizontal series does not get them swapped.
TEST_F(Grid, InsertedPointHasTheCountAsXAndZeroAsYOnEverySeries) {
  auto* upright = AddSeries<TBarSeries>("V", {});
  upright->AddXY(0, 4);
  upright->AddXY(1, 5);
  auto* lying = AddSeries<THorizBarSeries>("H", {});
  lying->AddXY(5, 1);
  lying->AddXY(7, 2);
  grid->SetChart(chart.get());
  grid->Insert();
  using XY = std::pair<double, double>;
  const struct {
    TChartSeries* series;
    std::vector<XY> old;
  } cases[] = {{upright, {{0, 4}, {1, 5}}}, {lying, {{5, 1}, {7, 2}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.series->Name());
    ASSERT_EQ(c.series->Count(), 3);
    std::vector<XY> nulls, kept;
    for (int i = 0; i < c.series->Count(); ++i)
      (c.series->IsNull(i) ? nulls : kept).push_back({c.series->XValue(i), c.series->YValue(i)});
    EXPECT_EQ(nulls, std::vector<XY>{XY(2, 0)});
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, c.old);
  }
}

TEST_F(Grid, ReadOnlyGridRefusesEditsAndRowOperations) {
  TLineSeries* s = AddSeries("A", {1, 2});
  grid->SetChart(chart.get());
  grid->SetReadOnly(true);
  grid->Insert();
  grid->SetCurrent(2, Data(0));
  grid->Delete();
  grid->StartEditing();
  EXPECT_EQ(s->Count(), 2);
  EXPECT_FALSE(grid->Editing());
  // Refused by the event, or by a data source.
  grid->SetReadOnly(false);
  grid->OnEditingCell = [](TCustomChartGrid*, int, bool& canEdit, int) { canEdit = false; };
  grid->StartEditing();
  EXPECT_FALSE(grid->Editing());
}

TEST_F(Grid, KeysAtTheEdgesAppendAndRemoveRowsAndSeries) {
  TLineSeries* a = AddSeries("A", {1, 2});
  grid->AllowAppendRows = true;
  grid->AllowAppendSeries = true;
  grid->SetChart(chart.get());
  grid->show();
  grid->setFocus();
  grid->SetCurrent(2, Data(1));
  Key(Qt::Key_Down);  // on the last row: a new null point
  ASSERT_EQ(a->Count(), 3);
  EXPECT_TRUE(a->IsNull(2));
  EXPECT_EQ(grid->Row(), Data(2));
  Key(Qt::Key_Up);  // the empty last row goes again
  EXPECT_EQ(a->Count(), 2);
  Key(Qt::Key_Up);  // a row with a value stays
  EXPECT_EQ(a->Count(), 2);
  grid->SetReadOnly(true);  // series come and go with the switch alone
  grid->SetCurrent(grid->ColCount() - 1, Data(0));
  Key(Qt::Key_Right);  // in the last column: a series of the same class
  ASSERT_EQ(chart->SeriesCount(), 2);
  EXPECT_NE(dynamic_cast<TLineSeries*>(chart->Series(1)), nullptr);
  grid->SetCurrent(grid->ColCount() - 1, Data(0));
  Key(Qt::Key_Left);  // empty: destroyed
  EXPECT_EQ(chart->SeriesCount(), 1);
}

// Down on the last row in a shorter series' column: the series gets one null point, the grid
// still gets a new last row and the cursor goes down to it.
TEST_F(Grid, DownOnTheLastRowGivesTheSeriesOneNullPointAndTheGridANewRow) {
  TLineSeries* a = AddSeries("A", {1, 2, 3, 4, 5});
  TLineSeries* b = AddSeries("B", {10, 20, 30});
  grid->AllowAppendRows = true;
  grid->SetShowColors(true);
  grid->SetChart(chart.get());
  grid->show();
  grid->setFocus();
  struct Case {
    const char* Where;
    int Col;
  };
  // B's value column, and the colours column (its series is the one right of it).
  const Case cases[] = {{"B's column", 4}, {"colours column", 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Where);
    TLineSeries* target = k.Col == 1 ? a : b;
    const int rows = grid->RowCount();
    const int before = target->Count();
    grid->SetCurrent(k.Col, rows - 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->RowCount(), rows + 1);
    EXPECT_EQ(grid->Row(), rows);
    EXPECT_EQ(grid->Col(), k.Col);
    ASSERT_EQ(target->Count(), before + 1);
    EXPECT_TRUE(target->IsNull(before));
  }
  EXPECT_EQ(a->Count(), 6);
  EXPECT_EQ(b->Count(), 4);
  EXPECT_EQ(Cell(4, Data(2)), "30");
  // Typing in B's cell of the grid's last row pads B down to it.
  grid->SetEditText(4, grid->RowCount() - 1, "7");
  ASSERT_EQ(b->Count(), grid->RowCount() - grid->FirstRowNum());
  EXPECT_EQ(b->YValues()->GetValue(b->Count() - 1), 7);
  EXPECT_TRUE(b->IsNull(4));
}

TEST_F(Grid, ColourCellsAndHeaderClicks) {
  TLineSeries* a = AddSeries("A", {1, 2});
  AddSeries("B", {3, 4});
  grid->SetShowColors(true);
  grid->SetChart(chart.get());
  int changed = 0;
  grid->OnChangeColor = [&](TCustomChartGrid*) { ++changed; };
  // F2 on a colour cell asks the colour dialog.
  auto pick = sysutils::ScopedAssign(ui::ModalHook, [](QDialog* d) {
    static_cast<QColorDialog*>(d)->setCurrentColor(QColor(0, 0, 255));
    return int(QDialog::Accepted);
  });
  grid->show();
  grid->setFocus();
  grid->SetCurrent(grid->ColorsColumn(), Data(1));
  Key(Qt::Key_F2);
  EXPECT_EQ(a->GetValueColor(1), TColor(0xFF0000));  // blue as BGR
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(grid->Editing());  // the colours column never gets an editor
  // A header click selects the column; a second one goes back to the current cell.
  const QRect cell(0, 0, 64, 16);
  grid->HeaderClicked(3, 1, QPoint(40, 8), cell, false);
  EXPECT_TRUE(grid->selectionModel()->isColumnSelected(2, {}));
  grid->HeaderClicked(3, 1, QPoint(40, 8), cell, false);
  EXPECT_FALSE(grid->selectionModel()->isColumnSelected(2, {}));
  // A double click on a series' symbol edits the series colour, also on a read-only grid.
  grid->SetReadOnly(true);
  grid->HeaderClicked(4, 0, QPoint(8, 8), QRect(0, 0, 64, 20), true);
  EXPECT_EQ(chart->Series(1)->SeriesColor(), TColor(0xFF0000));
}

// Editing allowed, the pointer is a hand over a series' symbol in the header, unless colours are
// shown (then over the colour cells only); elsewhere in the header it is the header's own.
TEST_F(Grid, TheHandIsOverAHeaderSymbolOnlyWithoutColours) {
  AddSeries("A", {1, 2});
  struct Case {
    bool colors, readOnly, onSymbol, hand;
  } cases[] = {{false, false, true, true},
               {false, false, false, false},
               {false, true, true, false},
               {true, false, true, false}};
  grid->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colors << c.readOnly << c.onSymbol);
    grid->SetShowColors(c.colors);
    grid->SetReadOnly(c.readOnly);
    grid->SetChart(chart.get());
    QHeaderView* h = grid->horizontalHeader();
    const int section = grid->ColorsColumn() == 1 ? 2 : 1;  // the series' first value column, after the index
    const QPoint at(h->sectionViewportPosition(section) + (c.onSymbol ? 8 : 40), 8);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), h->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &move);
    EXPECT_EQ(h->viewport()->cursor().shape() == Qt::PointingHandCursor, c.hand);
  }
}

// The 3D table: X across, Z down; cells are found by the values their headers show.
TEST_F(Grid, ThreeDCellsAreTheHeadersPoints) {
  auto* s = new TPointSeries(chart.get());
  chart->AddSeries(s);
  s->HasZValues = true;
  auto* z = new TChartValueList(s, "Z");
  // A 3 x 2 surface at X 5..7, Z 10..11 with Y = 10 X + Z, one point missing.
  for (int zi = 10; zi <= 11; ++zi)
    for (int xi = 5; xi <= 7; ++xi) {
      if (xi == 7 && zi == 11) continue;
      z->StageValue(zi);
      s->AddXY(xi, 10 * xi + zi);
    }
  ASSERT_EQ(z->Count(), 5);
  s->SetTitle("Surface");
  grid->SetChart(chart.get());
  grid->SetShowColors(true);
  grid->SetGrid3DMode(true);
  // Above the table: the series' title over its first column.
  EXPECT_EQ(Cell(1, 0), "Surface");
  EXPECT_EQ(Cell(2, 0), "");
  // The X by Z table switches labels and colours off.
  EXPECT_FALSE(grid->ShowLabels());
  EXPECT_FALSE(grid->ShowColors());
  EXPECT_EQ(grid->ColCount(), 3 + 1);
  EXPECT_EQ(grid->RowCount(), 2 + 2);
  EXPECT_EQ(grid->LabelsColumn(), -1);
  EXPECT_EQ(grid->ColorsColumn(), -1);
  EXPECT_EQ(Cell(1, 1), "5");
  EXPECT_EQ(Cell(3, 1), "7");
  EXPECT_EQ(Cell(0, 2), "10");
  EXPECT_EQ(Cell(0, 3), "11");
  EXPECT_EQ(Cell(1, 2), "60");  // X 5, Z 10
  EXPECT_EQ(Cell(2, 3), "71");  // X 6, Z 11
  EXPECT_EQ(Cell(3, 3), "");    // no point at X 7, Z 11
  grid->SetEditText(2, 3, "99");
  EXPECT_EQ(s->YValue(s->XValues()->Locate(6, 3, 4)), 99);
  grid->SetEditText(3, 3, "1");  // neither shown nor written
  EXPECT_EQ(s->Count(), 5);
}

// Where header texts stand: the texts of value columns (list names, the X values of the 3D
// table) right-aligned like their values, the labels column's left-aligned, and the series'
// legend symbol and title above its first column, in the 3D table too.
TEST_F(Grid, HeaderTextsStandAsTheirColumnsAndEachSeriesShowsItsSymbol) {
  // The text pixels' gaps to the cell's left and right edges.
  struct Gaps {
    int left = -1, right = -1;
  };
  const auto gaps = [](const QImage& img, const QRect& cell) {
    Gaps g;
    int lo = INT_MAX, hi = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x < cell.right(); ++x)  // the right edge is the cell line
        if (qGray(img.pixel(x, y)) < 100) lo = std::min(lo, x), hi = std::max(hi, x);
    if (hi >= 0) g = {lo - cell.left(), cell.right() - hi};
    return g;
  };
  QHeaderView* h = grid->horizontalHeader();
  const auto headerCell = [&](int col, int row) {
    int y = 0;
    for (int r = 0; r < row; ++r) y += grid->FixedRowHeight(r);
    return QRect(h->sectionViewportPosition(col - 1), y, h->sectionSize(col - 1), grid->FixedRowHeight(row));
  };
  const auto grab = [&] {
    grid->show();
    QApplication::processEvents();
    return h->viewport()->grab().toImage();
  };

  TLineSeries* a = AddSeries("A", {1, 2, 3});
  a->SetTitle("Abc");
  grid->SetChart(chart.get());
  QImage img = grab();
  ASSERT_EQ(Cell(1, 1), KivMsg_Text);
  ASSERT_EQ(Cell(2, 1), "Y");
  const Gaps text = gaps(img, headerCell(1, 1)), y = gaps(img, headerCell(2, 1));
  ASSERT_GE(text.left, 0);
  ASSERT_GE(y.left, 0);
  EXPECT_LT(text.left, text.right);
  EXPECT_LT(y.right, y.left);
  EXPECT_LE(y.right, 6);

  // The 3D table of a series with Z values.
  chart->FreeAllSeries();
  auto* s = new TPointSeries(chart.get());
  chart->AddSeries(s);
  s->SetTitle("Surf");
  s->HasZValues = true;
  auto* z = new TChartValueList(s, "Z");
  for (int zi = 1; zi <= 2; ++zi)
    for (int xi = 1; xi <= 2; ++xi) {
      z->StageValue(zi);
      s->AddXY(xi, xi + zi);
    }
  grid->SetGrid3DMode(true);
  img = grab();
  ASSERT_EQ(Cell(1, 0), "Surf");
  ASSERT_EQ(Cell(1, 1), "1");
  const Gaps x1 = gaps(img, headerCell(1, 1));
  ASSERT_GE(x1.left, 0);
  EXPECT_LT(x1.right, x1.left);
  // The symbol: the cell's 4..16 square holds more than the header's background.
  const QRect title = headerCell(1, 0);
  const QRgb back = img.pixel(title.left() + 1, title.top() + 1);
  int painted = 0;
  for (int yy = 4; yy < 16; ++yy)
    for (int xx = 4; xx < 16; ++xx) painted += img.pixel(title.left() + xx, title.top() + yy) != back;
  EXPECT_GT(painted, 10);
  // The title from x 18 on.
  const Gaps right = gaps(img, title.adjusted(17, 0, 0, 0));
  EXPECT_GE(right.left, 1);
}

TEST_F(Grid, NavigatorFollowsTheCurrentRowAndDrivesTheGrid) {
  TLineSeries* s = AddSeries("A", {1, 2, 3});
  TChartGridNavigator nav;
  nav.SetGrid(grid.get());
  grid->SetChart(chart.get());
  grid->show();
  auto enabled = [&nav](TKivNavigateBtn b) { return nav.Button(b)->isEnabled(); };
  EXPECT_FALSE(enabled(nbFirst));
  EXPECT_FALSE(enabled(nbPrior));
  EXPECT_TRUE(enabled(nbNext));
  EXPECT_TRUE(enabled(nbLast));
  EXPECT_TRUE(enabled(nbInsert));
  EXPECT_TRUE(enabled(nbDelete));
  EXPECT_FALSE(enabled(nbPost));
  grid->SetCurrent(2, Data(0));  // A's values (column 1 holds the labels)
  nav.Button(nbLast)->click();
  EXPECT_EQ(grid->Row(), Data(2));
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_TRUE(enabled(nbPrior));
  EXPECT_FALSE(enabled(nbNext));
  nav.Button(nbEdit)->click();
  EXPECT_TRUE(grid->Editing());
  EXPECT_TRUE(enabled(nbPost));
  EXPECT_TRUE(enabled(nbCancel));
  EXPECT_FALSE(enabled(nbInsert));
  Editor()->setText("42");
  nav.Button(nbPost)->click();
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(s->YValue(2), 42);
  nav.Button(nbInsert)->click();
  EXPECT_EQ(s->Count(), 4);
  nav.Button(nbDelete)->click();
  EXPECT_EQ(s->Count(), 3);
  grid->SetReadOnly(true);
  EXPECT_FALSE(enabled(nbInsert));
  EXPECT_FALSE(enabled(nbDelete));
  // Bound to one series, Insert and Edit stay offered even read-only.
  grid->SetSeries(s);
  EXPECT_TRUE(enabled(nbInsert));
  EXPECT_TRUE(enabled(nbEdit));
  EXPECT_TRUE(enabled(nbDelete));
  // A grid that goes leaves the navigator idle.
  grid.reset();
  EXPECT_EQ(nav.Grid(), nullptr);
  EXPECT_FALSE(enabled(nbNext));
}

// Column widths do not follow the contents: value columns keep the grid's default width,
// whatever the length of a series' title or of a date, and the colours column is 40 wide.
TEST_F(Grid, ValueColumnsKeepTheDefaultWidth) {
  TLineSeries* s = AddSeries("A", {1, 2, 3});
  s->SetTitle(QStringLiteral("Напряжение фазы A, очень длинное название"));
  AddArchive("Pressure", 3);
  grid->SetShowColors(true);
  grid->SetShowXValues(cgsYes);
  grid->SetChart(chart.get());
  ASSERT_EQ(grid->ColorsColumn(), 1);
  EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), TCustomChartGrid::ColorsColumnWidth);
  for (int col = 2; col < grid->ColCount(); ++col)
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(col - 1), TCustomChartGrid::DefaultColumnWidth)
        << "column " << col << " " << Cell(col, 0).toStdString();
}

TEST_F(Grid, ForgetsASeriesThatLeavesOrAChartThatGoes) {
  AddSeries("A", {1, 2});
  TLineSeries* b = AddSeries("B", {1, 2, 3});
  grid->SetChart(chart.get());
  EXPECT_EQ(grid->ColCount(), 4);
  chart->RemoveSeries(b);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->RowCount(), grid->FirstRowNum() + 2);
  delete b;
  grid->SetSeries(chart->Series(0));
  EXPECT_EQ(grid->Chart(), nullptr);
  EXPECT_EQ(grid->ColCount(), 3);
  chart.reset();
  EXPECT_EQ(grid->Series(), nullptr);
  EXPECT_EQ(grid->ColCount(), 2);  // index and labels only
}

// Opening and scrolling reads the points on screen, not the half million of the archive.
TEST_F(Grid, AHalfMillionPointArchiveOpensWithoutReadingItsPoints) {
  constexpr int kPoints = 524288;
  auto* s = AddArchive<TCountingSeries>("Archive", kPoints);
  s->Reads = 0;
  grid->SetChart(chart.get());
  grid->show();
  QApplication::processEvents();
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
  QApplication::processEvents();
  grid->SetCurrent(2, grid->RowCount() - 1);
  grid->scrollTo(grid->currentIndex());
  QApplication::processEvents();
  grid->repaint();
  EXPECT_EQ(grid->RowCount(), grid->FirstRowNum() + kPoints);
  EXPECT_EQ(Cell(2, grid->RowCount() - 1).toStdString(), DateTimeToStr(kStart + (kPoints - 1) * kMinute));
  EXPECT_GT(s->Reads, 0);
  EXPECT_LT(s->Reads, 5000);
}

TEST(GridClasses, FoundByNameWithTheirPublishedPropertiesAndDefaults) {
  struct Case {
    const char* name;
    std::vector<std::string> properties;
  };
  const Case cases[] = {
      {"TChartGrid",
       {"Chart", "Series", "ShowColors", "ShowLabels", "ShowXValues", "OnChangeColor", "OnEditingCell",
        "OnSetEditText", "Left", "Top", "Width", "Height", "Align", "Anchors", "BorderStyle", "Constraints",
        "DragCursor", "DragKind", "DragMode", "Enabled", "ParentColor", "ParentShowHint", "PopupMenu", "ShowHint",
        "TabOrder", "TabStop", "Visible", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver",
        "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
        "OnMouseMove", "OnMouseUp", "OnMouseWheelDown", "OnMouseWheelUp", "OnStartDock", "OnStartDrag"}},
      {"TChartGridNavigator", {"Grid"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TClassInfo* cls = GetClass(c.name);
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->NewComponent, nullptr);
    std::unique_ptr<TComponent> made(cls->NewComponent(nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassName(), c.name);
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropList(made.get())) names.push_back(p->Name);
    // After the component's own Name and Tag, in the order given.
    const std::vector<std::string> own(names.begin() + std::min<size_t>(names.size(), 2), names.end());
    EXPECT_EQ(own, c.properties);
    // A new one writes nothing but its name and where it sits: every default is the declared one.
    made->SetName("Made1");
    QStringList lines = PropertyLines(made.get());
    lines.removeIf([](const QString& l) { return QRegularExpression("^(Left|Top|Width|Height) = ").match(l).hasMatch(); });
    EXPECT_EQ(lines, QStringList());
  }
  auto* grid = dynamic_cast<TChartGrid*>(GetClass("TChartGrid")->NewComponent(nullptr));
  ASSERT_NE(grid, nullptr);
  std::unique_ptr<TChartGrid> owned(grid);
  EXPECT_FALSE(grid->ShowColors());
  EXPECT_TRUE(grid->ShowLabels());
  EXPECT_EQ(grid->ShowXValues(), cgsAuto);
  // The published values are read and written through the table.
  SetOrdProp(grid, "ShowColors", 1);
  SetOrdProp(grid, "ShowXValues", cgsYes);
  EXPECT_TRUE(grid->ShowColors());
  EXPECT_EQ(grid->ShowXValues(), cgsYes);
  grid->SetName("Grid1");
  grid->setGeometry(8, 16, 320, 200);
  EXPECT_EQ(PropertyLines(grid), QStringList({"ShowColors = True", "ShowXValues = cgsYes", "Left = 8", "Top = 16",
                                              "Width = 320", "Height = 200"}));
  // The grid's control settings as a form file holds them.
  const QStringList lines = {"Left = 4",         "Top = 5",          "Width = 300",           "Height = 150",
                             "Align = alClient", "BorderStyle = bsNone", "ParentShowHint = False", "ShowHint = True",
                             "TabOrder = 0",     "TabStop = False",  "OnClick = GridClick", "OnKeyPress = GridKeyPress"};
  TChartGrid read(static_cast<TComponent*>(nullptr));
  ReadComponentText("object ChartGrid1: TChartGrid\n  " + lines.join("\n  ") + "\nend\n", &read);
  EXPECT_EQ(read.geometry(), QRect(4, 5, 300, 150));
  EXPECT_EQ(read.Control().Align, alClient);
  EXPECT_EQ(PropertyLines(&read), lines);
  EXPECT_EQ(GetClass("TCustomChartGrid"), nullptr);  // only the published grid is registered
}

TEST_F(Grid, Screenshot) {
  AddArchive("Pressure", 40)->SetTitle("Давление");
  TFastLineSeries* t = AddArchive("Temperature", 40);
  t->SetTitle("Температура");
  TChartGridNavigator nav;
  grid->SetShowColors(true);
  grid->SetChart(chart.get());
  nav.SetGrid(grid.get());
  grid->resize(520, 300);
  grid->SetCurrent(3, Data(2));
  const QString file = QStringLiteral(OSTRILO_BINARY_DIR "/chart_grid_archive.png");
  QImage shot(520, 300 + nav.height(), QImage::Format_ARGB32);
  shot.fill(Qt::white);
  grid->render(&shot);
  nav.render(&shot, QPoint(0, 300));
  ASSERT_TRUE(shot.save(file));
}

}  // namespace
