#include "KivSelectorTool.h"
#include "Numeric.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSpinBox>
#include <cmath>
#include <cstdlib>

#include "KiEngineAxis.h"
#include "KivDrawLimits.h"
#include "KiEngineMarks.h"
#include "KiEnginePanel.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivPenDialog.h"
#include "KivProCo.h"
#include "KivTools.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

KIV_PROPERTIES(TSelectorTool) {
  return {
      PropBool("AllowDrag", &Self::AllowDrag, &Self::SetAllowDrag, true),
      PropBool("AllowResizeChart", &Self::AllowResizeChart, &Self::SetAllowResizeChart, false),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropInt("Cursor", &Self::Cursor, &Self::SetCursor, crHandPoint).WithIdents(CursorIdents()),
      PropInt("HandleSize", &Self::HandleSize, &Self::SetHandleSize, 3),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropMethod("OnDragged", &Self::OnDragged),
      PropMethod("OnDragging", &Self::OnDragging),
      PropMethod("OnResized", &Self::OnResized),
      PropMethod("OnResizing", &Self::OnResizing),
      PropMethod("OnSelected", &Self::OnSelected),
  };
}

TSelectorTool::TSelectorTool(TComponent* owner) : TKivCustomTool(owner) {}

TSelectorTool::~TSelectorTool() {
  *FAlive = false;
  // Dropping the series on the way out is no selection a program hears about.
  Destroying();
  SetSeries(nullptr);
  if (FListening && !FListening->HasState(csDestroying)) FListening->RemoveListener(this);
}

QString TSelectorTool::Description() const {
  return KivMsg_SelectorTool;
}

QString TSelectorTool::LongDescription() const {
  return KivMsg_SelectorDesc;
}

// ---------------------------------------------------------------- selection

TPersistent* TSelectorTool::GetSelection() const {
  if (FAnnotation) return FAnnotation;
  switch (FPart.Part) {
    case cpNone:
      return ParentChart();
    case cpAxis:
      return FPart.AAxis;
    case cpSeries:
      return FPart.ASeries;
    case cpChartRect:
      return FWall;
    case cpSeriesMarks:
      return FPart.ASeries ? FPart.ASeries->Marks() : nullptr;
    case cpAxisTitle:
      return FPart.AAxis ? FPart.AAxis->Title() : nullptr;
    default:
      return FBox;
  }
}

bool TSelectorTool::Selected() const {
  return FPart.Part != cpNone || FAnnotation || FBox || FWall;
}

void TSelectorTool::EmptySelection() {
  if (FPart.ASeries) FPart.ASeries->RemoveFreeNotification(this);
  FPart = TChartClickedPart{};
  FAnnotation = nullptr;
  FBox = nullptr;
  FWall = nullptr;
}

void TSelectorTool::ClearSelection() {
  if (!Selected()) return;
  EmptySelection();
  DoSelected();
}

void TSelectorTool::DoSelected() {
  if (HasState(csDestroying)) return;
  Repaint();
  if (OnSelected) OnSelected(this);
}

void TSelectorTool::SetSeries(TChartSeries* series) {
  if (FPart.Part == cpSeries && FPart.ASeries == series) return;
  if (FPart.ASeries) FPart.ASeries->RemoveFreeNotification(this);
  EmptySelection();
  FPart.Part = cpSeries;
  FPart.ASeries = series;
  if (series) {
    series->FreeNotification(this);
    if (series->ParentChart() != ParentChart()) SetParentChart(series->ParentChart());
  }
  FPart.PointIndex = -1;
  DoSelected();
}

void TSelectorTool::SetAnnotation(TAnnotationTool* annotation) {
  if (FPart.Part == cpNone && FAnnotation == annotation) return;
  EmptySelection();
  FAnnotation = annotation;
  FBox = annotation ? annotation->Shape() : nullptr;
  DoSelected();
}

void TSelectorTool::SetWall(TCustomChartWall* wall) {
  if (FPart.Part == cpNone && FWall == wall) return;
  EmptySelection();
  FWall = wall;
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  if (wall && chart && wall == chart->BackWall()) FPart.Part = cpChartRect;
  DoSelected();
}

TChartTitle* TSelectorTool::SelectedTitle() const {
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  if (!chart) return nullptr;
  switch (FPart.Part) {
    case cpTitle:
      return chart->Title();
    case cpFoot:
      return chart->Foot();
    case cpSubTitle:
      return chart->SubTitle();
    case cpSubFoot:
      return chart->SubFoot();
    default:
      return nullptr;
  }
}

void TSelectorTool::StopDragging() {
  FDragging = FMoved = FResizing = FResized = false;
}

bool TSelectorTool::ClickedCorner(int x, int y) const {
  TCustomAxisPanel* chart = ParentChart();
  return chart && std::abs(x - chart->Width()) <= 8 && std::abs(y - chart->Height()) <= 8;
}

