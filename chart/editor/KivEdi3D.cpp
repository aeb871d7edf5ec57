#include "KivEdi3D.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivGalleryPanel.h"
#include "KivPie.h"
#include "ScopeGuard.h"

namespace {

QSlider* TrackBar(QWidget* parent, const char* name, int minimum, int maximum) {
  auto* bar = KivNamed(new QSlider(Qt::Horizontal, parent), name);
  bar->setRange(minimum, maximum);
  bar->setTickPosition(QSlider::TicksBelow);
  return bar;
}

// Grows a bar's symmetric range to hold value (with room to move on).
void FitOffsetBar(QSlider* bar, int value) {
  if (std::abs(value) > bar->maximum()) {
    const int limit = int(std::nearbyint(std::abs(value) * 1.5));
    bar->setRange(-limit, limit);
  }
}

}  // namespace

TFormKiv3D::TFormKiv3D(QWidget* owner, TCustomChart* chart) : QDialog(owner), FChart(chart) {
  setObjectName("FormKiv3D");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  KivShowAllTabs(PageControl1);
  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  TabViews = KivAddSheet(PageControl1, "TabViews", "Views");

  QWidget* p = TabOptions;
  CBView3D = KivCheckBox(p, "CBView3D", "&3 Dimensions");
  SE3D = KivSpinEdit(p, "SE3D", 1, 100, 5);
  CBOrthogonal = KivCheckBox(p, "CBOrthogonal", "&Orthogonal");
  SEOrthoAngle = KivSpinEdit(p, "SEOrthoAngle", 0, 180, 5);
  TBZoom = TrackBar(p, "TBZoom", 1, 500);
  TBRotation = TrackBar(p, "TBRotation", 0, 360);
  TBElevation = TrackBar(p, "TBElevation", 270, 360);
  TBHorizOffset = TrackBar(p, "TBHorizOffset", -1500, 1500);
  TBVertOffset = TrackBar(p, "TBVertOffset", -1500, 1500);
  TBPerspective = TrackBar(p, "TBPerspective", 0, 200);
  LZoom = KivNamed(new QLabel(p), "LZoom");
  LRotation = KivNamed(new QLabel(p), "LRotation");
  LElevation = KivNamed(new QLabel(p), "LElevation");
  LHorizOffset = KivNamed(new QLabel(p), "LHorizOffset");
  LVertOffset = KivNamed(new QLabel(p), "LVertOffset");
  LPerspective = KivNamed(new QLabel(p), "LPerspective");
  for (QLabel* l : {LZoom, LRotation, LElevation, LHorizOffset, LVertOffset, LPerspective})
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("-0000%")));
  CBZoomText = KivCheckBox(p, "CBZoomText", "Zoom &Text");
  SEFontZoom = KivSpinEdit(p, "SEFontZoom", 1, 2000, 5);
  CBClipPoints = KivCheckBox(p, "CBClipPoints", "&Clip Points");

  auto* left = new QGridLayout;
  left->addWidget(CBView3D, 0, 0, 1, 2);
  KivAddBuddyRow(left, 1, 0, "L3D", "3&D %:", SE3D);
  left->addWidget(CBOrthogonal, 2, 0, 1, 2);
  KivAddBuddyRow(left, 3, 0, "LOrthoAngle", "&Angle:", SEOrthoAngle);
  left->addWidget(CBZoomText, 4, 0);
  auto* fontZoom = new QHBoxLayout;
  fontZoom->addWidget(SEFontZoom);
  fontZoom->addWidget(KivNamed(new QLabel(QStringLiteral("%"), p), "LFontZoom"));
  left->addLayout(fontZoom, 4, 1);
  left->addWidget(CBClipPoints, 5, 0, 1, 2);
  left->setRowStretch(6, 1);
  auto* right = new QGridLayout;
  const std::pair<const char*, std::pair<QSlider*, QLabel*>> bars[] = {
      {"&Zoom:", {TBZoom, LZoom}},
      {"&Rotation:", {TBRotation, LRotation}},
      {"E&levation:", {TBElevation, LElevation}},
      {"&Horiz. Offset:", {TBHorizOffset, LHorizOffset}},
      {"&Vert. Offset:", {TBVertOffset, LVertOffset}},
      {"&Perspective:", {TBPerspective, LPerspective}},
  };
  int row = 0;
  for (const auto& [text, bar] : bars) {
    const QByteArray name = "L" + bar.first->objectName().mid(2).toLatin1() + "Caption";
    right->addWidget(KivBuddyLabel(p, name.constData(), text, bar.first), row, 0);
    right->addWidget(bar.first, row, 1);
    right->addWidget(bar.second, row, 2);
    ++row;
  }
  right->setColumnStretch(1, 1);
  right->setRowStretch(row, 1);
  auto* options = new QHBoxLayout(p);
  options->addLayout(left);
  options->addLayout(right, 1);

  new QVBoxLayout(TabViews);
  (new QVBoxLayout(this))->addWidget(PageControl1);
  resize(520, 300);

  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChange(); });
  connect(CBView3D, &QCheckBox::clicked, this, [this] { View3DClick(); });
  connect(SE3D, &QSpinBox::valueChanged, this, [this] { Chart3DPercentChange(); });
  connect(CBOrthogonal, &QCheckBox::clicked, this, [this] { OrthogonalClick(); });
  connect(SEOrthoAngle, &QSpinBox::valueChanged, this, [this] { OrthoAngleChange(); });
  connect(TBZoom, &QSlider::valueChanged, this, [this] { ZoomChange(); });
  connect(TBRotation, &QSlider::valueChanged, this, [this] { RotationChange(); });
  connect(TBElevation, &QSlider::valueChanged, this, [this] { ElevationChange(); });
  connect(TBHorizOffset, &QSlider::valueChanged, this, [this] { HorizOffsetChange(); });
  connect(TBVertOffset, &QSlider::valueChanged, this, [this] { VertOffsetChange(); });
  connect(TBPerspective, &QSlider::valueChanged, this, [this] { PerspectiveChange(); });
  connect(CBZoomText, &QCheckBox::clicked, this, [this] { ZoomTextClick(); });
  connect(SEFontZoom, &QSpinBox::valueChanged, this, [this] { FontZoomChange(); });
  connect(CBClipPoints, &QCheckBox::clicked, this, [this] { ClipPointsClick(); });

  RefreshOptions();
}

