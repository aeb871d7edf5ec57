#include "KivEdiGene.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "CursorFiles.h"
#include "KiEngineList.h"
#include "KiEnginePanel.h"
#include "KivBrushDialog.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFontEditor.h"
#include "KivPenDialog.h"
#include "KivPrevi.h"
#include "Kivtranslate.h"
#include "MessageDialog.h"
#include "ModalDialog.h"
#include "Printers.h"
#include "TypInfo.h"

// ---------------------------------------------------------------- page navigator

TChartPageNavigator::TChartPageNavigator(QWidget* parent) : TCustomKivNavigator(parent) {
  setObjectName(QStringLiteral("ChartPageNavigator"));
}

void TChartPageNavigator::SetPanel(TCustomKivPanel* panel) {
  TCustomKivNavigator::SetPanel(dynamic_cast<TCustomAxisPanel*>(panel));
}

void TChartPageNavigator::SetChart(TCustomAxisPanel* chart) {
  SetPanel(chart);
}

TCustomAxisPanel* TChartPageNavigator::Chart() const {
  return static_cast<TCustomAxisPanel*>(Panel());
}

int TChartPageNavigator::PageCount() {
  return Chart() ? Chart()->NumPages() : 1;
}

void TChartPageNavigator::Print() {
  TCustomAxisPanel* chart = Chart();
  if (!chart) return;
  const int count = PageCount();
  if (count < 2) {
    chart->PrintPages(1, 1);
    return;
  }
  QPrinter* printer = Printer();
  QPrintDialog dialog(printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, count);
  dialog.setFromTo(1, count);
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return;
  if (dialog.printRange() == QAbstractPrintDialog::PageRange)
    chart->PrintPages(std::max(1, dialog.fromPage()), std::min(count, dialog.toPage()));
  else
    chart->PrintPages(1, count);
}

void TChartPageNavigator::EnableButtons() {
  TCustomAxisPanel* chart = Chart();
  const int page = chart ? chart->Page() : 1;
  const int count = PageCount();
  const bool on = chart && isEnabled();
  Button(nbFirst)->setEnabled(on && page > 1);
  Button(nbPrior)->setEnabled(on && page > 1);
  Button(nbNext)->setEnabled(on && page < count);
  Button(nbLast)->setEnabled(on && page < count);
}

void TChartPageNavigator::BtnClick(TKivNavigateBtn button) {
  if (TCustomAxisPanel* chart = Chart()) {
    switch (button) {
      case nbFirst:
        chart->SetPage(1);
        break;
      case nbPrior:
        chart->Pages()->PreviousPage();
        break;
      case nbNext:
        chart->Pages()->NextPage();
        break;
      case nbLast:
        chart->SetPage(chart->NumPages());
        break;
      default:
        break;
    }
  }
  EnableButtons();
  TCustomKivNavigator::BtnClick(button);
}

void TChartPageNavigator::DoKivEvent(TKivEvent* event) {
  if (dynamic_cast<TChartChangePage*>(event)) {
    EnableButtons();
  } else if (auto* e = dynamic_cast<TKivSeriesEvent*>(event)) {
    if (e->Event == seDataChanged) EnableButtons();
  }
}

void ChartPreview(QWidget* owner, TCustomKivPanel* panel) {
  KivPreview(owner, panel, [](QWidget* parent) { return new TChartPageNavigator(parent); });
}

// ---------------------------------------------------------------- fonts of a chart

