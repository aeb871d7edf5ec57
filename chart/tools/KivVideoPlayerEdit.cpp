#include "KivVideoPlayerEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "KivEditorForms.h"
#include "KivExportFormat.h"
#include "KivFiltersEditor.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivImageTool.h"
#include "KivProCo.h"
#include "KivTools.h"
#include "KivVideoPlayer.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

namespace {
enum { dkAnnotations, dkImages, dkLegend, dkTitles, dkWalls };

void AddPicture(QComboBox* combo, const QString& text, TPicture* picture) {
  combo->addItem(text, QVariant::fromValue(static_cast<void*>(picture)));
}
}  // namespace

TVideoPlayerEditor::TVideoPlayerEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("VideoPlayerEditor");
  auto* form = new QFormLayout(this);
  EName = KivNamed(new QLineEdit(this), "EName");
  SpeedButton1 = KivNamed(new QToolButton(this), "SpeedButton1");
  SpeedButton1->setText(QStringLiteral("..."));
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(EName, 1);
  fileRow->addWidget(SpeedButton1);
  form->addRow(KivBuddyLabel(this, "Label1", "&File name:", EName), fileRow);

  BPlay = KivNamed(new QPushButton(KivMsg_Play, this), "BPlay");
  Button1 = KivNamed(new QPushButton(QStringLiteral("F&ilters..."), this), "Button1");
  CBLoop = KivCheckBox(this, "CBLoop", "&Loop");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BPlay);
  buttons->addWidget(Button1);
  buttons->addWidget(CBLoop);
  form->addRow(buttons);

  UDDelay = KivSpinEdit(this, "EDelay", "UDDelay", 0, 32767);
  form->addRow(KivBuddyLabel(this, "Label2", "&Delay:", UDDelay), UDDelay);
  LFrame = KivNamed(new QLabel(QStringLiteral("Frame: 0"), this), "LFrame");
  form->addRow(LFrame);

  auto* display = KivNamed(new QGroupBox(QStringLiteral("Display:"), this), "GroupBox1");
  auto* grid = new QFormLayout(display);
  RBBack = KivNamed(new QRadioButton(QStringLiteral("&Background"), display), "RBBack");
  RBOther = KivNamed(new QRadioButton(QStringLiteral("&Other:"), display), "RBOther");
  CBDisplay = KivNamed(new QComboBox(display), "CBDisplay");
  CBDisplay->addItems({"Annotation tools", "Image tools", "Legend", "Titles", "Walls"});
  CBItem = KivNamed(new QComboBox(display), "CBItem");
  grid->addRow(RBBack);
  auto* otherRow = new QHBoxLayout;
  otherRow->addWidget(RBOther);
  otherRow->addWidget(CBDisplay, 1);
  otherRow->addWidget(CBItem, 1);
  grid->addRow(otherRow);
  form->addRow(display);
  CBDisplay->setEnabled(false);
  CBItem->setEnabled(false);

  auto editing = [this] { return FTool != nullptr && !FLoading; };
  connect(EName, &QLineEdit::textChanged, this, [=, this](const QString& text) {
    if (editing()) FTool->SetFileName(text);
    BPlay->setEnabled(!text.isEmpty());
  });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { BrowseClick(); });
  connect(BPlay, &QPushButton::clicked, this, [this] { PlayClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FTool && ShowFiltersEditor(this, FTool->FrameBitmap(), FTool->Filters())) FTool->Repaint();
  });
  connect(CBLoop, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->SetLoop(v);
  });
  connect(UDDelay, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing() && isVisible()) FTool->SetDelay(v);
  });
  connect(RBBack, &QRadioButton::clicked, this, [=, this] {
    if (editing()) BackClick();
  });
  connect(RBOther, &QRadioButton::clicked, this, [=, this] {
    if (editing()) OtherClick();
  });
  connect(CBDisplay, &QComboBox::activated, this, [=, this](int i) {
    if (editing()) DisplayChange(i);
  });
  connect(CBItem, &QComboBox::activated, this, [=, this](int i) {
    if (editing()) ItemChange(i);
  });
}

