#include "KivPoEdi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivShadowEditor.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "KivFormClasses.h"
#include "KivGanttBubble.h"
#include "KivEditorUnits.h"

namespace {

// Styles drawn with lines only: without a pen they would not show.
bool LineOnlyStyle(TSeriesPointerStyle style) {
  return style == psCross || style == psDiagCross || style == psStar || style == psSmallDot;
}

// Each style item shows its symbol left of the text.
class TPointerStyleDelegate : public QStyledItemDelegate {
 public:
  explicit TPointerStyleDelegate(TSeriesPointerEditor* page) : QStyledItemDelegate(page), FPage(page) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    const sysutils::ScopeGuard restore([painter] { painter->restore(); });
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    const QRect r = option.rect;
    if (TSeriesPointer* pointer = FPage->Pointer()) {
      const auto style = TSeriesPointerStyle(index.row());
      TColor color = pointer->Brush()->Color();
      if (color == clDefault && pointer->ParentSeries()) color = pointer->ParentSeries()->GetSeriesColor();
      painter->save();
      const sysutils::ScopeGuard restoreCanvas([painter] { painter->restore(); });
      TCanvas device(painter);
      TKivCanvas3D canvas;
      canvas.SetCanvas(&device);
      pointer->PrepareCanvas(&canvas, color);
      if (LineOnlyStyle(style) && !pointer->Pen()->Visible()) {
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetColor(color);
      }
      pointer->DrawPointer(&canvas, false, r.left() + 6, r.top() + 8, 4, 4, color, style);
      canvas.SetCanvas(nullptr);
    }
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(r.left() + 14, r.top() + 2, r.width() - 14, r.height() - 2),
                      Qt::AlignLeft | Qt::AlignTop, index.data().toString());
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize s = QStyledItemDelegate::sizeHint(option, index);
    return QSize(s.width() + 14, std::max(s.height(), 16));
  }

 private:
  TSeriesPointerEditor* FPage;
};

}  // namespace