namespace {

// The first chart font among the published sub-objects of object, searched depth first;
// components are other objects' business, and skip is not wanted.
TKivFont* FindFont(TPersistent* object, const TKivFont* skip, int depth = 0) {
  if (!object || depth > 8) return nullptr;
  for (const TPropInfo* prop : GetPropList(object)) {
    if (prop->Kind != TPropKind::Class || !prop->GetObj) continue;
    TPersistent* sub = prop->GetObj(object);
    if (!sub || dynamic_cast<TComponent*>(sub)) continue;
    if (auto* font = dynamic_cast<TKivFont*>(sub)) {
      if (font != skip) return font;
      continue;
    }
    if (TKivFont* found = FindFont(sub, skip, depth + 1)) return found;
  }
  return nullptr;
}

// Every property of a font that the user changed (edited differs from before) goes to target.
void CopyChangedFontProperties(const TKivFont& edited, const TKivFont& before, TKivFont& target) {
  if (edited.Name() != before.Name()) target.SetName(edited.Name());
  if (edited.Size() != before.Size()) target.SetSize(edited.Size());
  if (edited.Style() != before.Style()) target.SetStyle(edited.Style());
  if (edited.Color() != before.Color()) target.SetColor(edited.Color());
  if (edited.InterCharSize() != before.InterCharSize()) target.SetInterCharSize(edited.InterCharSize());
  TKivShadow* es = const_cast<TKivFont&>(edited).GetShadow();
  TKivShadow* bs = const_cast<TKivFont&>(before).GetShadow();
  if (es->HorizSize() != bs->HorizSize()) target.GetShadow()->SetHorizSize(es->HorizSize());
  if (es->VertSize() != bs->VertSize()) target.GetShadow()->SetVertSize(es->VertSize());
  if (es->Color() != bs->Color()) target.GetShadow()->SetColor(es->Color());
  if (es->Visible() != bs->Visible()) target.GetShadow()->SetVisible(es->Visible());
  if (es->Transparency() != bs->Transparency()) target.GetShadow()->SetTransparency(es->Transparency());
  if (es->Smooth() != bs->Smooth()) target.GetShadow()->SetSmooth(es->Smooth());
  const bool eg = const_cast<TKivFont&>(edited).GetGradient()->Visible();
  if (eg != const_cast<TKivFont&>(before).GetGradient()->Visible()) target.GetGradient()->SetVisible(eg);
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* text) {
  return KivNamed(new QRadioButton(QString::fromUtf8(text), parent), name);
}

QComboBox* MouseButtons(QWidget* parent, const char* name) {
  auto* c = KivNamed(new QComboBox(parent), name);
  c->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Middle")});
  c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return c;
}

}  // namespace

// ---------------------------------------------------------------- the page

