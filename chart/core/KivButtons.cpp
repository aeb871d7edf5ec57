#include "KivButtons.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "KivProcs.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "KivCoreUnits.h"

// ---------------------------------------------------------------- TKivButton

TKivButton::TKivButton(QWidget* parent) : QPushButton(parent) {
  resize(75, 25);
  connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TKivButton::LinkProperty(TPersistent* object, const QString& propertyName) {
  FInstance = object;
  if (!object) return;
  FInfo = propertyName.isEmpty() ? nullptr : GetPropInfo(object, propertyName.toStdString());
  update();
}

TRect TKivButton::SymbolRectangle() const {
  const int w = width(), h = height();
  return TRect{w - 19, h - (h / 4) * 3, w - 6, h - h / 4};
}

void TKivButton::DrawSymbol(TCanvas3D* /*canvas*/) {}

void TKivButton::Click() {
  if (OnClick) OnClick(this);
}

void TKivButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  QPainter painter(this);
  TCanvas device(&painter);
  TKivCanvas3D canvas;
  canvas.SetCanvas(&device);
  DrawSymbol(&canvas);
  canvas.SetCanvas(nullptr);
}

void TKivButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

// ---------------------------------------------------------------- TButtonColor

TButtonColor::TButtonColor(QWidget* parent) : TKivButton(parent) {}

TColor TButtonColor::GetSymbolColor() const {
  if (GetColorProc) return GetColorProc();
  if (FInstance && FInfo && FInfo->GetOrd) {
    const auto value = static_cast<TColor>(FInfo->GetOrd(FInstance));
    // Special colours keep their meaning: clNone draws no sample.
    return value == clNone || value == clDefault ? value : ColorToRGB(value);
  }
  return FSymbolColor;
}

void TButtonColor::SetSymbolColor(TColor color) {
  if (FInstance && FInfo && FInfo->SetOrd)
    FInfo->SetOrd(FInstance, color);
  else
    FSymbolColor = color;
}

void TButtonColor::DrawSymbol(TCanvas3D* canvas) {
  const TColor color = GetSymbolColor();
  if (color == clNone) return;
  canvas->Brush()->SetColor(color);
  canvas->Brush()->SetStyle(bsSolid);
  if (!isEnabled()) canvas->Pen()->SetStyle(psClear);
  canvas->Rectangle(SymbolRectangle());
}

void TButtonColor::Click() {
  TColor color = GetSymbolColor();
  if (!EditColorDialog(this, color)) return;
  SetSymbolColor(color);
  update();
  TKivButton::Click();
}

// ---------------------------------------------------------------- TComboFlat

namespace {
// Gives the rows of a combo's list the combo's item height and leaves their drawing to the
// style's own delegate, so the list keeps its look.
class TItemHeightDelegate : public QAbstractItemDelegate {
 public:
  TItemHeightDelegate(const TComboFlat* combo, QAbstractItemDelegate* drawing)
      : QAbstractItemDelegate(combo->view()), FCombo(combo), FDrawing(drawing) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    FDrawing->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(FDrawing->sizeHint(option, index).width(), FCombo->ItemHeight());
  }
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    return FDrawing->editorEvent(event, model, option, index);
  }

 private:
  const TComboFlat* FCombo;
  QAbstractItemDelegate* FDrawing;  // owned by the list, as this one
};
}  // namespace

TComboFlat::TComboFlat(QWidget* parent) : QComboBox(parent) {
  setEditable(false);  // a drop-down list: no free text
  resize(width(), 21);
  setCurrentIndex(-1);
  setItemDelegate(new TItemHeightDelegate(this, itemDelegate()));
}

void TComboFlat::SetItemHeight(int height) {
  if (height == FItemHeight) return;
  FItemHeight = height;
  view()->doItemsLayout();
}

int TComboFlat::Add(const QString& text) {
  return AddItem(text, QVariant());
}

int TComboFlat::AddObject(const QString& text, void* object) {
  return AddItem(text, QVariant::fromValue(object));
}

int TComboFlat::AddItem(const QString& text, const QVariant& data) {
  if (currentIndex() >= 0) {
    addItem(text, data);
    return count() - 1;
  }
  // The list picks its first item by itself; filling must leave nothing selected and fire no
  // change, so the page's own code decides what is shown.
  const QSignalBlocker quiet(this);
  addItem(text, data);
  setCurrentIndex(-1);
  return count() - 1;
}

