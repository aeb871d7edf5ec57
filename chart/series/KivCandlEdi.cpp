#include "KivCandlEdi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"

TCandleEditor::TCandleEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("CandleEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  TabColors = KivAddSheet(PageControl1, "TabColors", "Colors");

  RGStyle = KivRadioGroup(TabOptions, "RGStyle", "Style:", StyleButtons,
                          {"&Stick", "&Bar", "Ope&n Close", "&Line"});
  UDWidth = KivSpinEdit(TabOptions, "SEWidth", "UDWidth", 1, 1000);
  CBShowOpen = KivCheckBox(TabOptions, "CBShowOpen", "Show &Open");
  CBShowClose = KivCheckBox(TabOptions, "CBShowClose", "Show &Close");
  CBDraw3D = KivCheckBox(TabOptions, "CBDraw3D", "Draw &3D");
  CBDark3D = KivCheckBox(TabOptions, "CBDark3D", "Dar&k 3D");
  Button1 = KivNamed(new TButtonPen(TabOptions), "Button1");
  Button1->setText("Bo&rder...");
  BHighLow = KivNamed(new TButtonPen(TabOptions), "BHighLow");
  BHighLow->setText("&High-Low...");
  auto* options = new QGridLayout(TabOptions);
  options->addWidget(RGStyle, 0, 0, 4, 1);
  KivAddBuddyRow(options, 0, 1, "LWidth", "Candle &Width:", UDWidth);
  options->addWidget(CBShowOpen, 1, 1, 1, 2);
  options->addWidget(CBShowClose, 2, 1, 1, 2);
  options->addWidget(CBDraw3D, 3, 1);
  options->addWidget(CBDark3D, 3, 2);
  options->addWidget(Button1, 4, 0);
  options->addWidget(BHighLow, 4, 1);
  options->setRowStretch(5, 1);
  options->setColumnStretch(3, 1);

  CBColorStyle = KivComboFlat(TabColors, "CBColorStyle", {"Relative to Open", "Relative to previous Close"});
  BUpColor = KivNamed(new TButtonColor(TabColors), "BUpColor");
  BUpColor->setText("&Up Close...");
  BDownColor = KivNamed(new TButtonColor(TabColors), "BDownColor");
  BDownColor->setText("&Down Close...");
  BUpGradient = KivNamed(new TButtonGradient(TabColors), "BUpGradient");
  BUpGradient->setText("&Gradient...");
  BDownGradient = KivNamed(new TButtonGradient(TabColors), "BDownGradient");
  BDownGradient->setText("G&radient...");
  for (QPushButton* b : std::initializer_list<QPushButton*>{Button1, BHighLow, BUpColor, BDownColor,
                                                            BUpGradient, BDownGradient})
    KivRoomForSample(b);
  auto* colors = new QGridLayout(TabColors);
  KivAddBuddyRow(colors, 0, 0, "LColorStyle", "&Color style:", CBColorStyle);
  colors->addWidget(BUpColor, 1, 0);
  colors->addWidget(BUpGradient, 1, 1);
  colors->addWidget(BDownColor, 2, 0);
  colors->addWidget(BDownGradient, 2, 1);
  colors->setRowStretch(3, 1);
  colors->setColumnStretch(2, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  PageControl1->setCurrentWidget(TabOptions);
  resize(360, 190);

  connect(StyleButtons, &QButtonGroup::idClicked, this, [this] { StyleClick(); });
  connect(UDWidth, &QSpinBox::valueChanged, this, [this] { WidthChange(); });
  connect(CBShowOpen, &QCheckBox::clicked, this, [this] { ShowOpenClick(); });
  connect(CBShowClose, &QCheckBox::clicked, this, [this] { ShowCloseClick(); });
  connect(CBDraw3D, &QCheckBox::clicked, this, [this] { Draw3DClick(); });
  connect(CBDark3D, &QCheckBox::clicked, this, [this] { Dark3DClick(); });
  connect(CBColorStyle, &QComboBox::activated, this, [this] { ColorStyleChange(); });
}

void TCandleEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  StyleButtons->button(FSeries->CandleStyle())->setChecked(true);
  UDWidth->setValue(FSeries->CandleWidth());
  CBShowOpen->setChecked(FSeries->ShowOpenTick());
  CBShowClose->setChecked(FSeries->ShowCloseTick());
  CBDraw3D->setChecked(FSeries->Draw3D());
  CBDark3D->setChecked(FSeries->Dark3D());
  Button1->LinkPen(FSeries->CandlePen());
  BHighLow->LinkPen(FSeries->HighLowPen());
  CBColorStyle->setCurrentIndex(FSeries->ColorStyle());
  BUpColor->LinkProperty(FSeries, QStringLiteral("UpCloseColor"));
  BDownColor->LinkProperty(FSeries, QStringLiteral("DownCloseColor"));
  BUpGradient->LinkGradient(FSeries->UpCloseGradient());
  BDownGradient->LinkGradient(FSeries->DownCloseGradient());
  RefreshControls();
}

void TCandleEditor::RefreshControls() {
  if (!FSeries) return;
  const TCandleStyle style = FSeries->CandleStyle();
  const bool bar = style == csCandleBar, line = style == csLine;
  CBShowOpen->setEnabled(bar);
  CBShowClose->setEnabled(bar);
  CBDraw3D->setEnabled(!bar && !line);
  CBDark3D->setEnabled(!bar && !line);
  UDWidth->setEnabled(!line);
  // Bars and lines are drawn in the candle's colour, not the pen's.
  Button1->HideColor = bar || line;
}

void TCandleEditor::StyleClick() {
  if (Editable()) FSeries->SetCandleStyle(TCandleStyle(StyleButtons->checkedId()));
  RefreshControls();
}

void TCandleEditor::WidthChange() {
  if (Editable() && isVisible()) FSeries->SetCandleWidth(UDWidth->value());
}

void TCandleEditor::ShowOpenClick() {
  if (Editable()) FSeries->SetShowOpenTick(CBShowOpen->isChecked());
}

void TCandleEditor::ShowCloseClick() {
  if (Editable()) FSeries->SetShowCloseTick(CBShowClose->isChecked());
}

void TCandleEditor::Draw3DClick() {
  if (Editable()) FSeries->SetDraw3D(CBDraw3D->isChecked());
}

void TCandleEditor::Dark3DClick() {
  if (Editable()) FSeries->SetDark3D(CBDark3D->isChecked());
}

void TCandleEditor::ColorStyleChange() {
  if (Editable() && CBColorStyle->currentIndex() >= 0)
    FSeries->SetColorStyle(TCandleColorStyle(CBColorStyle->currentIndex()));
}

void RegisterKivCandlEdiUnit() {
  RegisterClass(KIV_FORM_CLASS(TCandleEditor));
  RegisterEditorPage<TCandleSeries>(KIV_FORM_CLASS(TCandleEditor));
}

void UnRegisterKivCandlEdiUnit() {
  UnRegisterEditorPage<TCandleSeries>(KIV_FORM_CLASS(TCandleEditor));
  UnRegisterClass(KIV_FORM_CLASS(TCandleEditor));
}