TFormKivGeneral::TFormKivGeneral(QWidget* owner, TCustomChart* chart) : QDialog(owner), FChart(chart) {
  setObjectName(QStringLiteral("FormKivGeneral"));
  KivSetFormTag(this, chart);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  KivShowAllTabs(PageControl1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  auto sheet = [this](const char* name, const char* caption) {
    auto* w = KivNamed(new QWidget(PageControl1), name);
    PageControl1->addTab(w, QString::fromUtf8(caption));
    return w;
  };
  TabZoom = sheet("TabZoom", "Zoom");
  TabScroll = sheet("TabScroll", "Scroll");
  TabCursor = sheet("TabCursor", "Cursor");
  TabFonts = sheet("TabFonts", "Fonts");

  // Zoom.
  {
    CBAllowZoom = KivNamed(new QCheckBox(QStringLiteral("&Allow"), TabZoom), "CBAllowZoom");
    CBAnimatedZoom = KivNamed(new QCheckBox(QStringLiteral("An&imated"), TabZoom), "CBAnimatedZoom");
    SEAniZoomSteps = KivSpinEdit(TabZoom, "SEAniZoomSteps", 0, 100);
    LSteps = KivNamed(new QLabel(QStringLiteral("&Steps:"), TabZoom), "LSteps");
    LSteps->setBuddy(SEAniZoomSteps);
    SEZoomMinPixels = KivSpinEdit(TabZoom, "SEZoomMinPixels", 0, 100);
    LMinPixels = KivNamed(new QLabel(QStringLiteral("&Minimum pixels:"), TabZoom), "LMinPixels");
    LMinPixels->setBuddy(SEZoomMinPixels);
    CBZoomDir = KivNamed(new QComboBox(TabZoom), "CBZoomDir");
    CBZoomDir->addItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical"), QStringLiteral("Both")});
    CBZoomDir->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LZoomDir = KivNamed(new QLabel(QStringLiteral("&Direction:"), TabZoom), "LZoomDir");
    LZoomDir->setBuddy(CBZoomDir);
    CBZoomMouse = MouseButtons(TabZoom, "CBZoomMouse");
    LZoomMouse = KivNamed(new QLabel(QStringLiteral("M&ouse Button:"), TabZoom), "LZoomMouse");
    LZoomMouse->setBuddy(CBZoomMouse);
    CBUpLeft = KivNamed(new QCheckBox(QStringLiteral("Zoom on &Up Left drag"), TabZoom), "CBUpLeft");
    BZoomPen = KivNamed(new TButtonPen(TabZoom), "BZoomPen");
    BZoomPen->setText(QStringLiteral("P&en..."));
    BZoomPen->setMinimumWidth(120);  // room for the pen beside a translated caption
    BZoomPattern = KivNamed(new QPushButton(QStringLiteral("P&attern..."), TabZoom), "BZoomPattern");
    auto* outer = new QVBoxLayout(TabZoom);
    auto* g = new QGridLayout;
    outer->addLayout(g);
    outer->addStretch(1);
    g->addWidget(CBAllowZoom, 0, 0);
    g->addWidget(CBAnimatedZoom, 1, 0);
    g->addWidget(LSteps, 1, 1);
    g->addWidget(SEAniZoomSteps, 1, 2);
    g->addWidget(LMinPixels, 2, 1);
    g->addWidget(SEZoomMinPixels, 2, 2);
    g->addWidget(LZoomDir, 3, 1);
    g->addWidget(CBZoomDir, 3, 2);
    g->addWidget(LZoomMouse, 4, 1);
    g->addWidget(CBZoomMouse, 4, 2);
    g->addWidget(CBUpLeft, 5, 0, 1, 3);
    g->addWidget(BZoomPen, 2, 0);
    g->addWidget(BZoomPattern, 3, 0);
    g->setColumnStretch(3, 1);
  }

  // Scroll.
  {
    RGPanning = KivNamed(new QGroupBox(QStringLiteral("Allow Scroll:"), TabScroll), "RGPanning");
    RBNone = Radio(RGPanning, "RBNone", "&None");
    RBHorizontal = Radio(RGPanning, "RBHorizontal", "&Horizontal");
    RBVertical = Radio(RGPanning, "RBVertical", "&Vertical");
    RBBoth = Radio(RGPanning, "RBBoth", "&Both");
    auto* radios = new QVBoxLayout(RGPanning);
    for (QRadioButton* rb : {RBNone, RBHorizontal, RBVertical, RBBoth}) radios->addWidget(rb);
    CBScrollMouse = MouseButtons(TabScroll, "CBScrollMouse");
    LScrollMouse = KivNamed(new QLabel(QStringLiteral("&Mouse Button:"), TabScroll), "LScrollMouse");
    LScrollMouse->setBuddy(CBScrollMouse);
    auto* outer = new QVBoxLayout(TabScroll);
    auto* row = new QHBoxLayout;
    row->addWidget(RGPanning);
    auto* mouse = new QVBoxLayout;
    mouse->addWidget(LScrollMouse);
    mouse->addWidget(CBScrollMouse);
    mouse->addStretch(1);
    row->addLayout(mouse);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
  }

  // Cursor.
  {
    CBCursor = KivNamed(new QComboBox(TabCursor), "CBCursor");
    CBCursor->setMinimumWidth(140);
    LCursor = KivNamed(new QLabel(QStringLiteral("&Cursor:"), TabCursor), "LCursor");
    LCursor->setBuddy(CBCursor);
    LPreview = KivNamed(new QLabel(QStringLiteral("Preview:"), TabCursor), "LPreview");
    ImageCursor = KivNamed(new QLabel(TabCursor), "ImageCursor");
    ImageCursor->setFixedSize(40, 40);
    ImageCursor->setFrameShape(QFrame::Box);
    BLoad = KivNamed(new QPushButton(QStringLiteral("&Load..."), TabCursor), "BLoad");
    auto* outer = new QVBoxLayout(TabCursor);
    auto* g = new QGridLayout;
    outer->addLayout(g);
    outer->addStretch(1);
    g->addWidget(LCursor, 0, 0);
    g->addWidget(CBCursor, 0, 1);
    g->addWidget(BLoad, 0, 2);
    g->addWidget(LPreview, 1, 0);
    g->addWidget(ImageCursor, 1, 1, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
  }

  // Fonts.
  {
    LBFonts = KivNamed(new QListWidget(TabFonts), "LBFonts");
    LBFonts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PanelFont = KivNamed(new QWidget(TabFonts), "PanelFont");
    auto* row = new QHBoxLayout(TabFonts);
    row->addWidget(LBFonts);
    row->addWidget(PanelFont, 1);
  }

  // Zoom handlers.
  connect(CBAllowZoom, &QCheckBox::clicked, this, [this] { CBAllowZoomClick(); });
  connect(CBAnimatedZoom, &QCheckBox::clicked, this, [this](bool on) { FChart->Zoom()->Animated = on; });
  connect(SEAniZoomSteps, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FLoading && isVisible()) FChart->Zoom()->AnimatedSteps = v;
  });
  connect(SEZoomMinPixels, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FLoading && isVisible()) FChart->Zoom()->MinimumPixels = v;
  });
  connect(CBZoomDir, &QComboBox::activated, this,
          [this](int i) { FChart->Zoom()->Direction = static_cast<TKivZoomDirection>(i); });
  connect(CBZoomMouse, &QComboBox::activated, this,
          [this](int i) { FChart->Zoom()->MouseButton = static_cast<TMouseButton>(i); });
  connect(CBUpLeft, &QCheckBox::clicked, this, [this](bool on) { FChart->Zoom()->UpLeftZooms = on; });
  connect(BZoomPattern, &QPushButton::clicked, this, [this] { BZoomPatternClick(); });

  // Scroll, cursor, fonts.
  for (QRadioButton* rb : {RBNone, RBHorizontal, RBVertical, RBBoth})
    connect(rb, &QRadioButton::clicked, this, [this] { RGPanningClick(); });
  connect(CBScrollMouse, &QComboBox::activated, this,
          [this](int i) { FChart->SetScrollMouseButton(static_cast<TMouseButton>(i)); });
  connect(CBCursor, &QComboBox::activated, this, [this] { CBCursorChange(); });
  connect(BLoad, &QPushButton::clicked, this, [this] { BLoadClick(); });
  connect(LBFonts, &QListWidget::currentRowChanged, this, [this] { LBFontsClick(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (PageControl1->currentWidget() == TabFonts) LBFonts->setFocus();
  });

  PageControl1->setCurrentWidget(TabZoom);
}

