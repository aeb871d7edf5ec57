#include "KivPenDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivProcs.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"

TColor KivPenSampleColor(TColor penColor, TColor background) {
  if (ColorToRGB(penColor) != ColorToRGB(background)) return penColor;
  return ColorToRGB(penColor) == clWhite ? clBlack : clWhite;
}

namespace {
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Draws each style item with a sample line in that style and the pen's colour.
class TPenStyleDelegate : public QStyledItemDelegate {
 public:
  TPenStyleDelegate(TPenDialog* dialog) : QStyledItemDelegate(dialog), FDialog(dialog) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QColor back = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    painter->save();
    painter->fillRect(option.rect, back);
    TPen* pen = FDialog->ThePen;
    const TColor penColor = pen ? pen->Color() : clBlack;
    const TColor color = KivPenSampleColor(penColor, QColorToColor(back));
    const QRect r = option.rect;
    {
      // The canvas leaves its own state on the painter (an opaque white background among
      // it); the item's text must not be drawn with it.
      painter->save();
      const sysutils::ScopeGuard restore([painter] { painter->restore(); });
      TCanvas canvas(painter);
      if (index.row() == FDialog->SmallDotsIndex()) {
        auto* cp = dynamic_cast<TChartPen*>(pen);
        KivCreatePenSmallDots(canvas.Pen(), color, cp ? cp->SmallSpace() : 1);
      } else {
        canvas.Pen()->SetColor(color);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetStyle(TPenStyle(index.row()));
      }
      canvas.Painter()->drawLine(r.left() + 2, r.top() + 8, r.left() + 30, r.top() + 8);
    }
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(r.left() + 34, r.top() + 2, r.width() - 34, r.height() - 2),
                      Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    return QSize(s.width() + 34, std::max(s.height(), 16));
  }

 private:
  TPenDialog* FDialog;
};
}  // namespace

