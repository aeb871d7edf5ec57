#include "KivComma.h"

#include <QButtonGroup>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "FreeLink.h"
#include "KivEdiGene.h"
#include "KivEdit.h"
#include "KivEditChar.h"
#include "KivEditPro.h"
#include "KivPanelHost.h"
#include "KivPie.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "KivProcsBitmaps.h"
#include "KivTools.h"
#include "KivToolsUnits.h"
#include "PropTable.h"
#include "ScopeGuard.h"
#include "SysUtils.h"

namespace {
QString Formatted(const QString& format, const QString& word) {
  QString text = format;
  return text.replace(QStringLiteral("%s"), word);
}

// The drag texts hold %d placeholders for the numbers and %% for a percent sign.
QString FormattedNumbers(const QString& format, std::initializer_list<int> numbers) {
  QString out;
  auto next = numbers.begin();
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size()) {
      if (format[i + 1] == u'%') {
        out += u'%';
        ++i;
        continue;
      }
      if (format[i + 1] == u'd' && next != numbers.end()) {
        out += QString::number(*next++);
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

// A glyph resource holds the normal and the disabled picture side by side; the colour of its
// bottom-left pixel stands for transparent.
QIcon GlyphIcon(const QImage& glyphs) {
  if (glyphs.isNull()) return {};
  const QImage image = KivTransparentCorner(glyphs);
  const int half = image.width() / 2;
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(image.copy(0, 0, half, image.height())), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(image.copy(half, 0, half, image.height())), QIcon::Disabled);
  return icon;
}

QIcon GlyphIcon(const QString& glyph) {
  TBitmap bitmap;
  if (glyph.isEmpty() || !KivLoadBitmap(&bitmap, glyph, QString())) return {};
  return GlyphIcon(bitmap.Image());
}
// The chart a commander drives, null for a panel that is not one.
TCustomChart* ChartOf(TCustomKivPanel* panel) {
  TCustomAxisPanel* axisPanel = panel ? panel->AsAxisPanel() : nullptr;
  return axisPanel ? axisPanel->AsChart() : nullptr;
}
}  // namespace

// ================================================================ bar

// The gradient is written only once something made it: reading the property creates it.
KIV_PROPERTIES(TCustomKivCommander) {
  std::vector<TPropInfo> props;
  // The bar publishes its own choice of the panel's settings, in its own order (below).
  for (const char* name : {"Left", "Top", "Width", "Height", "OnClick", "OnDblClick", "OnKeyDown", "OnKeyUp",
                           "OnMouseDown", "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnResize"})
    props.push_back(PropRedeclare(name).Unpublished());
  for (TPropInfo& p : std::vector<TPropInfo>{
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient).Stored(&Self::HasGradient),
      PropComponent("Panel", &Self::Panel, &Self::SetPanel),
      PropBool("Vertical", &Self::Vertical, &Self::SetVertical, false),
  })
    props.push_back(std::move(p));
  std::vector<TPropInfo> own;
  own.push_back(PropEnum("Align", &Self::Align, &Self::SetAlign, AlignInfo, alNone));
  own.push_back(PropEnum("BevelInner", &Self::BevelInner, &Self::SetBevelInner, BevelCutInfo, bvNone));
  own.push_back(PropEnum("BevelOuter", &Self::BevelOuter, &Self::SetBevelOuter, BevelCutInfo, bvRaised));
  own.push_back(PropInt("BevelWidth", &Self::BevelWidth, &Self::SetBevelWidth, 1));
  own.push_back(PropInt("BorderWidth", &Self::BorderWidth, &Self::SetBorderWidth, 0));
  own.push_back(PropColor("Color", &Self::Color, &Self::SetColor, clBtnFace));
  own.push_back(PropBool("Enabled", &Self::Enabled, &Self::SetEnabled, true));
  own.push_back(PropBool("ParentShowHint", &Self::ParentShowHint, &Self::SetParentShowHint, true));
  own.push_back(PropBool("ShowHint", &Self::ShowHint, &Self::SetShowHint).NoDefault().Stored(&Self::IsShowHintStored));
  own.push_back(PropBool("Visible", &Self::Visible, &Self::SetVisible, true));
  own.push_back(PropMethod("OnClick", &Self::OnClick));
  own.push_back(PropMethod("OnDblClick", &Self::OnDblClick));
  own.push_back(PropMethod("OnMouseDown", &Self::OnMouseDown));
  own.push_back(PropMethod("OnMouseMove", &Self::OnMouseMove));
  own.push_back(PropMethod("OnMouseUp", &Self::OnMouseUp));
  own.push_back(PropMethod("OnResize", &Self::OnResize));
  for (TPropInfo& p : UsualControlProps(
           &Self::ControlOf,
           {"Align", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth", "BorderStyle", "Color", "DragMode",
            "DragCursor", "Enabled", "ParentColor", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop",
            "Visible", "Anchors", "Constraints", "AutoSize", "DragKind", "OnClick", "OnContextPopup", "OnDblClick",
            "OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove",
            "OnMouseUp", "OnResize", "OnConstrainedResize", "OnCanResize", "OnDockDrop", "OnDockOver", "OnEndDock",
            "OnStartDock", "OnUnDock"},
           std::move(own)))
    props.push_back(std::move(p));
  return props;
}