TFormKivGeneral::~TFormKivGeneral() {
  EndFontEdit();
}

void TFormKivGeneral::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormKivGeneral::hideEvent(QHideEvent* event) {
  // A page that is not showing edits no font.
  if (!event->spontaneous()) EndFontEdit();
  QDialog::hideEvent(event);
}

void TFormKivGeneral::FormShow() {
  if (!FChart) return;
  FLoading = true;
  TKivZoom* zoom = FChart->Zoom();
  CBAllowZoom->setChecked(zoom->Allow);
  CBAnimatedZoom->setChecked(zoom->Animated);
  SEAniZoomSteps->setValue(zoom->AnimatedSteps);
  SEZoomMinPixels->setValue(zoom->MinimumPixels);
  CBZoomDir->setCurrentIndex(zoom->Direction);
  CBZoomMouse->setCurrentIndex(zoom->MouseButton);
  CBUpLeft->setChecked(zoom->UpLeftZooms);
  BZoomPen->LinkPen(zoom->GetPen());
  EnableZoomControls();
  const TPanningMode panning = FChart->AllowPanning();
  RBNone->setChecked(panning == pmNone);
  RBHorizontal->setChecked(panning == pmHorizontal);
  RBVertical->setChecked(panning == pmVertical);
  RBBoth->setChecked(panning == pmBoth);
  CBScrollMouse->setCurrentIndex(FChart->ScrollMouseButton());
  CBScrollMouse->setEnabled(panning != pmNone);
  KivFillCursors(CBCursor, FChart->Cursor());
  ShowCursorPreview();
  BLoad->setVisible(!FChart->HasState(csDesigning));
  FillFonts();
  FLoading = false;
}