TPenDialog::TPenDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("PenEditor");
  setWindowTitle("Border Editor");
  CBVisible = Named(new QCheckBox("&Visible", this), "CBVisible");
  auto* lWidth = Named(new QLabel("&Width:", this), "Label1");
  SEWidth = Named(new QSpinBox(this), "SEWidth");
  SEWidth->setRange(1, 100);
  lWidth->setBuddy(SEWidth);
  auto* lStyle = Named(new QLabel("&Style:", this), "Label2");
  LBStyle = Named(new QListWidget(this), "LBStyle");
  LBStyle->setItemDelegate(new TPenStyleDelegate(this));
  for (const char* s : {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"})
    LBStyle->addItem(QString::fromLatin1(s));
  lStyle->setBuddy(LBStyle);
  auto* lSpace = Named(new QLabel("Sp&ace:", this), "Label3");
  SESpacing = Named(new QSpinBox(this), "SESpacing");
  SESpacing->setRange(1, 100);
  SESpacing->setEnabled(false);
  lSpace->setBuddy(SESpacing);
  CBEndStyle = Named(new TComboFlat(this), "CBEndStyle");
  for (const char* s : {"Round", "Square", "Flat"}) CBEndStyle->Add(QString::fromLatin1(s));
  BColor = Named(new TButtonColor(this), "BColor");
  BColor->setText("&Color...");
  BOK = Named(new QPushButton("OK", this), "BOK");
  BCancel = Named(new QPushButton("Cancel", this), "BCancel");
  BOK->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(CBVisible, 0, 0);
  grid->addWidget(lWidth, 1, 0);
  grid->addWidget(SEWidth, 1, 1);
  grid->addWidget(lStyle, 2, 0);
  grid->addWidget(LBStyle, 3, 0, 1, 2);
  grid->addWidget(lSpace, 4, 0);
  grid->addWidget(SESpacing, 4, 1);
  grid->addWidget(CBEndStyle, 5, 0, 1, 2);
  grid->addWidget(BColor, 0, 2);
  grid->addWidget(BOK, 1, 2);
  grid->addWidget(BCancel, 2, 2);
  resize(260, 250);

  connect(SEWidth, &QSpinBox::valueChanged, this, [this] { WidthChange(); });
  connect(CBEndStyle, &QComboBox::activated, this, [this] { EndStyleChange(); });
  connect(CBVisible, &QCheckBox::clicked, this, [this] { VisibleClick(); });
  connect(SESpacing, &QSpinBox::valueChanged, this, [this] { SpacingChange(); });
  // Keyboard moves choose a style as clicks do.
  connect(LBStyle, &QListWidget::currentRowChanged, this, [this] { StyleClick(); });
  BColor->OnClick = [this](TKivButton*) { BColorClick(); };
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TPenDialog::~TPenDialog() = default;

void TPenDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TPenDialog::EnableSmallDots(bool on) {
  SEWidth->setEnabled(!on);
  SESpacing->setEnabled(on);
}

void TPenDialog::FormShow() {
  FShowing = false;
  if (!FBackup) {
    FBackup = std::make_unique<TChartPen>();
    KivTranslateControl(this);
  }
  if (!ThePen) return;
  FBackup->Assign(ThePen);
  TChartPen* cp = ChartPen();
  if (cp) {
    FBackup->SetVisible(cp->Visible());
    CBVisible->setChecked(cp->Visible());
    CBVisible->show();
    if (IsWindowsNT && FSmallDotsIndex < 0) {
      LBStyle->addItem(KivMsg_SmallDotsPen);
      FSmallDotsIndex = LBStyle->count() - 1;
    }
    if (cp->SmallDots() && FSmallDotsIndex >= 0) {
      LBStyle->setCurrentRow(FSmallDotsIndex);
      EnableSmallDots(true);
    } else {
      LBStyle->setCurrentRow(cp->Style() < 5 ? int(cp->Style()) : -1);
    }
    CBEndStyle->setVisible(IsWindowsNT);
    if (IsWindowsNT) CBEndStyle->setCurrentIndex(int(cp->EndStyle()));
    SESpacing->setValue(cp->SmallSpace());
  } else {
    CBVisible->hide();
    CBEndStyle->hide();
    LBStyle->setCurrentRow(ThePen->Style() < 5 ? int(ThePen->Style()) : -1);
  }
  SEWidth->setValue(ThePen->Width());
  if (!IsWindowsNT) LBStyle->setEnabled(ThePen->Width() == 1);
  BColor->LinkProperty(ThePen, "Color");
  FModified = false;
  FShowing = true;
}

void TPenDialog::WidthChange() {
  if (!FShowing || !ThePen) return;
  ThePen->SetWidth(SEWidth->value());
  FModified = true;
}

void TPenDialog::EndStyleChange() {
  TChartPen* cp = ChartPen();
  if (!FShowing || !cp || CBEndStyle->currentIndex() < 0) return;
  cp->SetEndStyle(TPenEndStyle(CBEndStyle->currentIndex()));
  FModified = true;
}

void TPenDialog::VisibleClick() {
  TChartPen* cp = ChartPen();
  if (!FShowing || !cp) return;
  cp->SetVisible(CBVisible->isChecked());
  FModified = true;
}

void TPenDialog::SpacingChange() {
  TChartPen* cp = ChartPen();
  if (!FShowing || !cp) return;
  cp->SetSmallSpace(SESpacing->value());
  FModified = true;
}

void TPenDialog::StyleClick() {
  const int row = LBStyle->currentRow();
  if (!FShowing || !ThePen || row < 0) return;
  TChartPen* cp = ChartPen();
  if (cp && row == FSmallDotsIndex) {
    cp->SetSmallDots(true);
    EnableSmallDots(true);
  } else {
    ThePen->SetStyle(TPenStyle(row));
    if (cp) cp->SetSmallDots(false);
    EnableSmallDots(false);
  }
  FModified = true;
}

void TPenDialog::BColorClick() {
  LBStyle->viewport()->update();
  FModified = true;
}

void TPenDialog::reject() {
  if (FModified && ThePen && FBackup) {
    if (TChartPen* cp = ChartPen())
      cp->Assign(FBackup.get());  // visibility too, and notifies
    else
      ThePen->AssignPen(*FBackup);
    FModified = false;
  }
  QDialog::reject();
}

namespace {
bool RunPenDialog(QWidget* owner, TPen* pen, bool hideColor, QPointer<TPenDialog>* keep) {
  std::unique_ptr<TPenDialog> form(KivCreateForm<TPenDialog>(owner));
  form->ThePen = pen;
  form->BColor->setVisible(!hideColor);
  if (keep) *keep = form.get();
  form->FormShow();
  return ui::ShowModal(form.get()) == QDialog::Accepted;
}
}  // namespace

bool EditChartPen(QWidget* owner, TPen* pen, bool hideColor) {
  return RunPenDialog(owner, pen, hideColor, nullptr);
}

// ---------------------------------------------------------------- button

TButtonPen::TButtonPen(QWidget* parent) : TKivButton(parent) {}

void TButtonPen::LinkPen(TPen* pen) {
  FPen = pen;
  update();
}

void TButtonPen::DrawSymbol(TCanvas3D* canvas) {
  if (!FPen) return;
  const int y = height() / 2;
  const int oldWidth = FPen->Width();
  // A wide pen would not fit the face: it is drawn 6 wide without telling its owner.
  const bool narrow = oldWidth >= 7;
  TNotifyCallback onChange, onChanging;
  if (narrow) {
    onChange = std::exchange(FPen->OnChange, nullptr);
    onChanging = std::exchange(FPen->OnChanging, nullptr);
    FPen->SetWidth(6);
  }
  const sysutils::ScopeGuard restore([&] {
    if (!narrow) return;
    FPen->SetWidth(oldWidth);
    FPen->OnChange = std::move(onChange);
    FPen->OnChanging = std::move(onChanging);
  });
  canvas->AssignVisiblePen(FPen);
  canvas->MoveTo(width() - 17, y);
  canvas->LineTo(width() - 6, y);
}

void TButtonPen::Click() {
  if (FPen) {
    if (!RunPenDialog(this, FPen, HideColor, &FDialog)) return;
    update();
  }
  TKivButton::Click();
}
