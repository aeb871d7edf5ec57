// The editor pages of the video tools: filled from the tool, writing back what the user
// changes, running a recording or playback with progress, and choosing where frames show.
#include <gtest/gtest.h>

#include <QApplication>

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QTemporaryDir>
#include <memory>

#include "ComboBox.h"
#include "ToolsChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "KivVideo.h"
#include "KivVideoEdit.h"
#include "KivVideoPlayer.h"
#include "KivVideoPlayerEdit.h"
#include "ModalAnswer.h"
#include "QtTestEnv.h"
#include "EditorPage.h"
#include "VideoFile.h"

TEST(VideoToolPage, FillsWritesBackAndRecordsWithProgress) {
  QTemporaryDir dir;
  TToolsChart c(100, 200, 150);
  auto* tool = c.Chart->Tools()->Add<TVideoTool>();
  tool->SetFrameDuration(200);
  tool->SetCompressionQuality(6000);
  int userFrames = 0;
  tool->OnNewFrame = [&](TComponent*) { ++userFrames; };
  auto page = OpenEditorPage<TVideoToolEditor>(tool);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->SBMsec->value(), 200);
  EXPECT_EQ(page->findChild<QLabel*>("Label2")->text(), "200");
  EXPECT_EQ(page->CBQuality->currentIndex(), 3);
  EXPECT_EQ(page->CBCompress->currentText(), KivMsg_NoCompression);
  EXPECT_FALSE(page->BStart->isEnabled());  // no file yet
  EXPECT_FALSE(page->BStop->isEnabled());

  page->SBMsec->setValue(40);
  EXPECT_EQ(tool->FrameDuration(), 40);
  page->CBQuality->setCurrentIndex(0);
  page->CBQuality->activated(0);
  EXPECT_EQ(tool->CompressionQuality(), 10000);

  const QString name = dir.filePath("page.avi");
  page->EFile->setText(name);
  EXPECT_TRUE(page->BStart->isEnabled());
  page->BStart->click();
  EXPECT_TRUE(tool->IsRecording());
  EXPECT_FALSE(page->BStart->isEnabled());
  EXPECT_TRUE(page->BStop->isEnabled());
  c.Paint();
  c.Paint();
  EXPECT_EQ(page->LFrame->text(), "2");
  EXPECT_EQ(userFrames, 2);  // the page's progress calls the tool's own handler first

  // A new file text while recording enables "Start": starting again finishes the running file
  // and records into the new one.
  const QString second = dir.filePath("second.avi");
  page->EFile->setText(second);
  EXPECT_TRUE(page->BStart->isEnabled());
  page->EFile->clear();
  EXPECT_FALSE(page->BStart->isEnabled());
  page->EFile->setText(second);
  page->BStart->click();
  EXPECT_TRUE(tool->IsRecording());
  EXPECT_EQ(tool->FileName(), second);
  EXPECT_FALSE(page->BStart->isEnabled());
  {
    ui::VideoReader first;
    ASSERT_EQ(first.Open(name), ui::vidOk);
    EXPECT_EQ(first.FrameCount(), 2);
  }
  c.Paint();
  EXPECT_EQ(page->LFrame->text(), "1");
  EXPECT_EQ(userFrames, 3);

  page->BStop->click();
  EXPECT_FALSE(tool->IsRecording());
  EXPECT_TRUE(page->BStart->isEnabled());
  EXPECT_TRUE(page->BStop->isEnabled());  // "Stop" only enables "Start"
  ASSERT_TRUE(tool->OnNewFrame);
  tool->OnNewFrame(tool);  // the tool has its own handler back
  EXPECT_EQ(userFrames, 4);
  EXPECT_EQ(page->LFrame->text(), "1");
}

