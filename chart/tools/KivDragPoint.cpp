#include "KivDragPoint.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

const TEnumInfo DragPointStyleInfo("TDragPointStyle", {"dsX", "dsY", "dsBoth"});

KIV_PROPERTIES(TDragPointTool) {
  return {
      PropEnum("DragStyle", &Self::DragStyle, &Self::SetDragStyle, DragPointStyleInfo, dsBoth),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropMethod("OnDragPoint", &Self::OnDragPoint),
  };
}

TDragPointTool::TDragPointTool(TComponent* owner) : TKivCustomToolSeries(owner) {}

QString TDragPointTool::Description() const {
  return KivMsg_DragPoint;
}

QString TDragPointTool::LongDescription() const {
  return KivMsg_DragPointDesc;
}

double TDragPointTool::AxisValue(TChartAxis* axis, int pixel) {
  if (axis->Maximum() == axis->Minimum()) {
    axis->SetAutomaticMaximum(false);
    axis->SetMaximum(axis->Maximum() + 0.1 * MinAxisIncrement);
  }
  return axis->CalcPosPoint(pixel);
}

void TDragPointTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton /*button*/, TShiftState /*shift*/, int x,
                                     int y) {
  TChartSeries* s = Series();
  if (!s) return;
  switch (event) {
    case cmeDown:
      FIndex = s->Clicked(x, y);
      if (FIndex != -1 && ParentChart()) ParentChart()->MouseHandled = true;
      break;
    case cmeMove:
      if (FIndex == -1 || FIndex >= s->Count()) break;
      s->BeginUpdate();
      {
        sysutils::ScopeGuard done([s] { s->EndUpdate(); });
        if (FDragStyle != dsY) s->SetXValue(FIndex, AxisValue(s->GetHorizAxis(), x));
        if (FDragStyle != dsX) s->SetYValue(FIndex, AxisValue(s->GetVertAxis(), y));
      }
      if (OnDragPoint) OnDragPoint(this, FIndex);
      break;
    case cmeUp:
      FIndex = -1;
      break;
  }
}

void TDragPointTool::Assign(const TPersistent* source) {
  if (const auto* t = dynamic_cast<const TDragPointTool*>(source)) FDragStyle = t->FDragStyle;
  TKivCustomToolSeries::Assign(source);
}

// ================================================================ editor page

TDragPointToolEdit::TDragPointToolEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("DragPointToolEdit");
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  RGStyle = KivRadioGroup(page, "RGStyle", "Drag Style:", RGStyleButtons, {"&X", "&Y", "&Both"});
  CBCursor = KivNamed(new TComboFlat(page), "CBCursor");
  grid->addWidget(RGStyle, 0, 0, 1, 2);
  KivAddBuddyRow(grid, 1, 0, "Label2", "&Cursor:", CBCursor);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, page);

  connect(RGStyleButtons, &QButtonGroup::idClicked, this, [this](int id) {
    if (TDragPointTool* t = DragTool(); t && !FLoading) t->SetDragStyle(TDragPointStyle(id));
  });
  connect(CBCursor, &QComboBox::activated, this, [this] {
    TDragPointTool* t = DragTool();
    if (t && t->Series()) t->Series()->SetCursor(KivSetCursor(t->Series()->Cursor(), CBCursor->currentText()));
  });
  // After the base page's own handler, so the tool has its new series already.
  connect(CBSeries, &QComboBox::activated, this, [this] {
    TDragPointTool* t = DragTool();
    CBCursor->setEnabled(t && t->Series());
  });
}

void TDragPointToolEdit::FormShow() {
  TSeriesToolEditor::FormShow();
  CBCursor->setEnabled(false);
  TDragPointTool* t = DragTool();
  if (!t) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  if (QAbstractButton* b = RGStyleButtons->button(t->DragStyle())) b->setChecked(true);
  KivFillCursors(CBCursor, t->Series() ? t->Series()->Cursor() : crDefault);
  CBCursor->setEnabled(t->Series() != nullptr);
}

// ================================================================ registration

void RegisterKivDragPointUnit() {
  RegisterClass(KIV_FORM_CLASS(TDragPointToolEdit));
  RegisterEditorPage<TDragPointTool>(KIV_FORM_CLASS(TDragPointToolEdit));
  RegisterKivTools({TDragPointTool::StaticClass()});
}

void UnRegisterKivDragPointUnit() {
  UnRegisterKivTools({TDragPointTool::StaticClass()});
  UnRegisterEditorPage<TDragPointTool>(KIV_FORM_CLASS(TDragPointToolEdit));
  UnRegisterClass(KIV_FORM_CLASS(TDragPointToolEdit));
}