TCustomKivCommander::TCustomKivCommander(QWidget* parent) : QWidget(parent), TCustomPanelNoCaption(nullptr) {
  Init();
}

TCustomKivCommander::TCustomKivCommander(TComponent* owner) : QWidget(nullptr), TCustomPanelNoCaption(owner) {
  Init();
}

void TCustomKivCommander::Init() {
  FModeGroup = new QButtonGroup(this);
  FModeGroup->setExclusive(true);
  FLink = std::make_unique<TFreeLink>([this](TComponent* gone) {
    // The panel is being destroyed: it is not touched any more.
    if (gone != FPanel) return;
    FPanel = nullptr;
    if (!FDestroying) ShowHideControls(false);
  });
  SetHost(this);
  // Where a new bar starts; it may be made lower or higher.
  SetBounds(Left(), Top(), 400, 33);
  TCustomPanelNoCaption::SetShowHint(true);
  setAutoFillBackground(true);
}

TCustomKivCommander::~TCustomKivCommander() {
  FDestroying = true;
  SetPanel(nullptr);
  SetHost(nullptr);
}

TKivGradient* TCustomKivCommander::Gradient() {
  if (!FGradient) FGradient = std::make_unique<TKivGradient>([this] { update(); });
  return FGradient.get();
}

void TCustomKivCommander::SetGradient(const TKivGradient* v) {
  if (v == nullptr) {
    FGradient.reset();
    update();
  } else {
    Gradient()->Assign(v);
  }
}

void TCustomKivCommander::SetPanel(TCustomKivPanel* panel) {
  if (panel == FPanel) return;
  if (FPanel) FPanel->RemoveListener(this);
  FLink->Follow(FPanel, panel);
  FPanel = panel;
  if (FPanel && FPanel->Listeners()) FPanel->Listeners()->Add(this);
  if (!FDestroying) ShowHideControls(FPanel != nullptr);
}

void TCustomKivCommander::SetVertical(bool v) {
  if (FVertical == v) return;
  FVertical = v;
  if (FAlign != alNone) FAlign = v ? alLeft : alTop;
  ReAlignKivControls();
}

void TCustomKivCommander::SetShowHint(bool v) {
  TCustomPanelNoCaption::SetShowHint(v);
  FParentShowHint = false;
}

void TCustomKivCommander::SetName(const std::string& newName) {
  TComponent::SetName(newName);
  setObjectName(QString::fromStdString(newName));
}

void TCustomKivCommander::SetBevelInner(TBevelCut v) {
  FBevelInner = v;
  update();
}

void TCustomKivCommander::SetBevelOuter(TBevelCut v) {
  FBevelOuter = v;
  update();
}

void TCustomKivCommander::SetBevelWidth(int v) {
  FBevelWidth = std::max(v, 1);
  update();
}

void TCustomKivCommander::SetBorderWidth(int v) {
  FBorderWidth = std::max(v, 0);
  update();
}

void TCustomKivCommander::SetColor(TColor v) {
  FColor = v;
  update();
}

