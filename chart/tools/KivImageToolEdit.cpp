#include "KivImageToolEdit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFiltersEditor.h"
#include "KivFormClasses.h"
#include "KivImageTool.h"
#include "KivPenDialog.h"
#include "Kivtranslate.h"
#include "MessageDialog.h"
#include "ModalDialog.h"
#include "PictureClasses.h"
#include "Streams.h"
#include "KivToolsUnits.h"

TChartImageToolEditor::TChartImageToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("ChartImageToolEditor");
  auto* body = KivNamed(new QWidget(this), "PanelImage");
  auto* grid = new QGridLayout(body);
  GroupBox1 = KivNamed(new QGroupBox(QStringLiteral("Image:"), body), "GroupBox1");
  auto* inGroup = new QVBoxLayout(GroupBox1);
  Image1 = KivNamed(new QLabel(GroupBox1), "Image1");
  Image1->setFixedSize(120, 90);
  Image1->setScaledContents(true);
  inGroup->addWidget(Image1);
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Image..."), body), "Button1");
  BSave = KivNamed(new QPushButton(QStringLiteral("&Save..."), body), "BSave");
  Button2 = KivNamed(new QPushButton(QStringLiteral("&Filters..."), body), "Button2");
  BBorder = KivNamed(new TButtonPen(body), "BBorder");
  BBorder->setText(QStringLiteral("&Border..."));
  grid->addWidget(GroupBox1, 0, 0, 4, 1);
  grid->addWidget(Button1, 0, 1);
  grid->addWidget(BSave, 1, 1);
  grid->addWidget(Button2, 2, 1);
  grid->addWidget(BBorder, 3, 1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, body);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  RefreshImage();
}

void TChartImageToolEditor::FormShow() {
  TSeriesToolEditor::FormShow();
  FImage = Edited();
  if (FImage) BBorder->LinkPen(FImage->Pen());
  RefreshImage();
}

void TChartImageToolEditor::RefreshImage() {
  const bool has = FImage && FImage->Picture()->HasGraphic();
  FButton1Tag = has ? 1 : 0;
  Button1->setText(has ? KivMsg_ClearImage : KivMsg_BrowseImage);
  BSave->setEnabled(has);
  if (has)
    Image1->setPixmap(QPixmap::fromImage(FImage->Picture()->Graphic()->Image()));
  else
    Image1->clear();
}

void TChartImageToolEditor::Button1Click() {
  if (FImage == nullptr) return;
  // Browses without a picture, clears one; the tool repaints on the picture's change.
  KivLoadClearImage(this, FImage->Picture());
  RefreshImage();
}

void TChartImageToolEditor::BSaveClick() {
  if (FImage == nullptr || !FImage->Picture()->HasGraphic()) return;
  const TGraphic* graphic = FImage->Picture()->Graphic();
  // A class registered for an extension (a chart picture) saves as its own file; any other
  // picture is kept as an image and saves as the PNG it is stored as.
  const TPictureClass* cls = PictureClassByName(QString::fromLatin1(graphic->StreamClassName()));
  const QString extension = cls ? cls->Extension : QStringLiteral("png");
  const QString filter = cls ? QStringLiteral("%1 (*.%2)").arg(cls->Description, cls->Extension)
                             : QStringLiteral("PNG (*.png)");
  QFileDialog dialog(this, QString(), QString(), filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(extension);
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString fileName = dialog.selectedFiles().constFirst();
  bool written = false;
  try {
    TFileStream file(fileName.toStdString(), fmCreate);
    graphic->WriteData(file);
    written = true;
  } catch (const std::exception&) {
  }
  if (!written)
    ui::ShowMessageBox(
        ui::mtError, KivTranslateText(QStringLiteral("Picture")).toStdString(),
        (fileName + '\n' + KivTranslateText(QStringLiteral("could not be written."))).toStdString());
}

void TChartImageToolEditor::Button2Click() {
  if (FImage == nullptr) return;
  ShowFiltersEditor(this, FImage->Picture());
  RefreshImage();
}

void RegisterKivImageToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TChartImageToolEditor));
  RegisterEditorPage<TChartImageTool>(KIV_FORM_CLASS(TChartImageToolEditor));
}

void UnRegisterKivImageToolEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
