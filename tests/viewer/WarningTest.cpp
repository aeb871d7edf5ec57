#include <gtest/gtest.h>

#include "WarningRecorder.h"

#include <string>
#include <vector>

#include "MessageDialog.h"
#include "Warning.h"

namespace {

// Records the boxes instead of showing them, and switches warnings back on after.
class WarningTest : public ::testing::Test {
 protected:
  void TearDown() override { SetWarningsEnabled(true); }
  testline::WarningRecorder warnings_;
};

TEST_F(WarningTest, FormatsTheWholeTextEchoesItAndShowsAWarningBox) {
  ::testing::internal::CaptureStderr();
  ShowWarning("Ком-порт №%u отсутствует!", 123u);
  std::string echoed = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(echoed, "Ком-порт №123 отсутствует!\n");
  ASSERT_EQ(warnings_.Boxes.size(), 1u);
  EXPECT_EQ(warnings_.Boxes[0].Type, ui::mtWarning);
  EXPECT_EQ(warnings_.Boxes[0].Caption, "Предупреждение!");
  EXPECT_EQ(warnings_.Boxes[0].Text, "Ком-порт №123 отсутствует!");
  // A warning only informs: OK alone, where the system puts it.
  EXPECT_EQ(warnings_.Boxes[0].Buttons, ui::mbOK);
  EXPECT_TRUE(warnings_.Boxes[0].Pos.Centred());
}

TEST_F(WarningTest, LongTextsAreNotCut) {
  std::string longText(5000, 'x');
  ::testing::internal::CaptureStderr();
  ShowWarning("%s!", longText.c_str());
  std::string echoed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed, longText + "!\n");
  ASSERT_EQ(warnings_.Boxes.size(), 1u);
  EXPECT_EQ(warnings_.Boxes[0].Text, longText + "!");
}

TEST_F(WarningTest, SilentWhenSwitchedOffOrWithoutFormat) {
  ::testing::internal::CaptureStderr();
  ShowWarning(nullptr);
  SetWarningsEnabled(false);
  ShowWarning("Ошибка %d", 1);
  std::string echoed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed, "");
  EXPECT_TRUE(warnings_.Boxes.empty());

  // Switched on again, warnings come back.
  SetWarningsEnabled(true);
  ::testing::internal::CaptureStderr();
  ShowWarning("Ошибка %d", 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Ошибка 2\n");
  EXPECT_EQ(warnings_.Boxes.size(), 1u);
}

TEST_F(WarningTest, WithoutABoxFunctionOnlyTheEchoRemains) {
  ui::SetMessageBoxProc({});
  ::testing::internal::CaptureStderr();
  ShowWarning("Нет окна");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Нет окна\n");
  EXPECT_EQ(ui::ShowMessageBox(ui::mtWarning, "a", "b"), ui::mrNone);
  EXPECT_TRUE(warnings_.Boxes.empty());
}

}  // namespace