void TCustomKivCommander::Loaded() {
  TCustomPanelNoCaption::Loaded();
  if (!FPanel && parentWidget()) {
    auto panelOf = [](QObject* o) -> TCustomKivPanel* {
      auto* host = dynamic_cast<TKivPanelHost*>(o);
      return host ? dynamic_cast<TCustomKivPanel*>(host->Panel()) : nullptr;
    };
    TCustomKivPanel* panel = panelOf(parentWidget());
    for (QObject* child : parentWidget()->children()) {
      if (panel) break;
      panel = panelOf(child);
    }
    if (panel) {
      SetPanel(panel);
      return;
    }
  }
  ShowHideControls(FPanel != nullptr);
}

QString TCustomKivCommander::KivPanelClass() const {
  return FPanel && FPanel->AsAxisPanel() ? KivCommanMsg_Chart : KivCommanMsg_Panel;
}

void TCustomKivCommander::KivEvent(TKivEvent* event) {
  if (auto* mouse = dynamic_cast<TKivMouseEvent*>(event)) {
    switch (mouse->Event) {
      case meDown:
        FButton = mouse->Button;
        DoMouseDown(mouse->X, mouse->Y);
        break;
      case meUp:
        DoMouseUp();
        break;
      case meMove:
        DoMouseMove(mouse->X, mouse->Y, mouse->Shift);
        break;
    }
    if (mouse->Sender) mouse->Sender->MouseCancelled = !DoPanelMouse();
  } else if (dynamic_cast<TKivView3DEvent*>(event)) {
    ShowHideControls(FPanel != nullptr);
  }
}

void TCustomKivCommander::ShowHideControls(bool enabled) {
  if (FDestroying) return;
  for (QWidget* c : FOwned) c->setEnabled(enabled);
}

void TCustomKivCommander::PlaceAt(QWidget* control, int position) {
  if (FVertical)
    control->move(4, position);
  else
    control->move(position, 4);
}

QToolButton* TCustomKivCommander::CreateButton(int position, const QString& hint, int groupIndex,
                                               const TBitmap* bitmap, std::function<void()> onClick) {
  return NewButton(position, hint, groupIndex, bitmap ? GlyphIcon(bitmap->Image()) : QIcon(), std::move(onClick));
}

QToolButton* TCustomKivCommander::CreateButton(int position, const QString& hint, int groupIndex,
                                               const QString& glyph, std::function<void()> onClick) {
  QToolButton* b = NewButton(position, hint, groupIndex, GlyphIcon(glyph), std::move(onClick));
  b->setObjectName(glyph);
  return b;
}

QToolButton* TCustomKivCommander::NewButton(int position, const QString& hint, int groupIndex, const QIcon& icon,
                                            std::function<void()> onClick) {
  auto* b = new QToolButton(this);
  b->setAutoRaise(true);
  b->resize(25, 25);
  b->setToolTip(hint);
  if (!icon.isNull()) {
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
  }
  if (groupIndex == 1) {
    b->setCheckable(true);
    FModeGroup->addButton(b);
  } else if (groupIndex == 2) {
    b->setCheckable(true);
  }
  PlaceAt(b, position);
  if (onClick) connect(b, &QToolButton::clicked, this, [onClick] { onClick(); });
  b->show();
  FOwned.push_back(b);
  return b;
}

QFrame* TCustomKivCommander::CreateBevel(int position) {
  // A left line on either bar; laying the controls out turns it to the bar's direction.
  auto* f = new QFrame(this);
  f->setFrameShape(QFrame::VLine);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(position, 2, 2, std::max(height() - 4, 2));
  f->show();
  FOwned.push_back(f);
  return f;
}

QLabel* TCustomKivCommander::CreateLabel(int position, TColor color) {
  auto* l = new QLabel(this);
  l->move(position, 12);
  // The chart's default font, sized the way the chart's own fonts are.
  l->setFont(TKivFont().ToQFont());
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  l->setPalette(pal);
  l->setAttribute(Qt::WA_TranslucentBackground);
  l->show();
  FOwned.push_back(l);
  return l;
}