QString TComboFlat::CurrentItem() const {
  return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void* TComboFlat::SelectedObject() const {
  if (currentIndex() < 0) return nullptr;
  const QVariant data = itemData(currentIndex());
  return data.canConvert<void*>() ? data.value<void*>() : nullptr;
}

int TComboFlat::GetDropWidth() const {
  return FDropWidth > 0 ? FDropWidth : width();
}

void TComboFlat::SetDropWidth(int width) {
  FDropWidth = width;
  view()->setMinimumWidth(width > 0 ? width : 0);
}

void TComboFlat::showPopup() {
  if (FDropWidth > 0) view()->setMinimumWidth(FDropWidth);
  QComboBox::showPopup();
}

void TComboFlat::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  if (FMouseInside || hasFocus()) return;
  QPainter painter(this);
  painter.setBrush(Qt::NoBrush);
  const QColor face = palette().color(QPalette::Button);
  QRect r = rect();
  painter.setPen(face);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  painter.drawRect(r.adjusted(1, 1, -2, -2));
  // The drop-down button in the window colour, with a line two pixels inside its right edge.
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
  const QRect button(arrow.left() - 2, r.top() + 1, r.right() - arrow.left() + 3, r.height() - 2);
  painter.setPen(palette().color(QPalette::Base));
  painter.drawRect(button.adjusted(0, 0, -1, -1));
  painter.drawLine(button.right() - 2, button.top(), button.right() - 2, button.bottom());
}

void TComboFlat::enterEvent(QEnterEvent* event) {
  QComboBox::enterEvent(event);
  FMouseInside = true;
  update();
}

void TComboFlat::leaveEvent(QEvent* event) {
  QComboBox::leaveEvent(event);
  FMouseInside = false;
  update();
}

void TComboFlat::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  FMouseInside = false;
  update();
}

void TComboFlat::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  FMouseInside = false;
  update();
}

// ---------------------------------------------------------------- colour dialog

namespace {
constexpr int kCustomColorCount = 16;

// Entries are "ColorA=RRGGBB" .. "ColorP=RRGGBB" (hex of the colour as 0x00BBGGRR).
QString CustomColorEntry(int index, TColor color) {
  return QStringLiteral("Color%1=%2")
      .arg(QChar('A' + index))
      .arg(color & 0xFFFFFF, 6, 16, QChar('0'))
      .toUpper();
}

bool ParseCustomColor(const QString& entry, int& index, TColor& color) {
  const int eq = entry.indexOf('=');
  if (eq != 6 || !entry.startsWith(QStringLiteral("Color"), Qt::CaseInsensitive)) return false;
  index = entry.at(5).toUpper().unicode() - 'A';
  if (index < 0 || index >= kCustomColorCount) return false;
  bool ok = false;
  color = TColor(entry.mid(eq + 1).toUInt(&ok, 16) & 0xFFFFFF);
  return ok;
}
}  // namespace

TColor EditColor(QWidget* owner, TColor color) {
  QColorDialog dialog(owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setCurrentColor(ColorToQColor(ColorToRGB(color == clNone || color == clDefault ? clWhite : color)));
  // The custom colours live as long as the program: every colour dialog starts with them.
  for (int i = 0; i < kCustomColorCount; ++i) QColorDialog::setCustomColor(i, QColor(Qt::white));
  for (const QString& entry : std::as_const(KivCustomEditColors)) {
    int index = 0;
    TColor c = 0;
    if (ParseCustomColor(entry, index, c)) QColorDialog::setCustomColor(index, ColorToQColor(c));
  }
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return color;
  KivCustomEditColors.clear();
  for (int i = 0; i < kCustomColorCount; ++i)
    KivCustomEditColors.append(CustomColorEntry(i, QColorToColor(QColorDialog::customColor(i))));
  return QColorToColor(dialog.currentColor());
}

bool EditColorDialog(QWidget* owner, TColor& color) {
  const TColor chosen = EditColor(owner, color);
  if (chosen == color) return false;
  color = chosen;
  return true;
}

// ---------------------------------------------------------------- TDraw3D

KIV_PROPERTIES(TDraw3D) {
  return {
      PropRedeclare("AllowPanning").Unpublished(),
      PropRedeclare("Zoom").Unpublished(),
      // The back image stores its mode itself.
      PropEnum("BackImageMode", &Self::BackImageMode, &Self::SetBackImageMode, KivBackImageModeInfo, pbmStretch)
          .NotStored(),
      PropMethod("OnPaint", &Self::OnPaint),
      PropMethod("OnAfterDraw", &Self::OnAfterDraw),
  };
}

TDraw3D::TDraw3D(TComponent* owner) : TCustomKivPanelExtended(owner) {}

void TDraw3D::InternalDraw(const TRect& rect) {
  auto quiet = sysutils::ScopedAssign(AutoInvalidate, false);
  PanelPaint(rect);
  ReCalcWidthHeight();
  Depth3D = 100;
  Canvas()->Projection(100, PanelBounds, ChartArea);
  Canvas()->ResetState();
  if (OnPaint) OnPaint(this, rect);
  if (Zoom()->Active) DrawZoomRectangle();
  Canvas()->ResetState();
  if (OnAfterDraw) OnAfterDraw(this);
}

void RegisterKivButtonsUnit() {
  RegisterClass(TDraw3D::StaticClass());
}

void UnRegisterKivButtonsUnit() {
}
