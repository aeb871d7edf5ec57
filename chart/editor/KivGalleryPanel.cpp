#include "KivGalleryPanel.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "KivConst.h"
#include "KivPanelHost.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "KivCoreUnits.h"
#include "KivEditorUnits.h"

TColor clKivGallery = clWhite;

namespace {
// Registry values of the editor key.
const QString kSmoothGallery = QStringLiteral("SmoothGallery");
const QString kGalleryMode = QStringLiteral("GalleryMode");

constexpr TColor kGrey = 0x808080;
constexpr int kRotation = 335, kFocusedRotation = 345, kElevation = 350;
// The sub-gallery's top bar and the room below its cells.
constexpr int kSubBarHeight = 12, kSubFormExtra = 8;
// The mouse opens the sub-gallery inside this box above the arrow's origin.
constexpr int kSubArrowBox = 12;

TChartSeries* FirstSeries(const TCustomAxisPanel* chart) {
  return chart && chart->SeriesCount() > 0 ? chart->Series(0) : nullptr;
}

void SetTitleLines(TChartTitle* title, const QString& description) {
  title->Text()->Clear();
  for (const QString& line : description.split(QChar(KivLineSeparator))) title->Text()->Add(line.toStdString());
}

// The frame of a hot cell, or its erasure in the cell's colour.
void DrawCellFrame(QPainter* p, int w, int h, TColor topLeft, TColor bottomRight) {
  p->setPen(ColorToQColor(topLeft));
  p->drawLine(0, h - 1, 0, 0);
  p->drawLine(0, 0, w - 1, 0);
  p->setPen(ColorToQColor(bottomRight));
  p->drawLine(w - 1, 0, w - 1, h - 1);
  p->drawLine(w - 1, h - 1, 0, h - 1);
}

// The borderless pop-up of the sub-gallery, a modal form: a click elsewhere does not end it. It
// sees the keys before its windows do (the cell windows would keep them): Escape cancels, other
// keys go to its panel.
class TSubGalleryForm : public QDialog {
 public:
  TSubGalleryForm(QWidget* owner, TChartGalleryPanel* panel)
      : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), FPanel(panel) {
    setObjectName("SubGalleryForm");
  }
  void AttachBar(QWidget* bar) {
    FBar = bar;
    bar->installEventFilter(this);
  }
  // Once every window of the form is made: each of them passes its keys to the form first.
  void PreviewKeys() {
    for (QWidget* w : findChildren<QWidget*>())
      if (w != FBar) w->installEventFilter(this);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override { PreviewKey(e); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == FBar && e->type() == QEvent::MouseButtonRelease) {
      accept();
      return true;
    }
    if (e->type() == QEvent::KeyPress) {
      PreviewKey(static_cast<QKeyEvent*>(e));
      return true;
    }
    return QDialog::eventFilter(watched, e);
  }

 private:
  void PreviewKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
      reject();
      return;
    }
    int key = TKivPanelHost::VirtualKeyOf(e->key());
    FPanel->KeyDown(key, TKivPanelHost::ShiftOf(e->modifiers(), Qt::NoButton));
  }

  TChartGalleryPanel* FPanel;
  QWidget* FBar = nullptr;
};

// Focus on an enabled cell's window selects the cell, as a click does.
class TCellFocus : public QObject {
 public:
  TCellFocus(QWidget* host, std::function<void()> selected) : QObject(host), FSelected(std::move(selected)) {
    host->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) FSelected();
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> FSelected;
};

// The bar's upward triangle: a click on bar or triangle closes the sub-gallery with OK.
class TSubGalleryBar : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The triangle is the 8 x 8 box's drawing: what reaches past the box is cut.
    p.translate(4, 2);
    p.setClipRect(0, 0, 8, 8);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(0, 8), QPoint(4, 0), QPoint(9, 8)}));
  }
};
}  // namespace

// ---------------------------------------------------------------- the cell