void TCustomKivCommander::ReAlignKivControls() {
  int position = 4;
  for (QWidget* c : FOwned) {
    PlaceAt(c, position);
    if (auto* bevel = dynamic_cast<QFrame*>(c); bevel && !dynamic_cast<QLabel*>(c)) {
      if (FVertical) {
        bevel->setFrameShape(QFrame::HLine);
        bevel->setGeometry(4, position, std::max(width() - 8, 2), 2);
      } else {
        bevel->setFrameShape(QFrame::VLine);
        bevel->setGeometry(position, 4, 2, std::max(height() - 8, 2));
      }
      position += 6;
    } else {
      position += 29;
    }
  }
}

void TCustomKivCommander::FreeOwnedControls() {
  while (!FOwned.empty()) {
    QWidget* c = FOwned.back();
    FOwned.pop_back();
    RemovingControl(c);
    if (auto* b = dynamic_cast<QToolButton*>(c)) FModeGroup->removeButton(b);
    delete c;
  }
}

void TCustomKivCommander::Paint() {
  QImage image(std::max(Width(), 1), std::max(Height(), 1), QImage::Format_RGB32);
  image.fill(ColorToQColor(FColor));
  {
    TCanvas canvas(&image);
    TKivCanvas3D kivCanvas;
    kivCanvas.SetCanvas(&canvas);
    // The panel's bevels: outer, the border's width of the bar's colour, inner.
    TRect r = ClientRect();
    DrawBevel(&kivCanvas, FBevelOuter, r, FBevelWidth, 0);
    r = TRect{r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth, r.Bottom - FBorderWidth};
    DrawBevel(&kivCanvas, FBevelInner, r, FBevelWidth, 0);
    if (FGradient && FGradient->Visible()) {
      TRect g = ClientRect();
      for (TBevelCut bevel : {FBevelInner, FBevelOuter})
        if (bevel != bvNone)
          g = TRect{g.Left + FBevelWidth, g.Top + FBevelWidth, g.Right - FBevelWidth, g.Bottom - FBevelWidth};
      if (g.Right > g.Left && g.Bottom > g.Top) FGradient->Draw(&kivCanvas, g);
    }
    kivCanvas.EndPaint();
  }
  ControlCanvas()->Painter()->drawImage(0, 0, image);
}

void TCustomKivCommander::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  TCanvas canvas(&painter);
  SetPaintCanvas(&canvas);
  const sysutils::ScopeGuard done([&] {
    canvas.EndPaint();
    SetPaintCanvas(nullptr);
  });
  Paint();
}

void TCustomKivCommander::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  const QPoint p = event->position().toPoint();
  MouseDown(TKivPanelHost::ButtonOf(event->button()), TKivPanelHost::ShiftOf(event->modifiers(), event->buttons()),
            p.x(), p.y());
}

void TCustomKivCommander::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  const QPoint p = event->position().toPoint();
  MouseUp(TKivPanelHost::ButtonOf(event->button()), TKivPanelHost::ShiftOf(event->modifiers(), event->buttons()),
          p.x(), p.y());
  if (event->button() == Qt::LeftButton && rect().contains(p)) Click();
}

void TCustomKivCommander::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  const QPoint p = event->position().toPoint();
  MouseMove(TKivPanelHost::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TCustomKivCommander::mouseDoubleClickEvent(QMouseEvent* event) {
  QWidget::mouseDoubleClickEvent(event);
  DblClick();
}

void TCustomKivCommander::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resized by a layout or the program: the panel's size follows, and a layout asks again.
  if (Width() != width() || Height() != height()) SetBounds(x(), y(), width(), height());
  updateGeometry();
}

// ================================================================ toolbar

KIV_PROPERTIES(TKivCommander) {
  return {
      PropComponent("ChartEditor", &Self::ChartEditor, &Self::SetChartEditor),
      PropComponent("Previewer", &Self::Previewer, &Self::SetPreviewer),
      PropBool("EnablePieExploding", &Self::EnablePieExploding, &Self::EnablePieExploding, true),
      PropBool("LabelValues", &Self::LabelValues, &Self::SetLabelValues, true),
      PropMethod("OnEditedChart", &Self::OnEditedChart),
      PropMethod("OnSetLabel", &Self::OnSetLabel),
  };
}

