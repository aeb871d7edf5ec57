#include "KivEdiWall.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <memory>

#include "KivBackImageEditor.h"
#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivShadowEditor.h"
#include "ModalDialog.h"

TFormKivWall::TFormKivWall(QWidget* owner, TCustomChartWall* wall) : QDialog(owner), FWall(wall) {
  setObjectName("FormKivWall");
  TabControl1 = KivNamed(new QTabBar(this), "TabControl1");
  for (const char* s : {"Left", "Right", "Bottom", "Back"}) TabControl1->addTab(QString::fromLatin1(s));
  TabControl1->setExpanding(false);

  auto* page = KivNamed(new QWidget(this), "PanelWall");
  CBVisible = KivCheckBox(page, "CBVisible", "V&isible");
  BWallColor = KivNamed(new TButtonColor(page), "BWallColor");
  BWallColor->setText("&Color...");
  BWallPen = KivNamed(new TButtonPen(page), "BWallPen");
  BWallPen->setText("B&order...");
  BPattern = KivNamed(new QPushButton("&Pattern...", page), "BPattern");
  BGradient = KivNamed(new TButtonGradient(page), "BGradient");
  BGradient->setText("&Gradient...");
  BImage = KivNamed(new QPushButton("&Image...", page), "BImage");
  BShadow = KivNamed(new QPushButton("&Shadow...", page), "BShadow");
  for (QPushButton* b : {static_cast<QPushButton*>(BWallColor), static_cast<QPushButton*>(BWallPen),
                         static_cast<QPushButton*>(BGradient)})
    KivRoomForSample(b);
  SESize = KivSpinEdit(page, "SESize", 0, 100);
  CBTransparent = KivCheckBox(page, "CBTransparent", "&Transparent");
  SETransp = KivSpinEdit(page, "SETransp", 0, 100);
  CBDark3D = KivCheckBox(page, "CBDark3D", "&Dark 3D");
  CBAutoHide = KivCheckBox(page, "CBAutoHide", "&Auto Hide");
  auto* gbPosition = KivNamed(new QGroupBox("Position:", page), "GBPosition");
  SEStart = KivSpinEdit(gbPosition, "SEStart", 0, 100);
  SEEnd = KivSpinEdit(gbPosition, "SEEnd", 0, 100);
  auto* positionLayout = new QGridLayout(gbPosition);
  KivAddBuddyRow(positionLayout, 0, 0, "LStart", "Start:", SEStart);
  KivAddBuddyRow(positionLayout, 1, 0, "LEnd", "End:", SEEnd);

  auto* grid = new QGridLayout(page);
  grid->addWidget(CBVisible, 0, 0);
  grid->addWidget(BWallColor, 1, 0);
  grid->addWidget(BWallPen, 2, 0);
  grid->addWidget(BPattern, 3, 0);
  grid->addWidget(BGradient, 4, 0);
  grid->addWidget(BImage, 5, 0);
  grid->addWidget(BShadow, 6, 0);
  KivAddBuddyRow(grid, 0, 1, "LSize", "Siz&e:", SESize);
  grid->addWidget(CBTransparent, 1, 1, 1, 2);
  KivAddBuddyRow(grid, 2, 1, "LTransp", "T&ransparency:", SETransp);
  grid->addWidget(CBDark3D, 3, 1, 1, 2);
  grid->addWidget(CBAutoHide, 4, 1, 1, 2);
  grid->addWidget(gbPosition, 5, 1, 2, 2);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(7, 1);

  auto* bottom = KivNamed(new QWidget(this), "PanelBottom");
  CBView3DWalls = KivCheckBox(bottom, "CBView3DWalls", "&Visible Walls");
  SEAllSize = KivSpinEdit(bottom, "SEAllSize", 0, 100);
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->addWidget(CBView3DWalls);
  bottomLayout->addWidget(KivBuddyLabel(bottom, "LAllSize", "Size:", SEAllSize));
  bottomLayout->addWidget(SEAllSize);
  bottomLayout->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabControl1);
  layout->addWidget(page, 1);
  layout->addWidget(bottom);
  resize(480, 300);

  connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabChange(); });
  connect(CBView3DWalls, &QCheckBox::clicked, this, [this] { View3DWallsClick(); });
  connect(SEAllSize, &QSpinBox::valueChanged, this, [this] { AllSizeChange(); });
  connect(CBVisible, &QCheckBox::clicked, this, [this] { VisibleClick(); });
  connect(BPattern, &QPushButton::clicked, this, [this] { PatternClick(); });
  BGradient->OnClick = [this](TKivButton*) { GradientClick(); };
  connect(BImage, &QPushButton::clicked, this, [this] { ImageClick(); });
  connect(BShadow, &QPushButton::clicked, this, [this] { ShadowClick(); });
  connect(SESize, &QSpinBox::valueChanged, this, [this] { SizeChange(); });
  connect(CBTransparent, &QCheckBox::clicked, this, [this] { TransparentClick(); });
  connect(SETransp, &QSpinBox::valueChanged, this, [this] { TransparencyChange(); });
  connect(CBDark3D, &QCheckBox::clicked, this, [this] { Dark3DClick(); });
  connect(CBAutoHide, &QCheckBox::clicked, this, [this] { AutoHideClick(); });
  connect(SEStart, &QSpinBox::valueChanged, this, [this] { StartChange(); });
  connect(SEEnd, &QSpinBox::valueChanged, this, [this] { EndChange(); });

  RefreshControls(wall);
}

