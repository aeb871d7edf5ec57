// The data table: the room it reserves below its axis, the cells it writes (filtered series,
// null points, short series, dates), the vertical layout, the axes' hook and the editor page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QSpinBox>
#include <memory>

#include "ToolsChart.h"
#include "DateText.h"
#include "ComponentText.h"
#include "KivBar.h"
#include "KivDataTableEditor.h"
#include "KivDataTableTool.h"
#include "KivEditorForms.h"
#include "KivProCo.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "QtTestEnv.h"

namespace {
struct DataTable : ::testing::Test {
  TToolsChart c{0};
  TBarSeries* a = nullptr;
  TBarSeries* b = nullptr;
  TDataTableTool* table = nullptr;
  TKivRecordingCanvas* rec = nullptr;

  void SetUp() override {
    c.Chart->SetView3D(false);
    // The chart's own legend and the marks would write the same texts as the table.
    c.Chart->Legend()->SetVisible(false);
    c.Chart->LeftAxis()->SetLabels(false);
    c.Chart->RemoveSeries(c.Series);
    a = AddBars("North", {10, 20, 30, 40});
    b = AddBars("South", {5, 6, 7});
    table = c.Chart->Tools()->Add<TDataTableTool>();
  }
  TBarSeries* AddBars(const QString& title, std::initializer_list<double> values) {
    auto* s = new TBarSeries(c.Chart.get());
    s->SetTitle(title);
    c.Chart->AddSeries(s);
    s->Marks()->SetVisible(false);
    for (double v : values) s->Add(v);
    return s;
  }
  void Record() {
    auto canvas = std::make_unique<TKivRecordingCanvas>();
    rec = canvas.get();
    c.Chart->SetInternalCanvas(canvas.release());
  }
  // The texts written with TextOut, in drawing order.
  QStringList Texts() const {
    QStringList out;
    for (const QString& line : rec->Log)
      if (line.startsWith("TextOut(")) out << Text(line);
    return out;
  }
  static QString Text(const QString& line) {
    const int from = line.indexOf(',', line.indexOf(',') + 1) + 1;
    return line.mid(from, line.indexOf(",size=") - from);
  }
  // Where the text was written (the first one when several).
  TPoint At(const QString& text) const {
    for (const QString& line : rec->Log)
      if (line.startsWith("TextOut(") && Text(line) == text)
        return TPoint{line.section('(', 1).section(',', 0, 0).toInt(), line.section(',', 1, 1).toInt()};
    return TPoint{-1, -1};
  }
  int LabelsRoom() {
    c.Paint();
    return c.Chart->ChartArea.Bottom;
  }
};
}  // namespace

TEST_F(DataTable, ReservesRoomBelowItsAxisAndNoneWhenNoSeriesIsValid) {
  EXPECT_EQ(table->GuessAxis(), c.Chart->BottomAxis());
  const int withTable = LabelsRoom();
  table->SetActive(false);
  const int without = LabelsRoom();
  // Two rows of one font height each, plus the margin.
  c.Paint();
  EXPECT_EQ(without - withTable, table->TableSize());
  EXPECT_EQ(table->TableSize(), 2 * table->CalcTableSize(c.Chart->BottomAxis()) + 10);

  // Series with Z values have no row: nothing to draw, no room.
  table->SetActive(true);
  a->HasZValues = b->HasZValues = true;
  EXPECT_EQ(table->GuessAxis(), nullptr);
  EXPECT_EQ(table->VisibleSeriesCount(), 0);
  EXPECT_EQ(LabelsRoom(), without);
  Record();
  c.Paint();
  EXPECT_FALSE(Texts().contains("North"));
}

TEST_F(DataTable, WritesOneCellPerPointAndLeavesNullAndMissingPointsEmpty) {
  b->SetNull(1);
  Record();
  c.Paint();
  const QStringList texts = Texts();
  for (const char* v : {"10", "20", "30", "40", "5", "7", "North", "South"})
    EXPECT_TRUE(texts.contains(v)) << v << ": " << texts.join(' ').toStdString();
  // The null point and the point past the short series' end have no cell.
  EXPECT_FALSE(texts.contains("6"));
  EXPECT_EQ(texts.count("5") + texts.count("7"), 2);

  // The cells of one tick share the column: the value of North's fourth point sits above
  // nothing of South's.
  EXPECT_EQ(At("5").y - At("10").y, table->CalcTableSize(c.Chart->BottomAxis()));
  EXPECT_EQ(At("5").x, At("10").x);
}