TKivCommander::TKivCommander(QWidget* parent) : TCustomKivCommander(parent) {
  Init();
}

TKivCommander::TKivCommander(TComponent* owner) : TCustomKivCommander(owner) {
  Init();
}

void TKivCommander::Init() {
  FComponentLink = std::make_unique<TFreeLink>([this](TComponent* gone) {
    if (gone == FChartEditor) FChartEditor = nullptr;
    if (gone == FPreviewer) FPreviewer = nullptr;
  });
  CreateControls({tcbNormal, tcbSeparator, tcbRotate, tcbMove, tcbZoom, tcbDepth, tcb3D, tcbSeparator, tcbEdit,
                  tcbPrintPreview, tcbCopy, tcbSave, tcbLabel});
}

TKivCommander::~TKivCommander() {
  FDestroying = true;
  SetPanel(nullptr);
  FreeOwnedControls();
}

void TKivCommander::SetChartEditor(TChartEditor* v) {
  FComponentLink->Follow(FChartEditor, v);
  FChartEditor = v;
}

void TKivCommander::SetPreviewer(TChartPreviewer* v) {
  FComponentLink->Follow(FPreviewer, v);
  FPreviewer = v;
}

void TKivCommander::SetLabelValues(bool v) {
  FLabelValues = v;
  if (FLabel) FLabel->setVisible(v);
}

QToolButton* TKivCommander::Button(TCommanderControls c) const {
  return FButtons[c];
}

bool TKivCommander::IsDown(TCommanderControls c) const {
  return FButtons[c] && FButtons[c]->isChecked();
}

TCommanderControls TKivCommander::GetDefault() const {
  for (TCommanderControls c : {tcbNormal, tcbRotate, tcbMove, tcbZoom, tcbDepth})
    if (IsDown(c)) return c;
  return tcbNormal;
}

void TKivCommander::SetDefault(TCommanderControls mode) {
  if (mode != tcbNormal && mode != tcbRotate && mode != tcbMove && mode != tcbZoom && mode != tcbDepth) return;
  QToolButton* b = FButtons[mode];
  if (b == nullptr) return;
  // Pressed in code, enabled or not, with the button's own click.
  b->setChecked(true);
  switch (mode) {
    case tcbNormal:
      ButtonNormalClick();
      break;
    case tcbRotate:
      ButtonRotateClick();
      break;
    case tcbMove:
      ButtonMoveClick();
      break;
    case tcbZoom:
      ButtonZoomClick();
      break;
    default:
      ButtonDepthClick();
      break;
  }
}

void TKivCommander::CreateControls(std::initializer_list<TCommanderControls> controls) {
  CreateControls(std::vector<TCommanderControls>(controls));
}

void TKivCommander::CreateControls(const std::vector<TCommanderControls>& controls) {
  FreeOwnedControls();
  int position = 4;
  for (TCommanderControls c : controls) {
    switch (c) {
      case tcbNormal:
        FButtons[c] = CreateButton(position, KivCommanMsg_Normal, 1, "KivNormal", [this] { ButtonNormalClick(); });
        break;
      case tcbSeparator:
        CreateBevel(position);
        break;
      case tcbRotate:
        FButtons[c] = CreateButton(position, KivCommanMsg_Rotate, 1, "KivRotate", [this] { ButtonRotateClick(); });
        break;
      case tcbMove:
        FButtons[c] = CreateButton(position, KivCommanMsg_Move, 1, "KivMove", [this] { ButtonMoveClick(); });
        break;
      case tcbZoom:
        FButtons[c] = CreateButton(position, KivCommanMsg_Zoom, 1, "KivZoom", [this] { ButtonZoomClick(); });
        break;
      case tcbDepth:
        FButtons[c] = CreateButton(position, KivCommanMsg_Depth, 1, "KivDepth", [this] { ButtonDepthClick(); });
        break;
      case tcb3D:
        FButtons[c] = CreateButton(position, KivCommanMsg_3D, 2, "KivView3D", [this] { Button3DClick(); });
        break;
      case tcbEdit:
        FButtons[c] = CreateButton(position, KivCommanMsg_Edit, 0, "KivEdit", [this] { ButtonEditClick(); });
        break;
      case tcbPrintPreview:
        FButtons[c] = CreateButton(position, KivCommanMsg_Print, 0, "KivPrint", [this] { ButtonPrintClick(); });
        break;
      case tcbCopy:
        FButtons[c] = CreateButton(position, KivCommanMsg_Copy, 0, "KivCopy", [this] { ButtonCopyClick(); });
        break;
      case tcbSave:
        FButtons[c] = CreateButton(position, KivCommanMsg_Save, 0, "KivSave", [this] { ButtonSaveClick(); });
        break;
      case tcbLabel:
        FLabel = CreateLabel(position, clNavy);
        break;
    }
    position += c == tcbSeparator ? 6 : 29;
  }
  ShowHideControls(Panel() != nullptr);
  SetDefault(tcbNormal);
}