TCustomChart* TFormKivWall::Chart() const {
  return FWall ? dynamic_cast<TCustomChart*>(FWall->Chart()) : nullptr;
}

void TFormKivWall::RefreshControls(TCustomChartWall* wall) {
  FWall = wall;
  if (!wall) return;
  Loading = true;
  TCustomChart* chart = Chart();
  int tab = 3;
  if (chart) {
    if (wall == chart->LeftWall())
      tab = 0;
    else if (wall == chart->RightWall())
      tab = 1;
    else if (wall == chart->BottomWall())
      tab = 2;
  }
  TabControl1->setCurrentIndex(tab);
  CBVisible->setChecked(wall->Visible());
  SESize->setValue(wall->Size());
  CBTransparent->setChecked(wall->Transparent());
  SETransp->setValue(wall->Transparency());
  CBDark3D->setChecked(wall->Dark3D());
  CBAutoHide->setChecked(wall->AutoHide());
  CBAutoHide->setVisible(tab != 2);
  BShadow->setVisible(tab == 3);
  SEStart->setValue(wall->StartPosition());
  SEEnd->setValue(wall->EndPosition());
  BWallColor->LinkProperty(wall, "Color");
  BWallPen->LinkPen(wall->Pen());
  BGradient->LinkGradient(wall->GetGradient());
  if (chart) {
    CBView3DWalls->setChecked(chart->View3DWalls());
    SEAllSize->setValue(wall->Size());
  }
  CheckDark3D();
  Loading = false;
}

void TFormKivWall::CheckDark3D() {
  CBDark3D->setEnabled(SESize->value() > 0);
}

void TFormKivWall::TabChange() {
  if (Loading) return;
  TCustomChart* chart = Chart();
  if (!chart) return;
  TCustomChartWall* const walls[] = {chart->LeftWall(), chart->RightWall(), chart->BottomWall(),
                                     chart->BackWall()};
  const int i = TabControl1->currentIndex();
  if (i >= 0 && i < 4) RefreshControls(walls[i]);
}

void TFormKivWall::View3DWallsClick() {
  if (Editable() && Chart()) Chart()->SetView3DWalls(CBView3DWalls->isChecked());
}

void TFormKivWall::AllSizeChange() {
  if (!EditBoxWrites() || !Chart()) return;
  Chart()->Walls()->SetSize(SEAllSize->value());
  RefreshControls(FWall);
}

void TFormKivWall::VisibleClick() {
  if (Editable()) FWall->SetVisible(CBVisible->isChecked());
}

void TFormKivWall::PatternClick() {
  if (FWall) EditChartBrush(this, FWall->Brush());
}

void TFormKivWall::GradientClick() {
  // A visible gradient cannot show through a transparent wall.
  if (!FWall || !FWall->GetGradient()->Visible()) return;
  FWall->SetTransparent(false);
  CBTransparent->setChecked(false);
}

void TFormKivWall::ImageClick() {
  if (!FWall) return;
  std::unique_ptr<TBackImageEditor> form(KivCreateForm<TBackImageEditor>(this));
  form->HideBackImageGroups();
  form->RefreshControls(FWall->GetPicture());
  KivTranslateControl(form.get());
  ui::ShowModal(form.get());
}

void TFormKivWall::ShadowClick() {
  if (FWall) EditKivShadow(this, FWall->Shadow());
}

void TFormKivWall::SizeChange() {
  if (EditBoxWrites()) FWall->SetSize(SESize->value());
  CheckDark3D();
}

void TFormKivWall::TransparentClick() {
  if (Editable()) FWall->SetTransparent(CBTransparent->isChecked());
}

void TFormKivWall::TransparencyChange() {
  if (EditBoxWrites()) FWall->SetTransparency(SETransp->value());
}

void TFormKivWall::Dark3DClick() {
  if (Editable()) FWall->SetDark3D(CBDark3D->isChecked());
}

void TFormKivWall::AutoHideClick() {
  if (Editable()) FWall->SetAutoHide(CBAutoHide->isChecked());
}

void TFormKivWall::StartChange() {
  if (EditBoxWrites()) FWall->SetStartPosition(SEStart->value());
}

void TFormKivWall::EndChange() {
  if (EditBoxWrites()) FWall->SetEndPosition(SEEnd->value());
}