// The compressors are asked for when the list first drops down, not on every show, and only
// once: an item put into the list (standing for the list as it is) shows which fill ran.
TEST(VideoToolPage, CompressorListIsFilledOnItsFirstDropDownOnly) {
  TToolsChart c(100, 200, 150);
  auto* tool = c.Chart->Tools()->Add<TVideoTool>();
  auto page = OpenEditorPage<TVideoToolEditor>(tool);
  ASSERT_TRUE(page);
  QStringList compressors;
  tool->GetCompressors(compressors);
  const auto items = [&page] {
    QStringList texts;
    for (int i = 0; i < page->CBCompress->count(); ++i) texts << page->CBCompress->itemText(i);
    return texts;
  };
  const QString marker = QStringLiteral("mark");
  const auto reshow = [&page] {
    page->hide();
    page->show();
  };

  page->CBCompress->addItem(marker);
  page->CBCompress->setCurrentIndex(1);
  reshow();
  EXPECT_EQ(items(), QStringList({KivMsg_NoCompression, marker}));  // a show fills nothing
  EXPECT_EQ(page->CBCompress->currentIndex(), 0);

  page->CBCompress->setCurrentIndex(1);
  page->CBCompress->showPopup();
  EXPECT_EQ(items(), compressors);
  EXPECT_EQ(page->CBCompress->currentIndex(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass is gone again
  page->CBCompress->hidePopup();

  page->CBCompress->addItem(marker);
  page->CBCompress->showPopup();
  page->CBCompress->hidePopup();
  reshow();
  EXPECT_EQ(items(), compressors + QStringList({marker}));
}

namespace {
struct PlayerPage : ::testing::Test {
  QTemporaryDir dir;
  TToolsChart c{100, 200, 150};
  TVideoPlayerTool* tool = nullptr;
  void SetUp() override {
    auto* recorder = c.Chart->Tools()->Add<TVideoTool>();
    recorder->StartRecording(dir.filePath("p.avi"));
    for (int i = 0; i < 3; ++i) c.Paint();
    recorder->StopRecording();
    delete recorder;
    tool = c.Chart->Tools()->Add<TVideoPlayerTool>();
    tool->SetFileName(dir.filePath("p.avi"));
    tool->SetDelay(30);
    tool->SetLoop(true);
  }
};
}  // namespace

TEST_F(PlayerPage, FillsAndPlaysWithProgress) {
  int userFrames = 0;
  tool->OnFrame = [&](TComponent*) { ++userFrames; };
  auto page = OpenEditorPage<TVideoPlayerEditor>(tool);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->EName->text(), tool->FileName());
  EXPECT_TRUE(page->CBLoop->isChecked());
  EXPECT_EQ(page->UDDelay->value(), 30);
  EXPECT_TRUE(page->RBBack->isChecked());
  EXPECT_FALSE(page->CBDisplay->isEnabled());
  EXPECT_TRUE(page->BPlay->isEnabled());

  page->BPlay->click();
  EXPECT_TRUE(tool->Playing());
  EXPECT_EQ(page->BPlay->text(), KivMsg_Stop);
  tool->TimerEvent();
  tool->TimerEvent();
  EXPECT_EQ(page->LFrame->text(), "1 / 2");
  EXPECT_EQ(userFrames, 2);
  page->BPlay->click();
  EXPECT_FALSE(tool->Playing());
  EXPECT_EQ(page->BPlay->text(), KivMsg_Play);
  EXPECT_EQ(page->LFrame->text(), "");
  ASSERT_TRUE(tool->OnFrame);
  tool->OnFrame(tool);
  EXPECT_EQ(userFrames, 3);

  page->EName->setText("");
  EXPECT_FALSE(page->BPlay->isEnabled());
  EXPECT_EQ(tool->FileName(), "");
}

TEST_F(PlayerPage, ChoosingATargetAndShowingItAgain) {
  auto page = OpenEditorPage<TVideoPlayerEditor>(tool);
  ASSERT_TRUE(page);
  page->RBOther->click();
  EXPECT_TRUE(page->CBDisplay->isEnabled());
  EXPECT_EQ(page->CBDisplay->currentIndex(), -1);

  page->CBDisplay->setCurrentIndex(3);
  page->CBDisplay->activated(3);
  ASSERT_EQ(page->CBItem->count(), 4);
  EXPECT_EQ(page->CBItem->itemText(1), KivMsg_SubTitle);
  page->CBItem->setCurrentIndex(1);
  page->CBItem->activated(1);
  EXPECT_EQ(tool->Picture(), c.Chart->SubTitle()->PictureIfAny());

  page->CBDisplay->setCurrentIndex(2);
  page->CBDisplay->activated(2);
  EXPECT_EQ(tool->Picture(), c.Chart->Legend()->PictureIfAny());
  EXPECT_FALSE(page->CBItem->isEnabled());

  // A wall shows again as "Other", walls, with its item.
  tool->SetPicture(c.Chart->LeftWall()->GetPicture());
  auto again = OpenEditorPage<TVideoPlayerEditor>(tool);
  EXPECT_TRUE(again->RBOther->isChecked());
  EXPECT_EQ(again->CBDisplay->currentIndex(), 4);
  EXPECT_EQ(again->CBItem->currentText(), "Left");
  EXPECT_EQ(tool->Picture(), c.Chart->LeftWall()->PictureIfAny());  // showing changes nothing

  again->RBBack->click();
  EXPECT_EQ(tool->Picture(), c.Chart->GetBackImage());
  EXPECT_FALSE(c.Chart->BackImageInside());
  EXPECT_FALSE(again->CBDisplay->isEnabled());
  // The back image is a target like any other: choosing the next one empties it.
  TBitmap frame;
  frame.SetSize(4, 4);
  c.Chart->GetBackImage()->SetGraphic(&frame);
  again->RBOther->click();
  again->CBDisplay->setCurrentIndex(2);
  again->CBDisplay->activated(2);
  EXPECT_EQ(tool->Picture(), c.Chart->Legend()->PictureIfAny());
  EXPECT_FALSE(c.Chart->GetBackImage()->HasGraphic());
}

// The file dialog's entries read as the texts name them, without their patterns, and the
// patterns still choose the files.
TEST_F(PlayerPage, FileDialogEntriesShowTheirNamesOnly) {
  auto page = OpenEditorPage<TVideoPlayerEditor>(tool);
  ASSERT_TRUE(page);
  QStringList shown, filters;
  ModalAnswer answer([&](QDialog* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    if (!dialog) return int(QDialog::Rejected);
    if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
      for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    filters = dialog->nameFilters();
    dialog->selectFile(dir.filePath("p.avi"));
    return int(QDialog::Accepted);
  });
  page->EName->setText("");
  page->SpeedButton1->click();
  EXPECT_EQ(answer.Calls, 1);
  EXPECT_EQ(shown, (QStringList{KivMsg_AVIFile, KivMsg_MPEGFile}));
  EXPECT_EQ(shown, (QStringList{"AVI file", "MPEG file"}));
  ASSERT_EQ(filters.size(), 2);
  EXPECT_TRUE(filters[0].contains("*.avi")) << filters[0].toStdString();
  EXPECT_TRUE(filters[1].contains("*.mpg")) << filters[1].toStdString();
  EXPECT_EQ(QFileInfo(page->EName->text()).fileName(), "p.avi");
}