// ---------------------------------------------------------------- mouse

TAnnotationTool* TSelectorTool::AnnotationAt(int x, int y) const {
  TCustomAxisPanel* chart = ParentChart();
  for (int i = 0; chart && i < chart->Tools()->Count(); ++i)
    if (auto* a = dynamic_cast<TAnnotationTool*>(chart->Tools()->Get(i)); a && a->Clicked(x, y)) return a;
  return nullptr;
}

TChartClickedPart TSelectorTool::HitTest(int x, int y) const {
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  return chart ? chart->CalcClickedPart(TPoint{x, y}) : TChartClickedPart{};
}

void TSelectorTool::MouseDown(int x, int y) {
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  if (FAllowResizeChart && ClickedCorner(x, y)) {
    FResizing = true;
    FResized = false;
    return;
  }
  FResizing = false;
  EmptySelection();
  if (TAnnotationTool* a = AnnotationAt(x, y)) {
    FAnnotation = a;
    FBox = a->Shape();
  }
  if (!FBox && chart) {
    FPart = chart->CalcClickedPart(TPoint{x, y});
    // A picked series (or its marks or legend item) may be freed while picked: hear of it.
    if (FPart.ASeries) FPart.ASeries->FreeNotification(this);
    switch (FPart.Part) {
      case cpLegend:
        FBox = chart->Legend();
        break;
      case cpTitle:
        FBox = chart->Title();
        break;
      case cpFoot:
        FBox = chart->Foot();
        break;
      case cpSubTitle:
        FBox = chart->SubTitle();
        break;
      case cpSubFoot:
        FBox = chart->SubFoot();
        break;
      case cpChartRect:
        FWall = chart->BackWall();
        break;
      default:
        break;
    }
  }
  DoSelected();
  FDragging = FAllowDrag && FBox;
  if (FDragging) {
    FOffsetX = FBox->Left() - x;
    FOffsetY = FBox->Top() - y;
    FMoved = false;
    if (chart) chart->MouseHandled = true;
  }
}

void TSelectorTool::MouseMove(int x, int y) {
  TCustomAxisPanel* chart = ParentChart();
  if (FDragging && FBox) {
    chart->MouseHandled = true;
    // The first move must pass 2 pixels, so that a click does not nudge the box.
    const int left = x + FOffsetX;
    if (left != FBox->Left() && (FMoved || std::abs(left - FBox->Left()) > 2)) {
      const int w = FBox->Width();
      FBox->SetLeft(left);
      FBox->SetWidth(w);
      FMoved = true;
    }
    const int top = y + FOffsetY;
    if (top != FBox->Top() && (FMoved || std::abs(top - FBox->Top()) > 2)) {
      const int h = FBox->Height();
      FBox->SetTop(top);
      FBox->SetHeight(h);
      FMoved = true;
    }
    if (FMoved) chart->Invalidate();
    if (OnDragging) OnDragging(this);
  } else if (FResizing) {
    // The chart is no longer aligned: the size it is dragged to holds.
    chart->SetAlignNone();
    if (chart->Width() != x) chart->SetWidth(x);
    if (chart->Height() != y) chart->SetHeight(y);
    FResized = true;
    if (OnResizing) OnResizing(this);
  } else if (FCursor != crDefault) {
    const TChartClickedPartStyle part = AnnotationAt(x, y) ? cpLegend : HitTest(x, y).Part;
    if (part != cpNone && part != cpChartRect) {
      chart->SetCursor(FCursor);
      chart->MouseHandled = true;
    }
  }
}

void TSelectorTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TKivCustomTool::ChartMouseEvent(event, button, shift, x, y);
  if (!ParentChart() || (shift & ssDouble)) return;
  switch (event) {
    case cmeDown:
      if (button == mbLeft) MouseDown(x, y);
      break;
    case cmeMove:
      MouseMove(x, y);
      break;
    case cmeUp: {
      // The handlers still see the drag; the drag ends after them.
      const std::shared_ptr<bool> alive = FAlive;
      if (FMoved && OnDragged) OnDragged(this);
      if (!*alive) return;
      if (FResized && OnResized) OnResized(this);
      if (!*alive) return;
      StopDragging();
      break;
    }
  }
}

// ---------------------------------------------------------------- drawing

void TSelectorTool::Handle(TCanvas3D* canvas, int x, int y, int z, bool withZ) {
  const int size = KivDrawnPosition(FHandleSize);
  // The corner may lie past any picture too (a selected shape of a file's size).
  const TRect r{KivSaturatedSum(x, -size), KivSaturatedSum(y, -size), KivSaturatedSum(x, size), KivSaturatedSum(y, size)};
  if (withZ) canvas->RectangleWithZ(r, z);
  else canvas->Rectangle(r);
}