void TFormKivGeneral::EnableZoomControls() {
  const std::array<QWidget*, 8> zoomControls{CBAnimatedZoom, SEAniZoomSteps, SEZoomMinPixels, CBZoomDir,
                                             CBZoomMouse,    CBUpLeft,       BZoomPen,        BZoomPattern};
  EnableControls(CBAllowZoom->isChecked(), zoomControls);
}

void TFormKivGeneral::CBAllowZoomClick() {
  FChart->Zoom()->Allow = CBAllowZoom->isChecked();
  EnableZoomControls();
}

void TFormKivGeneral::BZoomPatternClick() {
  EditChartBrush(this, FChart->Zoom()->GetBrush());
}

void TFormKivGeneral::RGPanningClick() {
  TPanningMode mode = pmBoth;
  if (RBNone->isChecked())
    mode = pmNone;
  else if (RBHorizontal->isChecked())
    mode = pmHorizontal;
  else if (RBVertical->isChecked())
    mode = pmVertical;
  FChart->SetAllowPanning(mode);
  CBScrollMouse->setEnabled(mode != pmNone);
}

void TFormKivGeneral::CBCursorChange() {
  const TCursor cursor = KivSetCursor(FChart->Cursor(), CBCursor->currentText());
  FChart->SetCursor(cursor);
  FChart->SavedCursor = cursor;
  ShowCursorPreview();
}

namespace {
// The size of the system's cursors.
constexpr int kCursorSize = 32;

// A drawing of a named cursor's shape: Qt has no pictures of its standard cursors to hand out.
void DrawCursorShape(QPainter& p, Qt::CursorShape shape) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  auto arrow = [&p](QPoint from, QPoint to) {
    p.drawLine(from, to);
    const QPointF d = QPointF(to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF n(-d.y(), d.x());
    const QPointF tip(to);
    p.drawLine(tip, tip - 4 * d + 3 * n);
    p.drawLine(tip, tip - 4 * d - 3 * n);
  };
  switch (shape) {
    case Qt::BlankCursor:
      break;
    case Qt::CrossCursor:
      p.drawLine(16, 4, 16, 28);
      p.drawLine(4, 16, 28, 16);
      break;
    case Qt::IBeamCursor:
      p.drawLine(16, 6, 16, 26);
      p.drawLine(12, 6, 20, 6);
      p.drawLine(12, 26, 20, 26);
      break;
    case Qt::SizeVerCursor:
      arrow({16, 16}, {16, 4});
      arrow({16, 16}, {16, 28});
      break;
    case Qt::SizeHorCursor:
    case Qt::SplitHCursor:
      arrow({16, 16}, {4, 16});
      arrow({16, 16}, {28, 16});
      break;
    case Qt::SizeBDiagCursor:
      arrow({16, 16}, {26, 6});
      arrow({16, 16}, {6, 26});
      break;
    case Qt::SizeFDiagCursor:
      arrow({16, 16}, {6, 6});
      arrow({16, 16}, {26, 26});
      break;
    case Qt::SizeAllCursor:
      for (QPoint to : {QPoint(16, 4), QPoint(16, 28), QPoint(4, 16), QPoint(28, 16)}) arrow({16, 16}, to);
      break;
    case Qt::SplitVCursor:
      arrow({16, 16}, {16, 4});
      arrow({16, 16}, {16, 28});
      p.drawLine(6, 16, 26, 16);
      break;
    case Qt::UpArrowCursor:
      arrow({16, 28}, {16, 4});
      break;
    case Qt::WaitCursor:
    case Qt::BusyCursor:
      p.drawPolygon(QPolygon({QPoint(8, 4), QPoint(24, 4), QPoint(8, 28), QPoint(24, 28)}));
      break;
    case Qt::ForbiddenCursor:
      p.drawEllipse(QRect(6, 6, 20, 20));
      p.drawLine(9, 23, 23, 9);
      break;
    case Qt::PointingHandCursor:
      p.drawRect(QRect(12, 2, 5, 14));
      p.drawRoundedRect(QRect(8, 14, 16, 14), 3, 3);
      break;
    default: {
      // The arrow, and everything else drawn as it.
      const QPolygon a({QPoint(2, 2), QPoint(2, 22), QPoint(7, 17), QPoint(11, 26), QPoint(14, 25), QPoint(10, 16),
                        QPoint(17, 16)});
      p.drawPolygon(a);
      if (shape == Qt::WhatsThisCursor) p.drawText(QRect(16, 2, 14, 16), Qt::AlignCenter, QStringLiteral("?"));
      if (shape == Qt::DragMoveCursor || shape == Qt::DragCopyCursor) p.drawRect(QRect(16, 20, 10, 8));
      break;
    }
  }
}
}  // namespace