void TKivCommander::RepositionControls() {
  int position = 0;
  for (QWidget* c : OwnedControls()) {
    // Its own visibility: a bar not shown yet still places its controls.
    if (c->isHidden()) continue;
    c->move(position, c->y());
    const bool bevel = dynamic_cast<QFrame*>(c) && !dynamic_cast<QLabel*>(c);
    position += bevel ? 6 : 29;
  }
}

void TKivCommander::RemovingControl(QWidget* control) {
  for (QToolButton*& b : FButtons)
    if (b == control) b = nullptr;
  if (FLabel == control) FLabel = nullptr;
}

void TKivCommander::SetLabelCaption(const QString& text) {
  QString t = text;
  if (OnSetLabel) OnSetLabel(this, t);
  if (!FLabel) return;
  if (!FLabelValues || Vertical()) {
    FLabel->hide();
  } else {
    FLabel->setText(t);
    FLabel->adjustSize();
  }
}

void TKivCommander::ButtonNormalClick() {
  SetLabelCaption(Formatted(GetPieSeries(0, 0) ? KivCommanMsg_NormalPieLabel : KivCommanMsg_NormalLabel,
                            KivPanelClass()));
}

void TKivCommander::ButtonRotateClick() {
  SetLabelCaption(Formatted(KivCommanMsg_RotateLabel, KivPanelClass()));
}

void TKivCommander::ButtonMoveClick() {
  SetLabelCaption(Formatted(KivCommanMsg_MoveLabel, KivPanelClass()));
}

void TKivCommander::ButtonZoomClick() {
  SetLabelCaption(Formatted(KivCommanMsg_ZoomLabel, KivPanelClass()));
}

void TKivCommander::ButtonDepthClick() {
  SetLabelCaption(Formatted(KivCommanMsg_DepthLabel, KivPanelClass()));
}

void TKivCommander::ButtonEditClick() {
  auto* chart = ChartOf(Panel());
  if (FChartEditor)
    FChartEditor->Execute();
  else if (chart)
    EditChart(this, chart);
  if (OnEditedChart) OnEditedChart(this, chart);
  if (FButtons[tcb3D] && Panel()) FButtons[tcb3D]->setChecked(Panel()->View3D());
}

void TKivCommander::ButtonPrintClick() {
  if (FPreviewer)
    FPreviewer->Execute();
  else if (Panel())
    ChartPreview(this, Panel());
}

void TKivCommander::Button3DClick() {
  if (Panel() && FButtons[tcb3D]) Panel()->SetView3D(FButtons[tcb3D]->isChecked());
}

void TKivCommander::ButtonCopyClick() {
  if (Panel()) Panel()->CopyToClipboardBitmap();
}

void TKivCommander::ButtonSaveClick() {
  if (auto* chart = ChartOf(Panel())) SaveChartDialog(chart, this);
}

TPieSeries* TKivCommander::GetPieSeries(int x, int y) {
  auto* chart = ChartOf(Panel());
  if (!EnablePieExploding || chart == nullptr) return nullptr;
  const TChartClickedPart part = chart->CalcClickedPart(TPoint{x, y});
  if (part.Part == cpSeries)
    if (auto* pie = dynamic_cast<TPieSeries*>(part.ASeries)) return pie;
  for (int i = 0; i < chart->SeriesCount(); ++i)
    if (auto* pie = dynamic_cast<TPieSeries*>(chart->Series(i)); pie && pie->Active()) return pie;
  return nullptr;
}