TSeriesPointerEditor::TSeriesPointerEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("SeriesPointerEditor");
  setWindowTitle("Pointer");
  GPPoint = KivNamed(new QGroupBox(this), "GPPoint");
  CBDrawPoint = KivCheckBox(GPPoint, "CBDrawPoint", "&Visible");
  CB3DPoint = KivCheckBox(GPPoint, "CB3DPoint", "&3D");
  CBDark3D = KivCheckBox(GPPoint, "CBDark3D", "Dar&k 3D");
  CBInflate = KivCheckBox(GPPoint, "CBInflate", "Inflate &Margins");
  SEPointHorizSize = KivNamed(new QSpinBox(GPPoint), "SEPointHorizSize");
  SEPointVertSize = KivNamed(new QSpinBox(GPPoint), "SEPointVertSize");
  for (QSpinBox* spin : {SEPointHorizSize, SEPointVertSize}) spin->setRange(1, 1000);
  LWidth = KivBuddyLabel(GPPoint, "LWidth", "&Width:", SEPointHorizSize);
  LHeight = KivBuddyLabel(GPPoint, "LHeight", "&Height:", SEPointVertSize);
  CBStyle = KivNamed(new TComboFlat(GPPoint), "CBStyle");
  for (const char* s : {"Square", "Circle", "Triangle", "Down Triangle", "Cross", "Diagonal Cross", "Star", "Diamond",
                        "Small Dot", "Nothing", "Left Triangle", "Right Triangle", "Hexagon"})
    CBStyle->Add(QString::fromLatin1(s));
  CBStyle->setItemDelegate(new TPointerStyleDelegate(this));
  auto* lStyle = KivBuddyLabel(GPPoint, "LStyle", "&Style:", CBStyle);
  BPattern = KivNamed(new QPushButton("&Pattern...", GPPoint), "BPattern");
  CBDefBrushColor = KivCheckBox(GPPoint, "CBDefBrushColor", "&Default");
  BPointerPen = KivNamed(new TButtonPen(GPPoint), "BPointerPen");
  BPointerPen->setText("B&order...");
  BGradient = KivNamed(new QPushButton("&Gradient...", GPPoint), "BGradient");
  BShadow = KivNamed(new QPushButton("Sh&adow...", GPPoint), "BShadow");
  TBTransparency = KivNamed(new QSlider(Qt::Horizontal, GPPoint), "TBTransparency");
  TBTransparency->setRange(0, 100);
  auto* lTransp = KivBuddyLabel(GPPoint, "LTransparency", "&Transparency:", TBTransparency);
  CBColorEach = KivCheckBox(this, "CBColorEach", "&Color Each ");
  CBIgnoreNulls = KivCheckBox(this, "CBIgnoreNulls", "&Ignore nulls");

  auto* grid = new QGridLayout(GPPoint);
  grid->addWidget(CBDrawPoint, 0, 0);
  grid->addWidget(CB3DPoint, 1, 0);
  grid->addWidget(CBDark3D, 2, 0);
  grid->addWidget(CBInflate, 3, 0);
  grid->addWidget(LWidth, 0, 1);
  grid->addWidget(SEPointHorizSize, 0, 2);
  grid->addWidget(LHeight, 1, 1);
  grid->addWidget(SEPointVertSize, 1, 2);
  grid->addWidget(lStyle, 2, 1);
  grid->addWidget(CBStyle, 2, 2);
  grid->addWidget(BPattern, 0, 3);
  grid->addWidget(CBDefBrushColor, 1, 3);
  grid->addWidget(BPointerPen, 2, 3);
  grid->addWidget(BGradient, 3, 3);
  grid->addWidget(BShadow, 4, 3);
  grid->addWidget(lTransp, 4, 1);
  grid->addWidget(TBTransparency, 4, 2);

  PanBottom = KivNamed(new QWidget(this), "PanBottom");
  BClose = KivNamed(new QPushButton("Close", PanBottom), "BClose");
  auto* bottom = new QHBoxLayout(PanBottom);
  bottom->addStretch(1);
  bottom->addWidget(BClose);
  PanBottom->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GPPoint);
  auto* series = new QHBoxLayout;
  series->addWidget(CBColorEach);
  series->addWidget(CBIgnoreNulls);
  series->addStretch(1);
  layout->addLayout(series);
  layout->addStretch(1);
  layout->addWidget(PanBottom);
  resize(400, 200);

  connect(CBDrawPoint, &QCheckBox::clicked, this, [this] { DrawPointClick(); });
  connect(CB3DPoint, &QCheckBox::clicked, this, [this] { Point3DClick(); });
  connect(CBDark3D, &QCheckBox::clicked, this, [this] { Dark3DClick(); });
  connect(CBInflate, &QCheckBox::clicked, this, [this] { InflateClick(); });
  connect(SEPointHorizSize, &QSpinBox::valueChanged, this, [this] { HorizSizeChange(); });
  connect(SEPointVertSize, &QSpinBox::valueChanged, this, [this] { VertSizeChange(); });
  connect(CBStyle, &QComboBox::activated, this, [this] { StyleChange(); });
  connect(BPattern, &QPushButton::clicked, this, [this] { PatternClick(); });
  connect(CBDefBrushColor, &QCheckBox::clicked, this, [this] { DefBrushColorClick(); });
  BPointerPen->OnClick = [this](TKivButton*) { PointerPenClick(); };
  connect(BGradient, &QPushButton::clicked, this, [this] { GradientClick(); });
  connect(BShadow, &QPushButton::clicked, this, [this] { ShadowClick(); });
  connect(TBTransparency, &QSlider::valueChanged, this, [this] { TransparencyChange(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(CBIgnoreNulls, &QCheckBox::clicked, this, [this] { IgnoreNullsClick(); });
  connect(BClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TSeriesPointerEditor::Load() {
  // A series' pointer, or a bare pointer embedded in another page.
  FSeries = Edited();
  FPointer = FSeries ? FSeries->Pointer() : KivFormTagged<TSeriesPointer>(this);
  // A bare pointer has no series whose points this page could colour.
  ShowControls(FSeries != nullptr, {CBColorEach, CBIgnoreNulls});
  if (!FPointer) return;
  CBDrawPoint->setChecked(FPointer->Visible());
  CB3DPoint->setChecked(FPointer->Draw3D());
  CBDark3D->setChecked(FPointer->Dark3D());
  CBInflate->setChecked(FPointer->InflateMargins());
  SEPointHorizSize->setValue(FPointer->HorizSize());
  SEPointVertSize->setValue(FPointer->VertSize());
  ShowControls(FPointer->AllowChangeSize && !HideSize, {LWidth, SEPointHorizSize, LHeight, SEPointVertSize});
  CBStyle->setCurrentIndex(FPointer->Style());
  CBDefBrushColor->setChecked(FPointer->Brush()->Color() == clDefault && FPointer->Pen()->Color() == clDefault);
  BPointerPen->LinkPen(FPointer->Pen());
  TBTransparency->setValue(FPointer->Transparency());
  if (FSeries) {
    CBColorEach->setChecked(FSeries->ColorEachPoint());
    auto* line = dynamic_cast<TCustomLineSeries*>(FSeries);
    CBIgnoreNulls->setChecked(line && line->TreatNulls() == tnIgnore);
  }
  CheckControls();
}

void TSeriesPointerEditor::CheckControls() {
  const bool visible = CBDrawPoint->isChecked();
  QWidget* const pointerControls[] = {CBInflate, SEPointHorizSize, SEPointVertSize, BPattern,
                                      CBStyle,   BPointerPen,      CBDefBrushColor};
  EnableControls(visible, pointerControls);
  bool can3D = false;
  TChartSeries* series = FPointer ? FPointer->ParentSeries() : nullptr;
  TCustomAxisPanel* chart = series ? series->ParentChart() : nullptr;
  if (visible && chart && chart->View3D()) {
    const auto style = TSeriesPointerStyle(CBStyle->currentIndex());
    can3D = style == psRectangle || style == psTriangle || style == psDownTriangle ||
            (style == psCircle && chart->Canvas() && chart->Canvas()->GetSupportsFullRotation());
  }
  CB3DPoint->setEnabled(can3D);
  CBDark3D->setEnabled(can3D && CB3DPoint->isChecked());
}

void TSeriesPointerEditor::DrawPointClick() {
  if (Editable()) FPointer->SetVisible(CBDrawPoint->isChecked());
  CheckControls();
}

void TSeriesPointerEditor::Point3DClick() {
  if (Editable()) FPointer->SetDraw3D(CB3DPoint->isChecked());
  CheckControls();
}

void TSeriesPointerEditor::Dark3DClick() {
  if (Editable()) FPointer->SetDark3D(CBDark3D->isChecked());
}

void TSeriesPointerEditor::InflateClick() {
  if (Editable()) FPointer->SetInflateMargins(CBInflate->isChecked());
}

void TSeriesPointerEditor::HorizSizeChange() {
  if (FPointer && EditBoxWrites()) FPointer->SetHorizSize(SEPointHorizSize->value());
}

void TSeriesPointerEditor::VertSizeChange() {
  if (FPointer && EditBoxWrites()) FPointer->SetVertSize(SEPointVertSize->value());
}

void TSeriesPointerEditor::StyleChange() {
  if (Editable()) FPointer->SetStyle(TSeriesPointerStyle(CBStyle->currentIndex()));
  CheckControls();
}

void TSeriesPointerEditor::PatternClick() {
  if (!FPointer) return;
  EditChartBrush(this, FPointer->Brush());
  CBDefBrushColor->setChecked(FPointer->Brush()->Color() == clDefault && FPointer->Pen()->Color() == clDefault);
  CBStyle->update();
}

void TSeriesPointerEditor::DefBrushColorClick() {
  if (!Editable()) return;
  if (CBDefBrushColor->isChecked()) {
    FPointer->SetColor(clDefault);
    FPointer->Pen()->SetColor(clDefault);
  } else if (FPointer->Pen()->Color() == clDefault) {
    FPointer->Pen()->SetColor(clBlack);
  }
  BPointerPen->update();
  CBStyle->update();
}

void TSeriesPointerEditor::PointerPenClick() {
  if (!FPointer) return;
  CBDefBrushColor->setChecked(FPointer->Brush()->Color() == clDefault && FPointer->Pen()->Color() == clDefault);
  CBStyle->update();
}

void TSeriesPointerEditor::GradientClick() {
  if (FPointer) EditKivGradient(this, FPointer->Gradient());
}

void TSeriesPointerEditor::ShadowClick() {
  if (FPointer) EditKivShadow(this, FPointer->Shadow());
}

void TSeriesPointerEditor::TransparencyChange() {
  if (Editable()) FPointer->SetTransparency(TBTransparency->value());
}

void TSeriesPointerEditor::ColorEachClick() {
  if (Editable() && FSeries) FSeries->SetColorEachPoint(CBColorEach->isChecked());
}

void TSeriesPointerEditor::IgnoreNullsClick() {
  if (!Editable()) return;
  if (auto* line = dynamic_cast<TCustomLineSeries*>(FSeries))
    line->SetTreatNulls(CBIgnoreNulls->isChecked() ? tnIgnore : tnDontPaint);
}

// ---------------------------------------------------------------- bubble

TBubbleSeriesEditor::TBubbleSeriesEditor(QWidget* owner) : TSeriesPointerEditor(owner) {
  setObjectName("BubbleSeriesEditor");
}

void TBubbleSeriesEditor::Load() {
  TSeriesPointerEditor::Load();
  CBDrawPoint->hide();
}

// ---------------------------------------------------------------- dialog and tab

bool EditSeriesPointer(QWidget* owner, TSeriesPointer* pointer) {
  std::unique_ptr<TSeriesPointerEditor> form(KivCreateForm<TSeriesPointerEditor>(owner));
  form->setWindowTitle("Pointer");
  KivSetFormTag(form.get(), pointer);
  form->PanBottom->show();
  KivTranslateControl(form.get());
  form->FormShow();
  ShowControls(false, {form->CBInflate, form->CBColorEach});
  // In the middle of the screen, not over the window that opened it.
  PositionToScreenCenter(form.get());
  ui::ShowModal(form.get());
  return true;
}

TSeriesPointerEditor* KivInsertPointerForm(QWidget* parent, TSeriesPointer* pointer, const QString& caption) {
  return TFormKivSeries::InsertSeriesForm<TSeriesPointerEditor>(parent, 1, caption, pointer);
}

void RegisterKivPoEdiUnit() {
  RegisterClass(KIV_FORM_CLASS(TSeriesPointerEditor));
  RegisterEditorPage<TPointSeries>(KIV_FORM_CLASS(TSeriesPointerEditor));
  RegisterClass(KIV_FORM_CLASS(TBubbleSeriesEditor));
  RegisterEditorPage<TBubbleSeries>(KIV_FORM_CLASS(TBubbleSeriesEditor));
}

void UnRegisterKivPoEdiUnit() {
  UnRegisterEditorPage<TBubbleSeries>(KIV_FORM_CLASS(TBubbleSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TBubbleSeriesEditor));
  UnRegisterEditorPage<TPointSeries>(KIV_FORM_CLASS(TSeriesPointerEditor));
  UnRegisterClass(KIV_FORM_CLASS(TSeriesPointerEditor));
}