KIV_IMPLEMENT(TGalleryChart)

TGalleryChart::TGalleryChart(TComponent* owner) : TCustomChart(owner) {
  Legend()->SetVisible(false);
  for (TChartAxis* axis : {LeftAxis(), BottomAxis()}) {
    axis->SetLabelStyle(talValue);
    axis->Grid()->SetSmallDots(true);
    axis->Grid()->SetSmallSpace(3);
    axis->LabelsFont()->SetSize(7);
    axis->LabelsFont()->SetColor(kGrey);
  }
  Title()->Font()->SetColor(clNavy);
  SetAnimatedZoom(true);
  TView3DOptions* view = View3DOptions();
  view->SetOrthogonal(false);
  view->SetZoom(90);
  view->SetPerspective(55);
  if (const TChartGalleryPanel* gallery = Gallery(); !gallery || gallery->FocusRotation()) {
    view->SetRotation(kRotation);
    view->SetElevation(kElevation);
  }
  SetChart3DPercent(100);
  SetClipPoints(false);
  Frame()->SetVisible(false);
  SetBevelWidth(2);
  SetBevelOuter(bvNone);
  for (TChartWall* wall : std::initializer_list<TChartWall*>{LeftWall(), BottomWall()}) {
    wall->SetColor(clWhite);
    wall->SetSize(4);
    wall->Pen()->SetColor(kGrey);
    TKivGradient* g = wall->GetGradient();
    g->SetStartColor(kGrey);
    g->SetEndColor(clSilver);
    g->SetVisible(true);
  }
  OnAfterDraw = [this](TComponent*) { AfterDraw(); };
}

TGalleryChart::~TGalleryChart() {
  // The window goes with the cell.
  if (auto* host = dynamic_cast<TKivPanelHost*>(Host())) {
    host->Detach();
    host->hide();
    host->deleteLater();
  }
}

TChartGalleryPanel* TGalleryChart::Gallery() const {
  return dynamic_cast<TChartGalleryPanel*>(Owner());
}

void TGalleryChart::SetEnabled(bool v) {
  FEnabled = v;
  SetCursor(v ? crHandPoint : crNo);
  if (v) return;
  Title()->Font()->SetColor(kGrey);
  for (TChartWall* wall : std::initializer_list<TChartWall*>{LeftWall(), BottomWall()}) wall->Pen()->SetColor(kGrey);
  for (TChartAxis* axis : {LeftAxis(), BottomAxis()}) {
    axis->Axis()->SetWidth(1);
    axis->Axis()->SetColor(clWhite);
  }
}

void TGalleryChart::Focus() {
  FFocused = true;
  TKivGradient* g = GetGradient();
  g->SetDirection(gdFromTopLeft);
  g->SetStartColor(clSilver);
  g->SetEndColor(clKivGallery);
  g->SetVisible(true);
  const TChartGalleryPanel* gallery = Gallery();
  if (gallery && gallery->FocusRotation()) View3DOptions()->SetRotation(kFocusedRotation);
  if (TChartSeries* s = FirstSeries(this)) s->GalleryChanged3D(gallery ? gallery->View3D() : View3D());
  TKivFont* font = Title()->Font();
  font->SetStyle(FontStyleBit(fsBold));
  font->SetColor(clBlack);
  font->SetSize(10);
  TKivShadow* shadow = font->GetShadow();
  shadow->SetSize(2);
  shadow->SetColor(kGrey);
  shadow->SetSmooth(true);
  shadow->SetSmoothBlur(5);
  SetBevelOuter(bvRaised);
  if (QWidget* host = Host(); host && host->isVisible()) host->setFocus();
}

void TGalleryChart::UnFocus() {
  FFocused = false;
  TKivGradient* g = GradientIfAny();
  if (!g || !g->Visible()) return;
  g->SetVisible(false);
  SetBevelOuter(bvNone);
  TKivFont* font = Title()->Font();
  font->SetStyle(0);
  font->SetColor(FEnabled ? clNavy : kGrey);
  font->SetSize(8);
  font->GetShadow()->SetSize(0);
  if (const TChartGalleryPanel* gallery = Gallery(); gallery && gallery->FocusRotation())
    View3DOptions()->SetRotation(kRotation);
}