// A legend given to the tool is copied into its own, the side it stands on included: the
// titles are written where the same setting made on the tool's legend writes them.
TEST_F(DataTable, AGivenLegendBringsItsSide) {
  for (bool other : {true, false}) {
    SCOPED_TRACE(other);
    table->Legend()->SetOtherSide(!other);
    table->Legend()->SetFontSeriesColor(false);
    TTableLegend given(nullptr);
    given.SetOtherSide(other);
    given.SetFontSeriesColor(true);
    table->SetLegend(&given);
    EXPECT_NE(table->Legend(), &given);
    EXPECT_EQ(table->Legend()->OtherSide(), other);
    EXPECT_TRUE(table->Legend()->FontSeriesColor());
    Record();
    c.Paint();
    const TPoint viaSetter = At("North");
    ASSERT_NE(viaSetter, (TPoint{-1, -1}));

    table->Legend()->SetOtherSide(!other);
    table->Legend()->SetOtherSide(other);
    Record();
    c.Paint();
    EXPECT_EQ(At("North"), viaSetter);
    table->Legend()->SetOtherSide(!other);
    Record();
    c.Paint();
    EXPECT_NE(At("North"), viaSetter);
  }
}

TEST_F(DataTable, FilteredSeriesLosesItsRowAndTheRowsCloseUp) {
  table->OnFilterSeries = [this](TDataTableTool*, TChartSeries* s, bool& accept) {
    if (s == a) accept = false;
  };
  EXPECT_EQ(table->VisibleSeriesCount(), 1);
  EXPECT_EQ(table->GuessAxis(), c.Chart->BottomAxis());
  Record();
  c.Paint();
  const QStringList texts = Texts();
  EXPECT_FALSE(texts.contains("North"));
  EXPECT_FALSE(texts.contains("40"));
  ASSERT_TRUE(texts.contains("South"));
  // South now stands in the first row: right below the axis' labels.
  const int southY = At("South").y;
  TChartAxis* axis = c.Chart->BottomAxis();
  const int g = axis->SizeLabels() + axis->AxisLinePos - axis->LabelsPos;
  EXPECT_EQ(southY, axis->AxisLinePos + g + table->CalcTableSize(axis));
}

TEST_F(DataTable, DateTimeValuesAreWrittenAsDates) {
  a->MandatoryValueList()->SetDateTime(true);
  a->MandatoryValueList()->SetValue(0, 45000);  // 2023-03-15
  EXPECT_EQ(table->ItemText(a, 0), QString::fromStdString(FormatDateTime("ddddd", 45000)));
  a->SetValueFormat("0.00");
  EXPECT_EQ(table->ItemText(b, 0), "5");
  EXPECT_EQ(table->ItemText(a, 0), QString::fromStdString(FormatDateTime("ddddd", 45000)));
  a->MandatoryValueList()->SetDateTime(false);
  EXPECT_EQ(table->ItemText(a, 1), "20.00");
}

TEST_F(DataTable, HorizontalBarsGetColumnsAsWideAsTheWidestValue) {
  c.Chart->RemoveSeries(a);
  c.Chart->RemoveSeries(b);
  delete a;
  delete b;
  c.Chart->LeftAxis()->SetLabels(true);
  auto* h = new THorizBarSeries(c.Chart.get());
  c.Chart->AddSeries(h);
  h->Marks()->SetVisible(false);
  for (double v : {1.0, 12345.0, 3.0}) h->Add(v);
  c.Paint();
  TChartAxis* axis = table->GuessAxis();
  ASSERT_EQ(axis, c.Chart->LeftAxis());
  TCanvas3D* canvas = c.Chart->Canvas();
  canvas->AssignFont(table->Legend()->Font());
  const int legendHeight = canvas->GetFontHeight();
  canvas->AssignFont(table->Font());
  const int expected = std::max(legendHeight, canvas->TextWidth("12,345")) + canvas->GetFontHeight() / 2;
  EXPECT_EQ(table->CalcTableSize(axis), expected);
  EXPECT_EQ(table->TableSize(), expected + 16);
  // The table stands left of the left axis, which made room for it.
  Record();
  c.Paint();
  const int cellX = At("12,345").x;
  ASSERT_GE(cellX, 0) << rec->Log.join('\n').toStdString();
  EXPECT_LT(cellX, axis->AxisLinePos);
  EXPECT_GE(c.Chart->ChartArea.Left, table->TableSize());
  c.Chart->SetInternalCanvas(new TKivCanvas3D);
  c.Paint().save(QDir::temp().filePath("tools3a_datatable_columns.png"));
}