void KivPreviewCursor(TCursor cursor, TPicture* picture) {
  if (!picture) return;
  QString name;
  if (IsFreeProgramCursor(cursor) && !KivCursorToIdent(cursor, name)) {
    picture->SetGraphic(nullptr);
    return;
  }
  QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const QCursor qt = KivQtCursor(cursor);
  {
    QPainter p(&image);
    const QPixmap pixmap = qt.shape() == Qt::BitmapCursor ? qt.pixmap() : QPixmap();
    if (!pixmap.isNull())
      p.drawPixmap(QRect(0, 0, kCursorSize, kCursorSize), pixmap);
    else
      DrawCursorShape(p, cursor == crKivHand ? Qt::PointingHandCursor : qt.shape());
  }
  const TGraphic graphic(image);
  picture->SetGraphic(&graphic);
}

void KivShowCursorPreview(QLabel* image, TCursor cursor, const QString& name) {
  TPicture picture;
  KivPreviewCursor(cursor, &picture);
  image->setPixmap(picture.HasGraphic() ? QPixmap::fromImage(picture.Graphic()->Image()) : QPixmap());
  image->setCursor(KivQtCursor(cursor));
  image->setToolTip(name);
}

void TFormKivGeneral::ShowCursorPreview() {
  KivShowCursorPreview(ImageCursor, FChart->Cursor(), CBCursor->currentText());
}