void TSelectorTool::Corners(TCanvas3D* canvas, const TRect& r, int z, bool withZ) {
  Handle(canvas, r.Left, r.Top, z, withZ);
  Handle(canvas, r.Left, r.Bottom, z, withZ);
  Handle(canvas, r.Right, r.Top, z, withZ);
  Handle(canvas, r.Right, r.Bottom, z, withZ);
}

void TSelectorTool::SampleRange(TChartSeries* series, int& first, int& last, int& step) const {
  int count = series->LastValueIndex - series->FirstValueIndex;
  if (series->FirstValueIndex == series->LastValueIndex) count = series->Count();
  step = count < 21 ? 1 : count / 20;
  first = series->FirstValueIndex == -1 ? 0 : series->FirstValueIndex;
  last = series->LastValueIndex == -1 ? count - 1 : series->LastValueIndex;
}

void TSelectorTool::DrawHandles() {
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  if (!chart) return;
  TCanvas3D* canvas = chart->Canvas();
  canvas->AssignVisiblePen(Pen());
  canvas->AssignBrush(Brush());
  if (FAnnotation) {
    Corners(canvas, FAnnotation->GetBounds());
    return;
  }
  if (FBox) {
    Corners(canvas, FBox->ShapeBounds);
    return;
  }
  auto cornersIfWide = [&](const TRect& r) {
    if (r.Right - r.Left > 0) Corners(canvas, r);
  };
  switch (FPart.Part) {
    case cpNone: {
      const TRect c = chart->ClientRect();
      const int inset = KivDrawnPosition(FHandleSize);
      Corners(canvas, TRect{c.Left + inset, c.Top + inset, c.Right - inset, c.Bottom - inset});
      break;
    }
    case cpLegend:
      if (chart->Legend()->Visible()) cornersIfWide(chart->Legend()->ShapeBounds);
      break;
    case cpAxis:
      if (FPart.AAxis) cornersIfWide(FPart.AAxis->AxisRect());
      break;
    case cpAxisTitle:
      if (FPart.AAxis) {
        TChartAxisTitle* title = FPart.AAxis->Title();
        TRect r = title->ShapeBounds;
        if (title->Angle() != 0) {
          // The bounds turned about their centre, and the rectangle that holds them.
          const double a = title->Angle() * M_PI / 180, cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
          const double xs[4] = {double(r.Left), double(r.Right), double(r.Right), double(r.Left)};
          const double ys[4] = {double(r.Top), double(r.Top), double(r.Bottom), double(r.Bottom)};
          TRect turned{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
          for (int i = 0; i < 4; ++i) {
            const int x = int(Round(cx + (xs[i] - cx) * std::cos(a) + (ys[i] - cy) * std::sin(a)));
            const int y = int(Round(cy - (xs[i] - cx) * std::sin(a) + (ys[i] - cy) * std::cos(a)));
            turned = TRect{std::min(turned.Left, x), std::min(turned.Top, y), std::max(turned.Right, x),
                           std::max(turned.Bottom, y)};
          }
          r = turned;
        }
        cornersIfWide(r);
      }
      break;
    case cpTitle:
    case cpFoot:
    case cpSubTitle:
    case cpSubFoot:
      if (TChartTitle* t = SelectedTitle()) cornersIfWide(t->ShapeBounds);
      break;
    case cpChartRect: {
      const TRect& p = chart->PlotRect;
      for (const TPoint& corner : {TPoint{p.Left, p.Top}, TPoint{p.Left, p.Bottom}, TPoint{p.Right, p.Top},
                                   TPoint{p.Right, p.Bottom}}) {
        const TPoint q = canvas->Calculate3DPosition(corner.x, corner.y, chart->Depth3D);
        Handle(canvas, q.x, q.y);
      }
      break;
    }
    case cpSeries:
      if (TChartSeries* s = FPart.ASeries) {
        int first, last, step;
        SampleRange(s, first, last, step);
        for (int i = first; i <= last; i += step) {
          int x, y;
          s->CalcSelectionPos(i, x, y);
          Handle(canvas, x, y, s->MiddleZ, true);
        }
      }
      break;
    case cpSeriesMarks:
      if (TChartSeries* s = FPart.ASeries) {
        int first, last, step;
        SampleRange(s, first, last, step);
        for (int i = first; i <= last; i += step)
          if (TSeriesMarkPosition* p = s->Marks()->Positions().Get(i))
            Corners(canvas, p->Bounds(), s->Marks()->ZPosition, true);
      }
      break;
  }
}

void TSelectorTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (event != cteAfterDraw || !ParentChart() || ParentChart()->IsPrinting) return;
  DrawHandles();
}

// ---------------------------------------------------------------- chart binding