TFormKiv3D::~TFormKiv3D() {
  // The cells' windows go before the cells.
  delete FGalleryWindow;
}

void TFormKiv3D::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RefreshOptions();
}

bool TFormKiv3D::FullRotation() const {
  return FChart && FChart->Canvas() && FChart->Canvas()->GetSupportsFullRotation();
}

bool TFormKiv3D::OrthogonalAllowed() const {
  if (FullRotation() || !FChart) return true;
  // The plain canvas draws pies only from the front.
  for (int i = 0; i < FChart->SeriesCount(); ++i)
    if (FChart->Series(i)->Active()) return dynamic_cast<TPieSeries*>(FChart->Series(i)) == nullptr;
  return true;
}

void TFormKiv3D::RefreshOptions() {
  if (!FChart) return;
  Loading = true;
  TView3DOptions* v = FChart->View3DOptions();
  CBView3D->setChecked(FChart->View3D());
  SE3D->setValue(FChart->Chart3DPercent());
  CBClipPoints->setChecked(FChart->ClipPoints());
  const bool full = FullRotation();
  TBRotation->setTickInterval(full ? 20 : 45);
  TBElevation->setMinimum(full ? 0 : 270);
  TBElevation->setTickInterval(full ? 20 : 10);
  TBZoom->setValue(v->Zoom());
  CBOrthogonal->setChecked(v->Orthogonal());
  TBRotation->setValue(v->Rotation());
  TBElevation->setValue(v->Elevation());
  FitOffsetBar(TBHorizOffset, v->HorizOffset());
  FitOffsetBar(TBVertOffset, v->VertOffset());
  TBHorizOffset->setValue(v->HorizOffset());
  TBVertOffset->setValue(v->VertOffset());
  CBZoomText->setChecked(v->ZoomText());
  TBPerspective->setValue(v->Perspective());
  SEOrthoAngle->setValue(v->OrthoAngle());
  SEFontZoom->setValue(v->FontZoom());
  LZoom->setText(QString::number(TBZoom->value()) + u'%');
  LRotation->setNum(TBRotation->value());
  LElevation->setNum(TBElevation->value());
  LHorizOffset->setNum(TBHorizOffset->value());
  LVertOffset->setNum(TBVertOffset->value());
  LPerspective->setNum(TBPerspective->value());
  CheckControls();
  Loading = false;
}