void TKivCommander::DoMouseDown(int x, int y) {
  const bool otherMode = !IsDown(tcbNormal);
  const bool fullRotation = Panel() && Panel()->Canvas()->GetSupportsFullRotation();
  FPie = otherMode && fullRotation ? nullptr : GetPieSeries(x, y);
  if (FPie == nullptr && IsDown(tcbNormal)) return;
  FDragging = true;
  FOldX = x;
  FOldY = y;
  FSlice = FPie ? FPie->Clicked(x, y) : -1;
}

void TKivCommander::DoMouseUp() {
  FPie = nullptr;
  FDragging = false;
  FSlice = -1;
}

bool TKivCommander::DoPanelMouse() {
  return !IsDown(tcbRotate) && !IsDown(tcbMove) && !IsDown(tcbZoom) && !IsDown(tcbDepth);
}

void TKivCommander::Make3D() {
  Panel()->SetView3D(true);
  if (FButtons[tcb3D]) FButtons[tcb3D]->setChecked(true);
}

void TKivCommander::DoRotate(int x, int y, TShiftState shift) {
  TCustomKivPanel* panel = Panel();
  Make3D();
  TView3DOptions* view = panel->View3DOptions();
  view->SetOrthogonal(false);
  const double dx = (x - FOldX) * 90.0 / std::max(panel->Width(), 1);
  const double dy = (FOldY - y) * 90.0 / std::max(panel->Height(), 1);
  const bool full = panel->Canvas()->GetSupportsFullRotation();
  if (full) {
    if (shift & ssShift) {
      view->SetTilt(int(Round(TRotateTool::WrapAngle(view->Tilt() + dy))));
    } else {
      view->SetRotation(TRotateTool::WrapAngle(view->GetRotation() + dx));
      view->SetElevation(TRotateTool::WrapAngle(view->GetElevation() + dy));
    }
  } else {
    if (FPie) {
      view->SetRotation(360);
      view->SetPerspective(0);
      if (dx != 0) FPie->SetRotationAngle(int(Round(TRotateTool::WrapAngle(FPie->RotationAngle() + dx))));
    } else {
      view->SetRotation(TRotateTool::RotationChange(full, view->GetRotation(), dx));
    }
    view->SetElevation(TRotateTool::ElevationChange(full, view->GetElevation(), dy));
  }
  FOldX = x;
  FOldY = y;
}

void TKivCommander::DoMove(int x, int y) {
  Make3D();
  TView3DOptions* view = Panel()->View3DOptions();
  view->SetHorizOffset(view->HorizOffset() + x - FOldX);
  view->SetVertOffset(view->VertOffset() + y - FOldY);
  FOldX = x;
  FOldY = y;
}

void TKivCommander::DoZoom(int y) {
  TCustomKivPanel* panel = Panel();
  Make3D();
  const double w = panel->ChartAreaWidth(), h = panel->ChartAreaHeight();
  const double d = std::sqrt(w * w + h * h);
  TView3DOptions* view = panel->View3DOptions();
  if (d > 0) {
    const double t = (FOldY - y) * 10.0 / d;
    const double step = t * 10 * view->GetZoom() / 100;
    if (t > 0)
      view->SetZoom(view->GetZoom() + std::max(step, 1.0));
    else if (t < 0)
      view->SetZoom(std::max(view->GetZoom() + std::min(step, -1.0), 1.0));
  }
  FOldY = y;
}

int TKivCommander::DragRatio(int k, int a, int b, int x, int y) const {
  const double size = std::sqrt(double(a) * a + double(b) * b);
  // An empty rectangle gives no ratio rather than a division by zero.
  if (size <= 0) return 0;
  const double dx = FOldX - x, dy = FOldY - y;
  return int(Round(k * std::sqrt(dx * dx + dy * dy) / size));
}

