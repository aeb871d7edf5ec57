#include "KivVideoEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivProCo.h"
#include "ComboBox.h"
#include "KivVideo.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

namespace {
constexpr int kQualities[] = {10000, 9000, 8000, 6000, 4000};
}  // namespace

TVideoToolEditor::TVideoToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("VideoToolEditor");
  auto* form = new QFormLayout(this);
  EFile = KivNamed(new QLineEdit(this), "EFile");
  SpeedButton1 = KivNamed(new QToolButton(this), "SpeedButton1");
  SpeedButton1->setText(QStringLiteral("..."));
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(EFile, 1);
  fileRow->addWidget(SpeedButton1);
  form->addRow(KivBuddyLabel(this, "Label1", "&File:", EFile), fileRow);

  SBMsec = KivNamed(new QScrollBar(Qt::Horizontal, this), "SBMsec");
  SBMsec->setRange(1, 1000);
  SBMsec->setValue(50);
  SBMsec->setMinimumWidth(120);
  Label2 = KivNamed(new QLabel(this), "Label2");
  auto* msecRow = new QHBoxLayout;
  msecRow->addWidget(SBMsec, 1);
  msecRow->addWidget(Label2);
  form->addRow(KivBuddyLabel(this, "Label3", "Msec per frame:", SBMsec), msecRow);

  CBCompress = KivNamed(new ui::TComboBox(this), "CBCompress");
  CBCompress->addItem(KivMsg_NoCompression);
  // Asking every compressor takes a while: only when the user opens the list, and once.
  CBCompress->OnDropDown = [this] { FillCompressors(); };
  BEdit = KivNamed(new QPushButton(QStringLiteral("..."), this), "BEdit");
  auto* compressRow = new QHBoxLayout;
  compressRow->addWidget(CBCompress, 1);
  compressRow->addWidget(BEdit);
  form->addRow(KivBuddyLabel(this, "Label4", "&Compression:", CBCompress), compressRow);

  CBQuality = KivNamed(new QComboBox(this), "CBQuality");
  CBQuality->addItems({"Highest", "Very High", "High", "Medium", "Low"});
  form->addRow(KivBuddyLabel(this, "Label5", "&Quality:", CBQuality), CBQuality);

  auto* record = KivNamed(new QGroupBox(QStringLiteral("Record"), this), "GroupBox1");
  auto* recordRow = new QHBoxLayout(record);
  BStart = KivNamed(new QPushButton(QStringLiteral("Start"), record), "BStart");
  BStop = KivNamed(new QPushButton(QStringLiteral("Stop"), record), "BStop");
  LFrame = KivNamed(new QLabel(QStringLiteral("0"), record), "LFrame");
  recordRow->addWidget(BStart);
  recordRow->addWidget(BStop);
  recordRow->addWidget(KivNamed(new QLabel(QStringLiteral("Frame:"), record), "LFrameCap"));
  recordRow->addWidget(LFrame, 1);
  form->addRow(record);

  auto editing = [this] { return FTool != nullptr && !FLoading; };
  // Starting again while recording closes the running file first.
  connect(EFile, &QLineEdit::textChanged, this, [this](const QString& text) { BStart->setEnabled(!text.isEmpty()); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { BrowseClick(); });
  connect(SBMsec, &QScrollBar::valueChanged, this, [=, this](int v) {
    if (editing()) FTool->SetFrameDuration(v);
    Label2->setText(QString::number(v));
  });
  connect(CBCompress, &QComboBox::activated, this, [=, this](int index) {
    if (editing()) FTool->SetCompression(index <= 0 ? QString() : CBCompress->itemText(index).left(4));
    BEdit->setEnabled(index > 0);
  });
  connect(BEdit, &QPushButton::clicked, this, [this] {
    if (FTool) FTool->ShowCompressorOptions(this);
  });
  connect(CBQuality, &QComboBox::activated, this, [=, this](int index) {
    if (editing() && index >= 0 && index < int(std::size(kQualities))) FTool->SetCompressionQuality(kQualities[index]);
  });
  connect(BStart, &QPushButton::clicked, this, [this] { StartClick(); });
  connect(BStop, &QPushButton::clicked, this, [this] { StopClick(); });
}

TVideoToolEditor::~TVideoToolEditor() {
  RestoreProgress();
}

void TVideoToolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TVideoToolEditor::FormShow() {
  FTool = Edited();
  if (!FTool) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  CBCompress->setCurrentIndex(0);
  BEdit->setEnabled(false);
  EFile->setText(FTool->FileName());
  SBMsec->setValue(FTool->FrameDuration());
  Label2->setText(QString::number(FTool->FrameDuration()));
  int quality = 0;
  for (int i = 0; i < int(std::size(kQualities)); ++i)
    if (kQualities[i] == FTool->CompressionQuality()) quality = i;
  CBQuality->setCurrentIndex(quality);
  BStart->setEnabled(!FTool->FileName().isEmpty() && !FTool->IsRecording());
  BStop->setEnabled(FTool->IsRecording());
  ShowFrames();
  if (FTool->IsRecording()) InstallProgress();
}

void TVideoToolEditor::FillCompressors() {
  if (FCompressorsFilled || !FTool) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const sysutils::ScopeGuard cursor([] { QApplication::restoreOverrideCursor(); });
  QStringList compressors;
  FTool->GetCompressors(compressors);
  CBCompress->clear();
  CBCompress->addItems(compressors);
  CBCompress->setCurrentIndex(0);
  FCompressorsFilled = true;
}

void TVideoToolEditor::InstallProgress() {
  if (FProgress || !FTool) return;
  FOldNewFrame = FTool->OnNewFrame;
  FProgress = true;
  FTool->OnNewFrame = [this](TComponent* sender) {
    if (FOldNewFrame) FOldNewFrame(sender);
    ShowFrames();
  };
}

void TVideoToolEditor::RestoreProgress() {
  if (!FProgress) return;
  FProgress = false;
  if (FTool) FTool->OnNewFrame = FOldNewFrame;
}

void TVideoToolEditor::ShowFrames() {
  LFrame->setText(QString::number(FTool ? FTool->Frames() : 0));
}

void TVideoToolEditor::StartClick() {
  if (!FTool) return;
  InstallProgress();
  try {
    FTool->StartRecording(EFile->text());
  } catch (...) {
    RestoreProgress();
    throw;
  }
  BStart->setEnabled(false);
  BStop->setEnabled(true);
  ShowFrames();
}

void TVideoToolEditor::StopClick() {
  if (!FTool) return;
  // A file that fails to close still ends the recording: the page follows it.
  auto after = sysutils::ScopeGuard([this] {
    RestoreProgress();
    BStart->setEnabled(!EFile->text().isEmpty());
  });
  FTool->StopRecording();
}

void TVideoToolEditor::BrowseClick() {
  QFileDialog dialog(this, KivMsg_SelectAVIFile, EFile->text(), KivMsg_AVIFile + QStringLiteral(" (*.avi)"));
  dialog.setObjectName("OpenDialog1");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting
  dialog.setDefaultSuffix("avi");
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  EFile->setText(dialog.selectedFiles().constFirst());
}

void RegisterKivVideoEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TVideoToolEditor));
  RegisterEditorPage<TVideoTool>(KIV_FORM_CLASS(TVideoToolEditor));
}

void UnRegisterKivVideoEditUnit() {
  UnRegisterEditorPage<TVideoTool>(KIV_FORM_CLASS(TVideoToolEditor));
  UnRegisterClass(KIV_FORM_CLASS(TVideoToolEditor));
}
