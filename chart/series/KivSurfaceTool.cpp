#include "KivSurfaceTool.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "KivSurfa.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TSurfaceNearestTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropColor("CellColor", &Self::CellColor, &Self::SetCellColor, clRed),
      PropColor("ColumnColor", &Self::ColumnColor, &Self::SetColumnColor, clGreen),
      PropColor("RowColor", &Self::RowColor, &Self::SetRowColor, clBlue),
      PropMethod("OnSelectCell", &Self::OnSelectCell),
  };
}

QString TSurfaceNearestTool::Description() const {
  return KivMsg_SurfaceNearestTool;
}

QString TSurfaceNearestTool::LongDescription() const {
  return KivMsg_SurfaceNearestDesc;
}

TSurfaceSeries* TSurfaceNearestTool::Surface() const {
  return dynamic_cast<TSurfaceSeries*>(Series());
}

void TSurfaceNearestTool::SetSeries(TChartSeries* series) {
  TKivCustomToolSeries::SetSeries(dynamic_cast<TSurfaceSeries*>(series));
}

void TSurfaceNearestTool::GetRowCol(double& column, double& row) const {
  TSurfaceSeries* s = Surface();
  if (FCell < 0 || s == nullptr || FCell >= s->Count()) {
    column = row = -1;
    return;
  }
  int xStart, xEnd, xStep, zStart, zEnd, zStep;
  s->CellsOrientation(xStart, xEnd, xStep, zStart, zEnd, zStep);
  // The values themselves: on a grid with fractional X or Z a whole number is another column.
  column = s->XValue(FCell) - (xStep == 1 ? 1 : 0);
  row = s->ZValue(FCell) + (zStep == -1 ? 1 : 0);
}

void TSurfaceNearestTool::Recolor() {
  TSurfaceSeries* s = Surface();
  if (FCell == -1) {
    for (int i = 0; i < s->Count(); ++i) s->SetValueColor(i, clDefault);
    return;
  }
  double column = -1, row = -1;
  GetRowCol(column, row);
  for (int i = 0; i < s->Count(); ++i) {
    const bool inColumn = s->XValue(i) == column, inRow = s->ZValue(i) == row;
    s->SetValueColor(i, inColumn && inRow ? FCellColor
                        : inColumn        ? FRowColor
                        : inRow           ? FColumnColor
                                          : clDefault);
  }
}

void TSurfaceNearestTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton /*button*/,
                                          TShiftState /*shift*/, int x, int y) {
  TSurfaceSeries* s = Surface();
  if (event != cmeMove || s == nullptr) return;
  const int cell = s->Clicked(x, y);
  if (cell == FCell) return;
  FCell = cell;
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return Recolor();
  {
    // One repaint for all the points, not one per point.
    auto quiet = sysutils::ScopedAssign(chart->RepaintOnChange, false);
    Recolor();
  }
  chart->Invalidate();
  if (OnSelectCell) OnSelectCell(this);
}

// ---------------------------------------------------------------- page

namespace {
TButtonColor* ColorButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = KivNamed(new TButtonColor(parent), name);
  button->setText(QString::fromUtf8(caption));
  return button;
}
}  // namespace

TSurfaceNearest::TSurfaceNearest(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("SurfaceNearest");
  auto* page = KivNamed(new QWidget(this), "PanelColors");
  auto* grid = new QGridLayout(page);
  ButtonColor1 = ColorButton(page, "ButtonColor1", "&Cell...");
  ButtonColor2 = ColorButton(page, "ButtonColor2", "&Row...");
  ButtonColor3 = ColorButton(page, "ButtonColor3", "&Column...");
  CheckBox1 = KivCheckBox(page, "CheckBox1", "Default");
  CheckBox2 = KivCheckBox(page, "CheckBox2", "Default");
  CheckBox3 = KivCheckBox(page, "CheckBox3", "Default");
  CheckBox4 = KivCheckBox(page, "CheckBox4", "None");
  CheckBox5 = KivCheckBox(page, "CheckBox5", "None");
  CheckBox6 = KivCheckBox(page, "CheckBox6", "None");
  struct Row {
    TButtonColor* Button;
    QCheckBox* Default;
    QCheckBox* None;
    void (TSurfaceNearestTool::*Set)(TColor);
  };
  const Row rows[] = {{ButtonColor1, CheckBox1, CheckBox4, &TSurfaceNearestTool::SetCellColor},
                      {ButtonColor2, CheckBox2, CheckBox5, &TSurfaceNearestTool::SetRowColor},
                      {ButtonColor3, CheckBox3, CheckBox6, &TSurfaceNearestTool::SetColumnColor}};
  int r = 0;
  for (const Row& row : rows) {
    grid->addWidget(row.Button, r, 0);
    grid->addWidget(row.Default, r, 1);
    grid->addWidget(row.None, r, 2);
    ++r;
    // Picking a colour is leaving the default.
    row.Button->OnClick = [box = row.Default](TKivButton*) { box->setChecked(false); };
    connect(row.Default, &QCheckBox::clicked, this, [this, row] {
      if (row.Default->isChecked()) SetColor(row.Set, row.Button, clDefault);
    });
    connect(row.None, &QCheckBox::clicked, this, [this, row] {
      if (row.None->isChecked()) SetColor(row.Set, row.Button, clNone);
    });
  }
  grid->setRowStretch(3, 1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, page, 1);
}

void TSurfaceNearest::SetColor(void (TSurfaceNearestTool::*set)(TColor), TButtonColor* button, TColor color) {
  if (FSurfaceTool == nullptr || FLoading) return;
  (FSurfaceTool->*set)(color);
  button->update();
}

void TSurfaceNearest::FormShow() {
  TSeriesToolEditor::FormShow();
  FSurfaceTool = Edited();
  if (FSurfaceTool == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  FillSeries(CBSeries, TSurfaceSeries::StaticClass(), FSurfaceTool->Series(), true);
  ButtonColor1->LinkProperty(FSurfaceTool, QStringLiteral("CellColor"));
  ButtonColor2->LinkProperty(FSurfaceTool, QStringLiteral("RowColor"));
  ButtonColor3->LinkProperty(FSurfaceTool, QStringLiteral("ColumnColor"));
  CheckBox1->setChecked(FSurfaceTool->CellColor() == clDefault);
  CheckBox2->setChecked(FSurfaceTool->RowColor() == clDefault);
  CheckBox3->setChecked(FSurfaceTool->ColumnColor() == clDefault);
  CheckBox4->setChecked(FSurfaceTool->CellColor() == clNone);
  CheckBox5->setChecked(FSurfaceTool->RowColor() == clNone);
  CheckBox6->setChecked(FSurfaceTool->ColumnColor() == clNone);
  Label1->setText(KivMsg_GallerySurface);
}

// ---------------------------------------------------------------- registration

void RegisterKivSurfaceTool() {
  RegisterKivTools({TSurfaceNearestTool::StaticClass()});
}

void RegisterKivSurfaceToolUnit() {
  RegisterClass(KIV_FORM_CLASS(TSurfaceNearest));
  RegisterEditorPage<TSurfaceNearestTool>(KIV_FORM_CLASS(TSurfaceNearest));
  RegisterKivSurfaceTool();
}

void UnRegisterKivSurfaceToolUnit() {
  UnRegisterKivTools({TSurfaceNearestTool::StaticClass()});
  UnRegisterEditorPage<TSurfaceNearestTool>(KIV_FORM_CLASS(TSurfaceNearest));
  UnRegisterClass(KIV_FORM_CLASS(TSurfaceNearest));
}