void TFormKivGeneral::BLoadClick() {
  QFileDialog dialog(this, QString(), QString(),
                     QStringLiteral("Cursor files (*.cur);;Animated Cursor files (*.ani)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString fileName = dialog.selectedFiles().constFirst();
  QString error;
  // Loaded cursors take the numbers after the library's own hand cursor.
  const TCursor cursor = LoadCursorIntoTable(fileName, crKivHand + 1, &error);
  if (cursor == crDefault) {
    ui::ShowMessageBox(ui::mtError, KivTranslateText(QStringLiteral("Cursor")).toStdString(),
                       (fileName + '\n' + error).toStdString());
    return;
  }
  FChart->SetCursor(cursor);
  FChart->SavedCursor = cursor;
  KivFillCursors(CBCursor, cursor);
  ShowCursorPreview();
}

// ---------------------------------------------------------------- fonts

TKivFont* TFormKivGeneral::EntryFont(int index) const {
  return index >= 0 && index < int(FFonts.size()) ? FFonts[size_t(index)] : nullptr;
}

void TFormKivGeneral::AddFont(const QString& text, TKivFont* font) {
  if (!font) return;
  LBFonts->addItem(text);
  FFonts.push_back(font);
}

void TFormKivGeneral::FillFonts() {
  EndFontEdit();
  const QSignalBlocker blocker(LBFonts);
  LBFonts->clear();
  FFonts.clear();
  TCustomChart* c = FChart;
  AddFont(QStringLiteral("Legend"), c->Legend()->Font());
  AddFont(QStringLiteral("Legend title"), c->Legend()->Title()->Font());
  AddFont(QStringLiteral("Title"), c->Title()->Font());
  AddFont(QStringLiteral("Footer"), c->Foot()->Font());
  AddFont(QStringLiteral("SubTitle"), c->SubTitle()->Font());
  AddFont(QStringLiteral("SubFooter"), c->SubFoot()->Font());
  for (int i = 0; i < c->SeriesCount(); ++i) {
    TChartSeries* series = c->Series(i);
    const QString name = SeriesTitleOrName(series);
    TKivFont* marks = series->Marks() ? series->Marks()->Font() : nullptr;
    AddFont(name, FindFont(series, marks));
    if (marks) AddFont(name + QStringLiteral(" (marks)"), marks);
  }
  for (int i = 0; i < c->Tools()->Count(); ++i) {
    TKivCustomTool* tool = c->Tools()->Get(i);
    AddFont(QString::fromStdString(tool->Name()), FindFont(tool, nullptr));
  }
  auto addAxis = [this](const QString& text, TChartAxis* axis) {
    AddFont(text, axis->LabelsFont());
    AddFont(text + QStringLiteral(" (") + KivMsg_AxisTitle + u')', axis->Title()->Font());
  };
  addAxis(QStringLiteral("Left axis"), c->LeftAxis());
  addAxis(QStringLiteral("Right axis"), c->RightAxis());
  addAxis(QStringLiteral("Top axis"), c->TopAxis());
  addAxis(QStringLiteral("Bottom axis"), c->BottomAxis());
  addAxis(QStringLiteral("Depth Top axis"), c->DepthTopAxis());
  addAxis(QStringLiteral("Depth axis"), c->DepthAxis());
  for (int i = 0; i < c->CustomAxes()->Count(); ++i)
    addAxis(QStringLiteral("Custom axis ") + QString::number(i), c->CustomAxes()->Get(i));
  LBFonts->setMinimumWidth(std::min(KivListFitWidth(LBFonts), 240));
  LBFonts->setCurrentRow(2);  // the chart's title
  LBFontsClick();
}

void TFormKivGeneral::EndFontEdit() {
  if (!FEditedFont) return;
  FEditedFont->OnChange = std::move(FFontOwnChange);
  FFontOwnChange = nullptr;
  FEditedFont = nullptr;
  FSavedFont.reset();
}

void TFormKivGeneral::LBFontsClick() {
  EndFontEdit();
  TKivFont* font = EntryFont(LBFonts->currentRow());
  if (!font) return;
  FEditedFont = font;
  FSavedFont = std::make_unique<TKivFont>();
  FSavedFont->Assign(font);
  if (!FontEditor) FontEditor = InsertKivFontEditor(PanelFont);
  FontEditor->RefreshControls(font);
  FFontOwnChange = font->OnChange;
  font->OnChange = [this] { FontChanged(); };
}

void TFormKivGeneral::FontChanged() {
  if (!FEditedFont) return;
  if (!isVisible()) {
    TKivFont* font = FEditedFont;
    EndFontEdit();
    if (font->OnChange) font->OnChange();
    return;
  }
  const int current = LBFonts->currentRow();
  for (QListWidgetItem* item : LBFonts->selectedItems()) {
    const int row = LBFonts->row(item);
    if (row == current) continue;
    if (TKivFont* other = EntryFont(row); other && other != FEditedFont)
      CopyChangedFontProperties(*FEditedFont, *FSavedFont, *other);
  }
  FSavedFont->Assign(FEditedFont);
  if (FFontOwnChange) FFontOwnChange();
}