TVideoPlayerEditor::~TVideoPlayerEditor() {
  RestoreFrame();
}

void TVideoPlayerEditor::closeEvent(QCloseEvent* event) {
  RestoreFrame();
  QDialog::closeEvent(event);
}

void TVideoPlayerEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TVideoPlayerEditor::FormShow() {
  FTool = Edited();
  if (!FTool) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  BPlay->setEnabled(!FTool->FileName().isEmpty());
  if (FTool->Playing()) PlaySetup();
  ShowTarget();
  LFrame->clear();
  CBLoop->setChecked(FTool->Loop());
  UDDelay->setValue(FTool->Delay());
  EName->setText(FTool->FileName());
}

bool TVideoPlayerEditor::SelectItem(TPicture* picture) {
  const int i = CBItem->findData(QVariant::fromValue(static_cast<void*>(picture)));
  if (i < 0) return false;
  CBItem->setCurrentIndex(i);
  return true;
}

void TVideoPlayerEditor::ShowTarget() {
  auto* chart = (FTool->ParentChart() ? FTool->ParentChart()->AsChart() : nullptr);
  TPicture* target = FTool->Picture();
  auto show = [this](int kind) {
    RBOther->setChecked(true);
    CBDisplay->setCurrentIndex(kind);
    DisplayChange(kind);
  };
  if (!chart) {
    RBBack->setChecked(true);
  } else if (!target || target == chart->BackImageIfAny()) {
    if (chart->BackImageInside()) {
      show(dkWalls);
      CBItem->setCurrentIndex(0);
    } else {
      RBBack->setChecked(true);
    }
  } else if (target == chart->Legend()->PictureIfAny()) {
    show(dkLegend);
  } else {
    bool found = false;
    const std::pair<int, std::vector<TPicture*>> groups[] = {
        {dkWalls,
         {chart->BackWall()->PictureIfAny(), chart->BottomWall()->PictureIfAny(), chart->LeftWall()->PictureIfAny(),
          chart->RightWall()->PictureIfAny()}},
        {dkTitles,
         {chart->Title()->PictureIfAny(), chart->SubTitle()->PictureIfAny(), chart->Foot()->PictureIfAny(),
          chart->SubFoot()->PictureIfAny()}},
    };
    for (const auto& [kind, pictures] : groups)
      if (!found && std::find(pictures.begin(), pictures.end(), target) != pictures.end()) {
        show(kind);
        found = SelectItem(target);
      }
    for (int i = 0; !found && i < chart->Tools()->Count(); ++i) {
      TKivCustomTool* tool = chart->Tools()->Get(i);
      if (auto* a = dynamic_cast<TAnnotationTool*>(tool); a && a->Shape()->PictureIfAny() == target) {
        show(dkAnnotations);
        found = SelectItem(target);
      } else if (auto* m = dynamic_cast<TChartImageTool*>(tool); m && m->Picture() == target) {
        show(dkImages);
        found = SelectItem(target);
      }
    }
    if (!found) RBOther->setChecked(true);
  }
  CBDisplay->setEnabled(RBOther->isChecked());
  if (RBBack->isChecked()) CBItem->setEnabled(false);
}

void TVideoPlayerEditor::BackClick() {
  auto* chart = FTool->ParentChart() ? FTool->ParentChart()->AsChart() : nullptr;
  FTool->SetPicture(chart ? chart->GetBackImage() : nullptr);
  if (chart) chart->SetBackImageInside(false);
  CBDisplay->setEnabled(false);
  CBItem->setEnabled(false);
}

void TVideoPlayerEditor::OtherClick() {
  CBDisplay->setEnabled(true);
  CBDisplay->setCurrentIndex(-1);
  CBItem->clear();
}