TEST_F(DataTable, TheHookBelongsToTheLastTableAndLeavesWithIt) {
  EXPECT_TRUE(bool(c.Chart->Axes()->CalcPosLabelsHook));
  const int oneTable = LabelsRoom();
  auto* second = c.Chart->Tools()->Add<TDataTableTool>();
  second->SetActive(false);
  // The inactive second table holds the hook now: no room is reserved.
  const int none = LabelsRoom();
  EXPECT_GT(none, oneTable);
  delete second;
  // A freed table leaves no hook that would call it.
  EXPECT_FALSE(bool(c.Chart->Axes()->CalcPosLabelsHook));
  EXPECT_EQ(LabelsRoom(), none);
  table->SetParentChart(nullptr);
  table->SetParentChart(c.Chart.get());
  EXPECT_EQ(LabelsRoom(), oneTable);
  // A table set on its own chart again takes the hook back from another.
  auto* third = c.Chart->Tools()->Add<TDataTableTool>();
  third->SetActive(false);
  EXPECT_EQ(LabelsRoom(), none);
  table->SetParentChart(c.Chart.get());
  EXPECT_EQ(LabelsRoom(), oneTable);
  // The other table, leaving, does not take away a hook that is not its own.
  delete third;
  EXPECT_EQ(LabelsRoom(), oneTable);
  // Leaving the chart takes the hook along.
  table->SetParentChart(nullptr);
  EXPECT_FALSE(bool(c.Chart->Axes()->CalcPosLabelsHook));
  delete table;
}

TEST_F(DataTable, PositionFollowsTheAxisUntilSetByHand) {
  c.Paint();
  EXPECT_EQ(table->Top(), c.Chart->BottomAxis()->AxisLinePos);
  EXPECT_EQ(table->Left(), 0);
  table->SetAutoPos(false);
  table->SetTop(40);
  table->SetLeft(7);
  Record();
  c.Paint();
  const int northY = At("North").y;
  TChartAxis* axis = c.Chart->BottomAxis();
  const int g = axis->SizeLabels() + axis->AxisLinePos - axis->LabelsPos;
  EXPECT_EQ(northY, 40 + g + table->CalcTableSize(axis));
}

// The place an automatic table writes at drawing is in its file like any other; a file read back
// places it again at drawing.
TEST_F(DataTable, ThePlaceItWroteIsInItsFile) {
  table->SetName("Table1");
  const auto lines = [this] { return PropertyLines(table).join('\n').toStdString(); };
  EXPECT_EQ(lines().find("Top ="), std::string::npos) << lines();
  c.Paint();
  const int top = c.Chart->BottomAxis()->AxisLinePos;
  ASSERT_NE(top, 0);
  EXPECT_NE(lines().find("Top = " + std::to_string(top)), std::string::npos) << lines();
  EXPECT_EQ(lines().find("Left ="), std::string::npos) << lines();  // 0, the default

  TStringStream stream;
  SaveChartToStream(c.Chart.get(), stream, true, true);
  stream.SetPosition(0);
  TChart loaded(nullptr);
  TCustomAxisPanel* target = &loaded;
  LoadChartFromStream(target, stream);
  auto* back = dynamic_cast<TDataTableTool*>(loaded.Tools()->Get(0));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->AutoPosition());
  EXPECT_EQ(back->Top(), top);
}

TEST_F(DataTable, PictureShowsTheGridUnderTheAxis) {
  table->Legend()->SetFontSeriesColor(true);
  const QImage image = c.Paint();
  image.save(QDir::temp().filePath("tools3a_datatable.png"));
  // Row lines run across the table below the axis labels.
  TChartAxis* axis = c.Chart->BottomAxis();
  const int g = axis->SizeLabels() + axis->AxisLinePos - axis->LabelsPos;
  const int y = table->Top() + g + table->CalcTableSize(axis) * 2;
  int dark = 0;
  for (int x = c.Chart->ChartArea.Left; x < c.Chart->ChartArea.Right; ++x)
    dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, (c.Chart->ChartArea.Right - c.Chart->ChartArea.Left) / 2);
}