void TFormKiv3D::CheckControls() {
  if (!FChart) return;
  const bool view3D = FChart->View3D();
  const bool orthogonal = FChart->View3DOptions()->Orthogonal();
  PageControl1->setCurrentWidget(TabOptions);
  CBOrthogonal->setEnabled(view3D && OrthogonalAllowed());
  TBElevation->setEnabled(view3D && (FullRotation() || !orthogonal));
  TBRotation->setEnabled(TBElevation->isEnabled() && CBOrthogonal->isEnabled());
  SEOrthoAngle->setEnabled(CBOrthogonal->isEnabled());
}

void TFormKiv3D::PageChange() {
  const int page = PageControl1->currentIndex();
  if (page == PageControl1->indexOf(TabViews)) {
    if (!FGallery) BuildViews();
    SelectCurrentView();
  } else if (FLastPage == PageControl1->indexOf(TabViews)) {
    RefreshOptions();
  }
  FLastPage = page;
}

void TFormKiv3D::View3DClick() {
  if (!Editable()) return;
  FChart->SetView3D(CBView3D->isChecked());
  CheckControls();
}

void TFormKiv3D::Chart3DPercentChange() {
  if (EditBoxWrites()) FChart->SetChart3DPercent(SE3D->value());
}

void TFormKiv3D::OrthogonalClick() {
  if (!Editable()) return;
  FChart->View3DOptions()->SetOrthogonal(CBOrthogonal->isChecked());
  CheckControls();
}

void TFormKiv3D::OrthoAngleChange() {
  if (EditBoxWrites()) FChart->View3DOptions()->SetOrthoAngle(SEOrthoAngle->value());
}

void TFormKiv3D::ZoomChange() {
  LZoom->setText(QString::number(TBZoom->value()) + u'%');
  if (Editable()) FChart->View3DOptions()->SetZoomInteger(TBZoom->value());
}

void TFormKiv3D::RotationChange() {
  LRotation->setNum(TBRotation->value());
  if (Editable()) FChart->View3DOptions()->SetRotationInteger(TBRotation->value());
}

void TFormKiv3D::ElevationChange() {
  LElevation->setNum(TBElevation->value());
  if (Editable()) FChart->View3DOptions()->SetElevationInteger(TBElevation->value());
}

void TFormKiv3D::HorizOffsetChange() {
  LHorizOffset->setNum(TBHorizOffset->value());
  if (Editable()) FChart->View3DOptions()->SetHorizOffset(TBHorizOffset->value());
}

void TFormKiv3D::VertOffsetChange() {
  LVertOffset->setNum(TBVertOffset->value());
  if (Editable()) FChart->View3DOptions()->SetVertOffset(TBVertOffset->value());
}

void TFormKiv3D::PerspectiveChange() {
  LPerspective->setNum(TBPerspective->value());
  if (Editable()) FChart->View3DOptions()->SetPerspective(TBPerspective->value());
}

void TFormKiv3D::ZoomTextClick() {
  if (Editable()) FChart->View3DOptions()->SetZoomText(CBZoomText->isChecked());
}

void TFormKiv3D::FontZoomChange() {
  if (EditBoxWrites()) FChart->View3DOptions()->SetFontZoom(SEFontZoom->value());
}

void TFormKiv3D::ClipPointsClick() {
  if (Editable()) FChart->SetClipPoints(CBClipPoints->isChecked());
}

// ---------------------------------------------------------------- views