void TVideoPlayerEditor::DisplayChange(int index) {
  if (!FLoading) FTool->SetPicture(nullptr);
  CBItem->clear();
  CBItem->setEnabled(true);
  auto* chart = (FTool->ParentChart() ? FTool->ParentChart()->AsChart() : nullptr);
  if (!chart) return;
  switch (index) {
    case dkAnnotations:
    case dkImages:
      for (int i = 0; i < chart->Tools()->Count(); ++i) {
        TKivCustomTool* tool = chart->Tools()->Get(i);
        const QString name = QString::fromStdString(tool->Name());
        if (auto* a = dynamic_cast<TAnnotationTool*>(tool); a && index == dkAnnotations)
          AddPicture(CBItem, name, a->Shape()->GetPicture());
        else if (auto* m = dynamic_cast<TChartImageTool*>(tool); m && index == dkImages)
          AddPicture(CBItem, name, m->Picture());
      }
      break;
    case dkLegend:
      CBItem->setEnabled(false);
      if (!FLoading) FTool->SetPicture(chart->Legend()->GetPicture());
      break;
    case dkTitles:
      AddPicture(CBItem, KivMsg_Title, chart->Title()->GetPicture());
      AddPicture(CBItem, KivMsg_SubTitle, chart->SubTitle()->GetPicture());
      AddPicture(CBItem, KivMsg_Foot, chart->Foot()->GetPicture());
      AddPicture(CBItem, KivMsg_SubFoot, chart->SubFoot()->GetPicture());
      break;
    case dkWalls:
      AddPicture(CBItem, QStringLiteral("Back"), chart->BackWall()->GetPicture());
      AddPicture(CBItem, QStringLiteral("Bottom"), chart->BottomWall()->GetPicture());
      AddPicture(CBItem, QStringLiteral("Left"), chart->LeftWall()->GetPicture());
      AddPicture(CBItem, QStringLiteral("Right"), chart->RightWall()->GetPicture());
      break;
    default:
      break;
  }
  CBItem->setCurrentIndex(-1);
}

void TVideoPlayerEditor::ItemChange(int index) {
  if (index < 0) return;
  FTool->SetPicture(static_cast<TPicture*>(CBItem->itemData(index).value<void*>()));
}

void TVideoPlayerEditor::PlaySetup() {
  if (!FProgress) {
    FOldFrame = FTool->OnFrame;
    FProgress = true;
    FTool->OnFrame = [this](TComponent* sender) {
      if (FOldFrame) FOldFrame(sender);
      LFrame->setText(QString::number(FTool->CurrentFrame()) + QStringLiteral(" / ") + QString::number(FFrameCount));
    };
  }
  FFrameCount = FTool->GetEnd() - FTool->GetStart();
  BPlay->setText(KivMsg_Stop);
  BPlay->setProperty("Tag", 1);
}

void TVideoPlayerEditor::RestoreFrame() {
  if (!FProgress) return;
  FProgress = false;
  if (FTool) FTool->OnFrame = FOldFrame;
}

void TVideoPlayerEditor::PlayClick() {
  if (!FTool) return;
  if (BPlay->property("Tag").toInt() == 1) {
    FTool->Stop();
    RestoreFrame();
    BPlay->setText(KivMsg_Play);
    BPlay->setProperty("Tag", 0);
    LFrame->clear();
    return;
  }
  FTool->Play();
  PlaySetup();
}

void TVideoPlayerEditor::BrowseClick() {
  QFileDialog dialog(this, QString(), EName->text());
  dialog.setObjectName("OpenDialog1");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The entries read as the texts name them; their patterns filter without being shown.
  dialog.setNameFilters(KivFilterToNameFilters(KivMsg_AVIFile + QStringLiteral("|*.avi|") + KivMsg_MPEGFile +
                                               QStringLiteral("|*.mpg")));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("AVI");
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  EName->setText(dialog.selectedFiles().constFirst());
}

void RegisterKivVideoPlayerEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TVideoPlayerEditor));
  RegisterEditorPage<TVideoPlayerTool>(KIV_FORM_CLASS(TVideoPlayerEditor));
}

void UnRegisterKivVideoPlayerEditUnit() {
  UnRegisterEditorPage<TVideoPlayerTool>(KIV_FORM_CLASS(TVideoPlayerEditor));
  UnRegisterClass(KIV_FORM_CLASS(TVideoPlayerEditor));
}