void TSelectorTool::KivEvent(TKivEvent* event) {
  if (HasState(csDestroying) || FPart.Part != cpSeries || !FPart.ASeries) return;
  if (auto* e = dynamic_cast<TKivSeriesEvent*>(event); e && e->Event == seChangeActive && e->Series == FPart.ASeries)
    ClearSelection();
}

void TSelectorTool::SetParentChart(TCustomAxisPanel* chart) {
  if (chart == FListening) {
    TKivCustomTool::SetParentChart(chart);
    return;
  }
  if (FListening && !FListening->HasState(csDestroying)) FListening->RemoveListener(this);
  FListening = nullptr;
  TKivCustomTool::SetParentChart(chart);
  if (chart && !chart->HasState(csDestroying) && chart->Listeners()) {
    chart->Listeners()->Add(this);
    FListening = chart;
  }
}

void TSelectorTool::Notification(TComponent* component, TOperation operation) {
  TKivCustomTool::Notification(component, operation);
  if (operation == opRemove && component == FPart.ASeries) {
    // The series is on its way out: no link to drop. The selection becomes "no series", told
    // as any other change is, unless the chart itself is going.
    EmptySelection();
    FPart.Part = cpSeries;
    FPart.PointIndex = -1;
    TCustomAxisPanel* chart = ParentChart();
    if (chart == nullptr || !chart->HasState(csDestroying)) DoSelected();
  }
  if (operation == opRemove && component == FListening) FListening = nullptr;
}

void TSelectorTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TSelectorTool*>(source)) {
    FAllowDrag = s->FAllowDrag;
    FAllowResizeChart = s->FAllowResizeChart;
    FCursor = s->FCursor;
    FHandleSize = s->FHandleSize;
  }
  TKivCustomTool::Assign(source);
}

// ================================================================ editor page

TSelectorToolEditor::TSelectorToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("SelectorToolEditor");
  auto* grid = new QGridLayout(this);
  ButtonPen1 = KivNamed(new TButtonPen(this), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Handles..."));
  ButtonColor1 = KivNamed(new TButtonColor(this), "ButtonColor1");
  ButtonColor1->setText(QStringLiteral("&Color..."));
  KivRoomForSample(ButtonPen1);
  KivRoomForSample(ButtonColor1);
  UDSize = KivSpinEdit(this, "Edit1", "UDSize", 1, 1000);
  UDSize->setValue(3);
  CBAllowDrag = KivCheckBox(this, "CBAllowDrag", "&Allow Drag");
  CBResizeChart = KivCheckBox(this, "CBResizeChart", "Allow &Resize Chart");
  CBCursor = KivNamed(new TComboFlat(this), "CBCursor");
  grid->addWidget(ButtonPen1, 0, 0);
  grid->addWidget(ButtonColor1, 0, 1);
  KivAddBuddyRow(grid, 1, 0, "Label1", "&Size:", UDSize);
  grid->addWidget(CBAllowDrag, 2, 0, 1, 2);
  grid->addWidget(CBResizeChart, 3, 0, 1, 2);
  KivAddBuddyRow(grid, 4, 0, "Label2", "C&ursor:", CBCursor);
  grid->setRowStretch(5, 1);

  connect(UDSize, &QSpinBox::valueChanged, this, [this](int v) {
    if (FTool && !FLoading && isVisible()) FTool->SetHandleSize(v);
  });
  connect(CBAllowDrag, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetAllowDrag(v);
  });
  connect(CBResizeChart, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetAllowResizeChart(v);
  });
  connect(CBCursor, &QComboBox::activated, this, [this] {
    if (FTool) FTool->SetCursor(KivSetCursor(FTool->Cursor(), CBCursor->currentText()));
  });
}

void TSelectorToolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TSelectorToolEditor::FormShow() {
  FTool = Edited();
  if (!FTool) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  ButtonPen1->LinkPen(FTool->Pen());
  ButtonColor1->LinkProperty(FTool->Brush(), "Color");
  UDSize->setValue(FTool->HandleSize());
  CBAllowDrag->setChecked(FTool->AllowDrag());
  CBResizeChart->setChecked(FTool->AllowResizeChart());
  KivFillCursors(CBCursor, FTool->Cursor());
}

// ================================================================ registration

void RegisterKivSelectorToolUnit() {
  RegisterClass(KIV_FORM_CLASS(TSelectorToolEditor));
  RegisterEditorPage<TSelectorTool>(KIV_FORM_CLASS(TSelectorToolEditor));
  RegisterKivTools({TSelectorTool::StaticClass()});
}

void UnRegisterKivSelectorToolUnit() {
  UnRegisterKivTools({TSelectorTool::StaticClass()});
  UnRegisterEditorPage<TSelectorTool>(KIV_FORM_CLASS(TSelectorToolEditor));
  UnRegisterClass(KIV_FORM_CLASS(TSelectorToolEditor));
}