void TGalleryChart::MouseEnter() {
  TCustomChart::MouseEnter();
  if (!FEnabled) return;
  FHot = true;
  FEntered = true;
  Invalidate();
}

void TGalleryChart::MouseLeave() {
  TCustomChart::MouseLeave();
  if (!FEnabled || !FHot) return;
  FHot = false;
  Invalidate();
}

void TGalleryChart::Paint() {
  TCustomChart::Paint();
  if (!FEnabled) return;
  TCanvas* canvas = ControlCanvas();
  if (!canvas) return;
  QPainter* p = canvas->Painter();
  p->save();
  p->setBrush(Qt::NoBrush);
  if (FHot)
    DrawCellFrame(p, Width(), Height(), clWhite, kGrey);
  else if (FEntered)
    DrawCellFrame(p, Width(), Height(), Color(), Color());
  p->restore();
}

void TGalleryChart::AfterDraw() {
  TChartGalleryPanel* gallery = Gallery();
  if (!gallery) return;
  if (gallery->Smooth() && !FSmoothDrawing) DrawSmooth();
  if (!FFocused || !gallery->DisplaySub()) return;
  const TPoint o = gallery->SubArrowOrigin(this);
  TCanvas* device = Canvas()->ReferenceCanvas();
  if (!device) return;
  QPainter* p = device->Painter();
  p->save();
  if (device->IsRaster()) p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  p->setPen(Qt::black);
  p->setBrush(Qt::black);
  p->drawPolygon(QPolygon({QPoint(o.x, o.y - 8), QPoint(o.x + 7, o.y - 8), QPoint(o.x + 3, o.y - 4)}));
  p->restore();
}

// The chart again at twice its size, smooth-stretched over the plain drawing. The big drawing
// leaves the title out and room above it; the title of the plain drawing is put back at its place.
void TGalleryChart::DrawSmooth() {
  TCanvas* device = Canvas()->ReferenceCanvas();
  if (!device || !device->IsRaster() || !device->Image() || Width() < 2 || Height() < 2) return;
  auto drawing = sysutils::ScopedAssign(FSmoothDrawing, true);
  const TRect t = Title()->ShapeBounds;
  const QRect titleRect = QRect(t.Left, t.Top, t.Right - t.Left, t.Bottom - t.Top).intersected(device->Image()->rect());
  device->EndPaint();
  const QImage title = Title()->Visible() && !titleRect.isEmpty() ? device->Image()->copy(titleRect) : QImage();
  std::unique_ptr<TBitmap> big;
  {
    const bool titleVisible = Title()->Visible();
    const int marginTop = MarginTop();
    auto quiet = sysutils::ScopedAssign(AutoInvalidate, false);
    sysutils::ScopeGuard restore([&] {
      Title()->SetVisible(titleVisible);
      SetMarginTop(marginTop);
    });
    Title()->SetVisible(false);
    SetMarginTop(30);
    big.reset(KivCreateBitmap(GetBackColor(), TRect{0, 0, Width() * 2, Height() * 2}, pf24bit));
  }
  if (!big) return;
  TBitmap small(Width(), Height());
  SmoothStretch(big.get(), &small);
  QPainter* p = device->Painter();
  p->drawImage(0, 0, small.Image());
  if (!title.isNull()) p->drawImage(titleRect.topLeft(), title);
}

// ---------------------------------------------------------------- the list of cells