// Texts drawn with an outline or a gradient leave the canvas another pen: the column lines
// drawn after them (between the cells, at the legend cells, round gradient symbols) keep the
// column pen all the same, with every pixel the plain texts let them have.
TEST_F(DataTable, ColumnLinesStayWhateverTheTextsAreDrawnWith) {
  const TColor kMagenta = TColor(0x00FF00FF);
  table->ColumnPen()->SetColor(kMagenta);
  // Room for the legend cells beside the left axis.
  c.Chart->LeftAxis()->SetLabels(true);
  table->Legend()->Symbol()->Gradient()->SetVisible(true);
  enum { kOutline = 1, kGradient = 2 };
  auto style = [](TKivFont* f, int effects) {
    f->GetOutLine()->SetVisible((effects & kOutline) != 0);
    f->GetOutLine()->SetColor(clBlue);
    f->GetGradient()->SetVisible((effects & kGradient) != 0);
  };
  auto columnPixels = [&] {
    const QImage image = c.Paint();
    int n = 0;
    for (int y = c.Chart->ChartArea.Bottom; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    return n;
  };
  style(table->Font(), 0);
  style(table->Legend()->Font(), 0);
  const int plain = columnPixels();
  ASSERT_GT(plain, 100);
  struct Case {
    const char* name;
    int cells, legend;
  } cases[] = {
      {"gradient cells", kGradient, 0},
      {"outlined cells", kOutline, 0},
      {"outlined gradient cells", kGradient | kOutline, 0},
      {"gradient legend", 0, kGradient},
      {"outlined legend", 0, kOutline},
      {"everything", kGradient | kOutline, kGradient | kOutline},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    style(table->Font(), k.cells);
    style(table->Legend()->Font(), k.legend);
    EXPECT_EQ(columnPixels(), plain);
  }
}

TEST_F(DataTable, EditorPageShowsAndEditsTheTool) {
  table->SetInverted(true);
  table->Legend()->SetOtherSide(true);
  TDataTableEditor page;
  KivSetFormTag(&page, table);
  page.show();
  EXPECT_EQ(page.windowTitle(), "DataTable editor");
  EXPECT_EQ(page.PageControl1->currentWidget(), page.TabFormat);
  EXPECT_TRUE(page.CBInverted->isChecked());
  EXPECT_TRUE(page.CBOtherSide->isChecked());
  EXPECT_TRUE(page.CBAutoPos->isChecked());
  EXPECT_FALSE(page.UDLeft->isEnabled());
  // Automatic positioning keeps the position edits from writing.
  page.UDLeft->setValue(55);
  EXPECT_EQ(table->Left(), 0);
  page.CBAutoPos->click();
  EXPECT_FALSE(table->AutoPosition());
  EXPECT_TRUE(page.UDTop->isEnabled());
  page.UDTop->setValue(-30);
  EXPECT_EQ(table->Top(), -30);
  page.CBLegVisible->click();
  EXPECT_FALSE(table->Legend()->Visible());
  page.CBFontColor->click();
  EXPECT_TRUE(table->Legend()->FontSeriesColor());
}

TEST_F(DataTable, RegistersAndStreamsItsOwnProperties) {
  EXPECT_EQ(table->Description(), KivMsg_DataTableTool);
  EXPECT_EQ(table->GetEditorClass(), "TDataTableEditor");
  bool found = false;
  for (int i = 0; i < KivToolTypes().Count(); ++i)
    found |= KivToolTypes().Get(i) == TDataTableTool::StaticClass();
  EXPECT_TRUE(found);
  EXPECT_TRUE(table->Legend()->Transparent());
  TTableLegend copy(nullptr);
  table->Legend()->SetOtherSide(true);
  table->Legend()->SetFontSeriesColor(true);
  table->Legend()->Symbol()->SetWidth(33);
  copy.Assign(table->Legend());
  EXPECT_TRUE(copy.FontSeriesColor());
  EXPECT_EQ(copy.Symbol()->Width(), 33);
  EXPECT_FALSE(copy.OtherSide());
}

TEST_F(DataTable, StreamsItsPositionPensAndLegend) {
  table->SetName("Table1");
  table->SetAutoPos(false);
  table->SetLeft(12);
  table->SetTop(-4);
  table->ColumnPen()->SetColor(clRed);
  table->Legend()->SetOtherSide(true);
  table->Legend()->Symbol()->SetWidth(31);
  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm);
    TStringStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, textForm);
    if (textForm) {
      for (const char* expected : {"TDataTableTool", "Legend.OtherSide = True", "ColumnPen.Color = clRed"})
        EXPECT_NE(stream.DataString().find(expected), std::string::npos) << expected;
    }
    stream.SetPosition(0);
    TChart loaded(nullptr);
    TCustomAxisPanel* target = &loaded;
    LoadChartFromStream(target, stream);
    ASSERT_EQ(loaded.Tools()->Count(), 1);
    auto* back = dynamic_cast<TDataTableTool*>(loaded.Tools()->Get(0));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->AutoPosition());
    EXPECT_EQ(back->Left(), 12);
    EXPECT_EQ(back->Top(), -4);
    EXPECT_EQ(back->ColumnPen()->Color(), clRed);
    EXPECT_TRUE(back->Legend()->OtherSide());
    EXPECT_EQ(back->Legend()->Symbol()->Width(), 31);
    EXPECT_TRUE(bool(loaded.Axes()->CalcPosLabelsHook));
  }
}