namespace {

// The five values that make a view; selecting a preset copies them to the chart.
void CopyView(TCustomChart* from, TCustomChart* to) {
  to->SetView3D(from->View3D());
  const TView3DOptions* v = from->View3DOptions();
  TView3DOptions* w = to->View3DOptions();
  w->SetOrthogonal(v->Orthogonal());
  w->SetOrthoAngle(v->OrthoAngle());
  w->SetRotation(v->GetRotation());
  w->SetElevation(v->GetElevation());
}

bool SameView(TCustomChart* a, TCustomChart* b) {
  const TView3DOptions* va = a->View3DOptions();
  const TView3DOptions* vb = b->View3DOptions();
  return a->View3D() == b->View3D() && va->Orthogonal() == vb->Orthogonal() &&
         va->OrthoAngle() == vb->OrthoAngle() && va->Rotation() == vb->Rotation() &&
         va->Elevation() == vb->Elevation();
}

void SetSeriesAxis(TCustomChart* cell, TVertAxis axis) {
  for (int i = 0; i < cell->SeriesCount(); ++i) cell->Series(i)->SetVertAxis(axis);
}

const TKivMsgId* const kViewTitles[] = {&KivMsg_View2D,      &KivMsg_ViewOrthoRight, &KivMsg_ViewOrthoLeft,
                                      &KivMsg_View3DFront, &KivMsg_View3DRight,    &KivMsg_View3DLeft};

// Preset index: 2D, ortho right, ortho left, then the three free 3D views.
void DressView(TCustomChart* cell, int index) {
  cell->BackWall()->SetTransparent(false);
  cell->Walls()->SetSize(5);
  for (int i = 0; i < cell->SeriesCount(); ++i) cell->Series(i)->Clear();
  cell->Title()->SetCaption(*kViewTitles[index]);
  TView3DOptions* v = cell->View3DOptions();
  switch (index) {
    case 0:
      cell->SetView3D(false);
      cell->LeftAxis()->SetLabels(true);
      break;
    case 1:
      cell->SetView3D(true);
      v->SetOrthogonal(true);
      cell->LeftAxis()->SetLabels(true);
      break;
    case 2:
      cell->SetView3D(true);
      v->SetOrthogonal(true);
      cell->LeftWall()->SetVisible(false);
      cell->RightWall()->SetVisible(true);
      SetSeriesAxis(cell, aRightAxis);
      cell->RightAxis()->SetZPosition(0);
      v->SetOrthoAngle(135);
      break;
    default:
      cell->SetView3D(true);
      v->SetOrthogonal(false);
      SetSeriesAxis(cell, aBothVertAxis);
      v->SetElevation(360);
      cell->LeftAxis()->SetLabels(true);
      cell->LeftWall()->SetVisible(index != 5);
      cell->RightWall()->SetVisible(index != 4);
      cell->RightAxis()->SetZPosition(index == 4 ? 100 : 0);
      if (index == 5) cell->LeftAxis()->SetZPosition(100);
      v->SetRotation(index == 3 ? 360 : index == 4 ? 300 : 45);
      break;
  }
}

}  // namespace

void TFormKiv3D::BuildViews() {
  FGallery = std::make_unique<TChartGalleryPanel>(nullptr);
  FGallery->SetName("ChartGalleryPanel1");
  FGallery->SetSmooth(false);
  FGallery->SetDisplaySub(false);
  FGallery->SetFocusRotation(false);
  FGallery->SetNumCols(3);
  FGallery->SetNumRows(2);
  FGalleryWindow = FGallery->CreateWindow(TabViews);
  FGalleryWindow->setObjectName("GalleryWindow");
  TabViews->layout()->setContentsMargins(0, 0, 0, 0);
  TabViews->layout()->addWidget(FGalleryWindow);
  FGalleryWindow->show();
  FGallery->SetBounds(0, 0, TabViews->width(), TabViews->height());
  if (KivSeriesTypes().Count() == 0) return;
  const TKivSeriesType& type = *KivSeriesTypes().Get(0);
  for (int i = 0; i < 6; ++i) DressView(FGallery->CreateChart(type), i);
  FGallery->OnChangeChart = [this](TComponent*) { ViewChosen(); };
}

void TFormKiv3D::SelectCurrentView() {
  if (!FGallery || !FChart) return;
  const auto loading = sysutils::ScopedAssign(Loading, true);
  TGalleryChart* match = nullptr;
  for (TGalleryChart* cell : FGallery->Charts)
    if (SameView(cell, FChart)) {
      match = cell;
      break;
    }
  FGallery->SelectedChart = match;
  if (match) {
    FGallery->ShowSelectedChart();
  } else {
    for (TGalleryChart* cell : FGallery->Charts) cell->UnFocus();
  }
}

void TFormKiv3D::ViewChosen() {
  if (!Editable() || !FGallery || !FGallery->SelectedChart) return;
  CopyView(FGallery->SelectedChart, FChart);
}