int TChartList::IndexOf(const TGalleryChart* chart) const {
  const auto it = std::find(FItems.begin(), FItems.end(), chart);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TChartList::Clear() {
  std::vector<TGalleryChart*> items;
  items.swap(FItems);
  for (TGalleryChart* c : items) delete c;
}

// ---------------------------------------------------------------- the panel

KIV_PROPERTIES(TChartGalleryPanel) {
  return {
      PropBool("DisplaySub", &Self::DisplaySub, &Self::SetDisplaySub, true),
      PropBool("FocusRotation", &Self::FocusRotation, &Self::SetFocusRotation, true),
      PropInt("NumRows", &Self::NumRows, &Self::SetNumRows, 3),
      PropInt("NumCols", &Self::NumCols, &Self::SetNumCols, 4),
      PropBool("Smooth", &Self::Smooth, &Self::SetSmooth, false),
      PropBool("View3D", &Self::View3D, &Self::SetView3D, true),
      PropMethod("OnChangeChart", &Self::OnChangeChart),
      PropMethod("OnSelectedChart", &Self::OnSelectedChart),
      PropMethod("OnSubSelected", &Self::OnSubSelected),
  };
}

TChartGalleryPanel::TChartGalleryPanel(TComponent* owner) : TCustomPanelNoCaption(owner) {
  FSmooth = DefaultSmooth();
  InitialSmooth = FSmooth;
}

TChartGalleryPanel::~TChartGalleryPanel() {
  Destroying();
  Charts.Clear();
  if (FSmooth != InitialSmooth) SaveSmooth(FSmooth);
}

bool TChartGalleryPanel::DefaultSmooth() {
  return KivReadBoolOption(kSmoothGallery, false);
}

void TChartGalleryPanel::SaveSmooth(bool value) {
  KivSaveBoolOption(kSmoothGallery, value);
}

int TChartGalleryPanel::DefaultMode() {
  return KivReadIntegerOption(kGalleryMode, 0);
}

void TChartGalleryPanel::SaveMode(int value) {
  KivSaveIntegerOption(kGalleryMode, value);
}

void TChartGalleryPanel::SetNumRows(int v) {
  if (v == FNumRows) return;
  FNumRows = v;
  ResizeCharts();
}

void TChartGalleryPanel::SetNumCols(int v) {
  if (v == FNumCols) return;
  FNumCols = v;
  ResizeCharts();
}

void TChartGalleryPanel::SetSmooth(bool v) {
  // A form description does not decide: the stored option does.
  if (HasState(csReading) || HasState(csLoading)) return;
  if (v == FSmooth) return;
  FSmooth = v;
  for (TGalleryChart* c : Charts) c->Invalidate();
}

void TChartGalleryPanel::SetView3D(bool v) {
  if (v == FView3D) return;
  FView3D = v;
  for (TGalleryChart* c : Charts) {
    if (TChartSeries* s = FirstSeries(c)) s->GalleryChanged3D(v);
    SetCellMargins(c);
  }
}

void TChartGalleryPanel::SetColor(TColor v) {
  FColor = v;
  Invalidate();
}

void TChartGalleryPanel::SetBevelWidth(int v) {
  FBevelWidth = v;
  ResizeCharts();
}

void TChartGalleryPanel::SetBorderWidth(int v) {
  FBorderWidth = v;
  ResizeCharts();
}

void TChartGalleryPanel::Loaded() {
  TCustomPanelNoCaption::Loaded();
  FSmooth = InitialSmooth;
}

QWidget* TChartGalleryPanel::CreateWindow(QWidget* parent) {
  auto* host = new TKivPanelHost(this, parent);
  host->resize(Width(), Height());
  for (TGalleryChart* c : Charts) AddCellWindow(c, host);
  return host;
}

void TChartGalleryPanel::AddCellWindow(TGalleryChart* chart, QWidget* parent) {
  auto* cellHost = new TKivPanelHost(chart, parent);
  cellHost->setGeometry(chart->Left(), chart->Top(), chart->Width(), chart->Height());
  new TCellFocus(cellHost, [this, chart] {
    if (!chart->Enabled() || chart == SelectedChart) return;
    SelectedChart = chart;
    ShowSelectedChart();
  });
  cellHost->show();
}

bool TChartGalleryPanel::ValidSeries(const TKivSeriesType& type, const QString& page) const {
  return type.Tab() == page && (type.FunctionKind != nullptr) == FunctionsOnly;
}

void TChartGalleryPanel::ClearCharts() {
  SelectedChart = nullptr;
  Charts.Clear();
}

void TChartGalleryPanel::CreateGalleryPage(const QString& page) {
  TKivSeriesTypes& types = KivSeriesTypes();
  std::vector<const TKivSeriesType*> valid;
  for (int i = 0; i < types.Count(); ++i)
    if (ValidSeries(*types.Get(i), page)) valid.push_back(types.Get(i));
  // Every cell of the page inside the panel; without columns everything goes in one.
  const int cols = std::max(1, FNumCols);
  const int rows = (int(valid.size()) - 1) / cols + 1;
  FNumRows = std::max(3, rows);
  ResizeCharts();
  ClearCharts();
  for (const TKivSeriesType* type : valid) CreateChart(*type);
  FinishFill();
}

void TChartGalleryPanel::CreateChartList(std::span<const TClassInfo* const> seriesClasses) {
  ClearCharts();
  for (const TClassInfo* cls : seriesClasses)
    if (const TKivSeriesType* type = KivSeriesTypes().Find(cls)) CreateChart(*type);
  FinishFill();
}

void TChartGalleryPanel::FinishFill() {
  FindSelectedChart();
  ShowSelectedChart();
}

void TChartGalleryPanel::SetCellMargins(TGalleryChart* chart) {
  const int m = FView3D ? 4 : 5;
  chart->SetMarginLeft(m);
  chart->SetMarginTop(m);
  chart->SetMarginRight(m);
  chart->SetMarginBottom(m);
}

void TChartGalleryPanel::PrepareSeries(TGalleryChart* chart, const TClassInfo* functionClass) {
  TChartSeries* first = FirstSeries(chart);
  if (first) first->GalleryChanged3D(FView3D);
  if (functionClass && functionClass->NewComponent) {
    std::unique_ptr<TComponent> created(functionClass->NewComponent(nullptr));
    if (auto* function = dynamic_cast<TKivFunction*>(created.get())) function->PrepareForGallery(chart);
  } else {
    for (int i = 0; i < chart->SeriesCount(); ++i) chart->Series(i)->PrepareForGallery(chart->Enabled());
  }
}

TGalleryChart* TChartGalleryPanel::CreateChart(const TKivSeriesType& type) {
  return CreateCell(type, type.VariantIndex != 0);
}

TGalleryChart* TChartGalleryPanel::CreateCell(const TKivSeriesType& type, bool giveVariant) {
  const TClassInfo* seriesClass = type.SeriesKind ? type.SeriesKind : TLineSeries::StaticClass();
  auto* chart = new TGalleryChart(this);
  auto quiet = sysutils::ScopedAssign(chart->AutoInvalidate, false);
  chart->Tag = type.VariantIndex;
  chart->SetColor(FColor);
  Charts.Add(chart);
  SetTitleLines(chart->Title(), type.Caption());
  chart->SetName(KivGetUniqueName(this, QStringLiteral("KivGalleryChart")).toStdString());
  PlaceChart(chart, Charts.Count() - 1);
  for (int i = 0; i < std::max(1, type.SampleSeriesCount); ++i) {
    TChartSeries* s = CreateNewSeries(nullptr, chart, seriesClass, type.FunctionKind);
    if (s && giveVariant) s->SetSubGallery(type.VariantIndex);
  }
  TChartSeries* first = FirstSeries(chart);
  const bool disabled = CheckValidSeries && ReferenceSeries && first && !first->IsValidSourceOf(ReferenceSeries);
  chart->SetEnabled(!disabled);
  if (!disabled) {
    chart->OnClick = [this, chart](TComponent*) { SelectChart(chart); };
    chart->OnDblClick = [this, chart](TComponent*) { CellChosen(chart); };
  }
  PrepareSeries(chart, type.FunctionKind);
  SetCellMargins(chart);
  if (!IsSubGallery)
    chart->OnKeyDown = [this](TComponent*, int& key, TShiftState shift) { KeyDown(key, shift); };
  if (QWidget* host = Host()) AddCellWindow(chart, host);
  return chart;
}

void TChartGalleryPanel::ResizeCharts() {
  const int inner = FBevelWidth + FBorderWidth;
  ChartHeight = FNumRows > 0 ? (Height() - inner) / FNumRows : 0;
  ChartWidth = FNumCols > 0 ? (Width() - inner) / FNumCols : 0;
  for (int i = 0; i < Charts.Count(); ++i) PlaceChart(Charts[i], i);
}

void TChartGalleryPanel::PlaceChart(TGalleryChart* chart, int index) {
  const int cols = std::max(1, FNumCols);
  const int inner = FBevelWidth + FBorderWidth;
  const int left = inner + (index % cols) * ChartWidth;
  const int top = inner + (index / cols) * ChartHeight;
  const int width = std::min(ChartWidth, Width() - inner);
  const int height = std::min(ChartHeight, Height() - inner);
  // The cell ends one pixel short of the next.
  chart->SetBounds(left, top, std::max(0, width - 1), std::max(0, height - 1));
}

void TChartGalleryPanel::Resize() {
  TCustomPanelNoCaption::Resize();
  ResizeCharts();
}

void TChartGalleryPanel::Paint() {
  TCanvas* canvas = ControlCanvas();
  if (!canvas) return;
  canvas->Brush()->SetColor(FColor);
  canvas->Brush()->SetStyle(bsSolid);
  QPainter* p = canvas->PainterForFill();
  p->fillRect(0, 0, Width(), Height(), p->brush());
}

TGalleryChart* TChartGalleryPanel::GetChart(int index) const {
  return index >= 0 && index < Charts.Count() ? Charts[index] : nullptr;
}

void TChartGalleryPanel::FindSelectedChart() {
  SelectedChart = nullptr;
  if (!ReferenceSeries) return;
  for (TGalleryChart* c : Charts) {
    TChartSeries* first = FirstSeries(c);
    if (first && first->ClassType() == ReferenceSeries->ClassType() && !first->FunctionType()) {
      SelectedChart = c;
      return;
    }
  }
}

void TChartGalleryPanel::ShowSelectedChart() {
  if (!SelectedChart)
    for (TGalleryChart* c : Charts)
      if (c->Enabled()) {
        SelectedChart = c;
        break;
      }
  if (SelectedChart) {
    SelectedChart->Focus();
    if (OnChangeChart) OnChangeChart(this);
  }
  for (TGalleryChart* c : Charts)
    if (c != SelectedChart) c->UnFocus();
}

TPoint TChartGalleryPanel::SubArrowOrigin(const TGalleryChart* chart) const {
  const TChartHiddenPen* border = chart->Border();
  int x = 4;
  if (border && border->Visible()) x += FSmooth ? border->Width() / 2 : border->Width();
  int shadow = chart->Shadow() ? chart->Shadow()->GetSize() : 0;
  int lift = (border && border->Visible() ? border->Width() : 0) + shadow;
  if (FSmooth) lift /= 2;
  return TPoint{x, chart->Height() - lift};
}

void TChartGalleryPanel::SelectChart(TGalleryChart* chart) {
  if (!chart || !chart->Enabled()) return;
  if (chart != SelectedChart) {
    SelectedChart = chart;
    ShowSelectedChart();
  }
  if (!FDisplaySub || !chart->Host()) return;
  // Where the mouse is now: a key selects too, and a press released off the cell was no click.
  const TPoint o = SubArrowOrigin(chart);
  const TPoint mouse = chart->GetCursorPos();
  if (mouse.x >= o.x && mouse.x <= o.x + kSubArrowBox && mouse.y >= o.y - kSubArrowBox && mouse.y <= o.y)
    ShowSubGallery();
}

void TChartGalleryPanel::CellChosen(TGalleryChart* chart) {
  if (chart != SelectedChart) {
    SelectedChart = chart;
    ShowSelectedChart();
  }
  if (OnSelectedChart) OnSelectedChart(this);
}

bool TChartGalleryPanel::GetSeriesClass(const TClassInfo*& seriesClass, const TClassInfo*& functionClass,
                                        int& variant) const {
  TChartSeries* first = FirstSeries(SelectedChart);
  if (!first) return false;
  seriesClass = first->ClassType();
  functionClass = first->FunctionType() ? first->FunctionType()->ClassType() : nullptr;
  variant = SelectedChart->Tag;
  return true;
}

void TChartGalleryPanel::KeyDown(int& key, TShiftState shift) {
  TCustomPanelNoCaption::KeyDown(key, shift);
  const int cols = std::max(1, FNumCols);
  const int index = SelectedChart ? Charts.IndexOf(SelectedChart) : -1;
  if (index < 0) return;
  int col = index % cols, row = index / cols;
  switch (key) {
    case VK_RETURN:
      if (OnSelectedChart) OnSelectedChart(this);
      return;
    case VK_LEFT:
      if (col > 0) --col;
      break;
    case VK_UP:
      if (row > 0) --row;
      break;
    case VK_RIGHT:
      // Past the last column there is no cell: the selection stays.
      if (col < FNumCols) ++col;
      break;
    case VK_DOWN:
      if ((shift & ssAlt) != 0) {
        if (FDisplaySub) ShowSubGallery();
        return;
      }
      if (row < FNumRows) ++row;
      break;
    default:
      return;
  }
  if (col >= cols) return;
  if (TGalleryChart* next = GetChart(row * cols + col); next && next->Enabled()) SelectChart(next);
}

void TChartGalleryPanel::CreateSubGallery(TChartGalleryPanel* subPanel, const TClassInfo* seriesClass) {
  if (!seriesClass || !seriesClass->NewComponent) return;
  std::unique_ptr<TComponent> created(seriesClass->NewComponent(nullptr));
  auto* series = dynamic_cast<TChartSeries*>(created.get());
  if (!series) return;
  const TKivSeriesType* registered = KivSeriesTypes().Find(seriesClass);
  const QStringList variants = series->CreateSubGallery();
  subPanel->ClearCharts();
  for (const QString& text : variants) {
    TKivSeriesType type;
    type.SeriesKind = seriesClass;
    type.CaptionText = &text;
    type.SampleSeriesCount = registered ? registered->SampleSeriesCount : 2;
    type.VariantIndex = subPanel->Charts.Count();
    // Every variant, the first one too, is told to its series.
    TGalleryChart* cell = subPanel->CreateCell(type, true);
    cell->Tag = type.VariantIndex;
  }
}

void TChartGalleryPanel::ShowSubGallery() {
  if (!SelectedChart) return;
  TChartSeries* first = FirstSeries(SelectedChart);
  if (!first) return;
  TGalleryChart* cell = SelectedChart;
  cell->UnFocus();

  auto panel = std::make_unique<TChartGalleryPanel>(nullptr);
  panel->IsSubGallery = true;
  panel->FView3D = FView3D;
  panel->FSmooth = FSmooth;
  panel->FDisplaySub = false;
  panel->FNumCols = FNumCols;
  panel->FColor = FColor;
  const int cols = std::max(1, FNumCols);
  const int variants = int(first->CreateSubGallery().size());
  panel->FNumRows = std::max(1, (variants + cols - 1) / cols);
  const int cellWidth = std::max(ChartWidth, 1), cellHeight = std::max(ChartHeight, 1);
  panel->SetBounds(0, 0, cols * cellWidth + FBevelWidth + FBorderWidth,
                   panel->FNumRows * cellHeight + FBevelWidth + FBorderWidth);
  CreateSubGallery(panel.get(), first->ClassType());
  panel->FinishFill();
  panel->OnSelectedChart = [this](TComponent*) { SubSelected(); };

  QWidget* owner = Host() ? Host()->window() : nullptr;
  auto form = std::make_unique<TSubGalleryForm>(owner, panel.get());
  auto* layout = new QVBoxLayout(form.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new TSubGalleryBar(form.get());
  bar->setObjectName("SubGalleryBar");
  bar->setFixedHeight(kSubBarHeight);
  form->AttachBar(bar);
  layout->addWidget(bar);
  QWidget* panelHost = panel->CreateWindow(form.get());
  layout->addWidget(panelHost);
  form->PreviewKeys();
  // The bar lies inside this height: the panel below it gets what is left.
  form->resize(panel->Width(), panel->FNumRows * cellHeight + kSubFormExtra);
  // At the cell's bottom-left corner, kept 2 pixels inside the work area.
  if (QWidget* cellHost = cell->Host()) {
    QPoint at = cellHost->mapToGlobal(QPoint(0, cell->Height()));
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
      // Where the work area ends: one past its last pixel.
      const QRect area = screen->availableGeometry();
      const int right = area.x() + area.width(), bottom = area.y() + area.height();
      if (at.x() + form->width() > right) at.setX(right - form->width() - 2);
      if (at.y() + form->height() > bottom) at.setY(bottom - form->height() - 2);
    }
    form->move(at);
  }
  FSubForm = form.get();
  FSubPanel = panel.get();
  sysutils::ScopeGuard forget([this] {
    FSubForm = nullptr;
    FSubPanel = nullptr;
  });
  ui::ShowModal(form.get());
  // The panel's window goes before the panel.
  form.reset();
  ShowSelectedChart();
}

void TChartGalleryPanel::SubSelected() {
  TGalleryChart* cell = SelectedChart;
  TGalleryChart* sub = FSubPanel ? FSubPanel->SelectedChart : nullptr;
  if (!cell || !sub) return;
  cell->Tag = sub->Tag;
  if (sub->Tag != 0) {
    for (int i = 0; i < cell->SeriesCount(); ++i) cell->Series(i)->SetSubGallery(sub->Tag);
  } else {
    // Back to the plain type: the series again, fresh.
    TChartSeries* first = FirstSeries(cell);
    const TClassInfo* cls = first ? first->ClassType() : nullptr;
    const int count = cell->SeriesCount();
    while (cell->SeriesCount() > 0) delete cell->Series(0);
    for (int i = 0; i < count && cls; ++i) CreateNewSeries(cell, cell, cls);
    if (TChartSeries* s = FirstSeries(cell)) s->GalleryChanged3D(FView3D);
    for (int i = 0; i < cell->SeriesCount(); ++i) cell->Series(i)->PrepareForGallery(true);
  }
  if (FSubForm) FSubForm->accept();
  if (OnSubSelected) OnSubSelected(this);
}

void TChartGalleryPanel::UseTheme(const TClassInfo* themeClass) {
  if (!themeClass || !themeClass->NewPersistent) return;
  for (TGalleryChart* c : Charts) {
    std::unique_ptr<TPersistent> created(themeClass->NewPersistent());
    auto* theme = dynamic_cast<TChartTheme*>(created.get());
    if (!theme) return;
    theme->Chart = c;
    theme->Apply();
    for (int i = 0; i < c->SeriesCount(); ++i) c->Series(i)->PrepareForGallery(c->Enabled());
  }
}

void RegisterKivGalleryPanelUnit() {
  // Any program with the gallery offers the standard series types.
  RegisterKivStandardSeries();
}

void UnRegisterKivGalleryPanelUnit() {
  UnRegisterKivStandardSeries();
}
