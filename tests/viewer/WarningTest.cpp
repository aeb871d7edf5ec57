#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageDialog.h"
#include "Warning.h"

namespace {

// Records the boxes instead of showing them, and restores warnings and the box function after.
class WarningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ui::SetMessageBoxProc([this](const ui::TMessageBox& box) {
      boxes_.push_back(box);
      return int(ui::mrOk);
    });
    SetWarningsEnabled(true);
  }
  void TearDown() override {
    ui::SetMessageBoxProc(previous_);
    SetWarningsEnabled(true);
  }
  std::vector<ui::TMessageBox> boxes_;
  ui::TMessageBoxProc previous_;
};

TEST_F(WarningTest, FormatsTheWholeTextEchoesItAndShowsAWarningBox) {
  ::testing::internal::CaptureStderr();
  ShowWarning("Ком-порт №%u отсутствует!", 123u);
  std::string echoed = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(echoed, "Ком-порт №123 отсутствует!\n");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].Type, ui::mtWarning);
  EXPECT_EQ(boxes_[0].Caption, "Предупреждение!");
  EXPECT_EQ(boxes_[0].Text, "Ком-порт №123 отсутствует!");
  // A warning only informs: OK alone, where the system puts it.
  EXPECT_EQ(boxes_[0].Buttons, ui::mbOK);
  EXPECT_TRUE(boxes_[0].Pos.Centred());
}

TEST_F(WarningTest, LongTextsAreNotCut) {
  std::string longText(5000, 'x');
  ::testing::internal::CaptureStderr();
  ShowWarning("%s!", longText.c_str());
  std::string echoed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed, longText + "!\n");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].Text, longText + "!");
}

TEST_F(WarningTest, SilentWhenSwitchedOffOrWithoutFormat) {
  ::testing::internal::CaptureStderr();
  ShowWarning(nullptr);
  SetWarningsEnabled(false);
  ShowWarning("Ошибка %d", 1);
  std::string echoed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed, "");
  EXPECT_TRUE(boxes_.empty());

  // Switched on again, warnings come back.
  SetWarningsEnabled(true);
  ::testing::internal::CaptureStderr();
  ShowWarning("Ошибка %d", 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Ошибка 2\n");
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(WarningTest, WithoutABoxFunctionOnlyTheEchoRemains) {
  ui::SetMessageBoxProc({});
  ::testing::internal::CaptureStderr();
  ShowWarning("Нет окна");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Нет окна\n");
  EXPECT_EQ(ui::ShowMessageBox(ui::mtWarning, "a", "b"), ui::mrNone);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