void TKivCommander::DoDepth(int x, int y) {
  auto* chart = (Panel() ? Panel()->AsAxisPanel() : nullptr);
  if (chart == nullptr) return;
  Make3D();
  const int v = DragRatio(200, chart->ChartAreaWidth(), chart->ChartAreaHeight(), x, y);
  if (v >= 1) chart->Set3DPercent(std::min(100, v));
}

void TKivCommander::DoExplode(int x, int y) {
  if (FSlice == -1 || FPie == nullptr) return;
  FPie->ExplodePercents().Put(FSlice, std::min(100, DragRatio(100, FPie->CircleSizeX, FPie->CircleSizeY, x, y)));
}

void TKivCommander::DoMouseMove(int x, int y, TShiftState shift) {
  if (!FDragging || Panel() == nullptr) return;
  FDragging = false;
  enum { aExplode, aMove, aRotate, aZoom, aDepth, aNone } action = aNone;
  if (!FButtons[tcbNormal] || IsDown(tcbNormal))
    action = aExplode;
  else if (MouseButton() == mbRight)
    action = aMove;
  else if (IsDown(tcbRotate))
    action = (shift & ssCtrl) ? aZoom : (shift & ssShift) ? aMove : aRotate;
  else if (IsDown(tcbMove))
    action = (shift & ssCtrl) ? aZoom : (shift & ssShift) ? aRotate : aMove;
  else if (IsDown(tcbZoom))
    action = (shift & ssCtrl) ? aRotate : (shift & ssShift) ? aMove : aZoom;
  else if (IsDown(tcbDepth))
    action = aDepth;
  switch (action) {
    case aExplode:
      DoExplode(x, y);
      break;
    case aMove:
      DoMove(x, y);
      break;
    case aRotate:
      DoRotate(x, y, shift);
      break;
    case aZoom:
      DoZoom(y);
      break;
    case aDepth:
      DoDepth(x, y);
      break;
    case aNone:
      break;
  }
  if (FLabelValues && !Vertical()) ShowValues();
  FDragging = true;
}

void TKivCommander::ShowValues() {
  TView3DOptions* view = Panel()->View3DOptions();
  QString text;
  if (IsDown(tcbRotate)) {
    text = FormattedNumbers(KivCommanMsg_Rotating, {view->Rotation(), view->Elevation()});
  } else if (IsDown(tcbMove)) {
    text = FormattedNumbers(KivCommanMsg_Moving, {view->HorizOffset(), view->VertOffset()});
  } else if (IsDown(tcbZoom)) {
    text = FormattedNumbers(KivCommanMsg_Zooming, {view->Zoom()});
  } else if (IsDown(tcbDepth)) {
    if (auto* chart = (Panel() ? Panel()->AsAxisPanel() : nullptr))
      text = FormattedNumbers(KivCommanMsg_Depthing, {chart->Chart3DPercent()});
  } else if (IsDown(tcbNormal) && FSlice != -1 && FPie) {
    text = FormattedNumbers(KivCommanMsg_PieExploding, {FSlice, FPie->ExplodePercents().Get(FSlice)});
  }
  SetLabelCaption(text);
  if (FLabel && FLabel->isVisible()) FLabel->repaint();
}

void TKivCommander::ShowHideControls(bool enabled) {
  if (FDestroying) return;
  for (TCommanderControls c : {tcbRotate, tcbMove, tcbZoom, tcbNormal, tcbCopy, tcbSave, tcbPrintPreview, tcb3D})
    if (FButtons[c]) FButtons[c]->setEnabled(enabled);
  const bool axisPanel = (Panel() ? Panel()->AsAxisPanel() : nullptr) != nullptr;
  for (TCommanderControls c : {tcbDepth, tcbEdit, tcbSave})
    if (FButtons[c]) FButtons[c]->setEnabled(enabled && axisPanel);
  if (FButtons[tcb3D] && Panel()) FButtons[tcb3D]->setChecked(Panel()->View3D());
}

// ================================================================ registration

// Forms and their streams name the toolbar by class.
void RegisterKivCommaUnit() {
  RegisterClass(TKivCommander::StaticClass());
}

void UnRegisterKivCommaUnit() {
  UnRegisterClass(TKivCommander::StaticClass());
}
