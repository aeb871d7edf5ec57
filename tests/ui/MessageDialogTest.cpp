// The message-box layer: the replaceable function that receives every box, and the Qt box it
// installs, driven without a person (a timer answers the box once it is up).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "MessageDialog.h"

namespace {

// Sets a box function for the scope of a test and puts the previous one back.
class BoxProcScope {
 public:
  explicit BoxProcScope(ui::TMessageBoxProc proc) : previous_(ui::SetMessageBoxProc(std::move(proc))) {}
  ~BoxProcScope() { ui::SetMessageBoxProc(previous_); }

 private:
  ui::TMessageBoxProc previous_;
};

TEST(MessageBoxLayer, BoxesReachTheFunctionWholeAndItsAnswerComesBack) {
  std::vector<ui::TMessageBox> seen;
  int answer = ui::mrNo;
  BoxProcScope scope([&](const ui::TMessageBox& box) {
    seen.push_back(box);
    return answer;
  });

  EXPECT_EQ(ui::ShowMessageBox({ui::mtConfirmation, "Kivgraf", "Delete Series1 ?", ui::mbYesNo, {120, 80}}),
            ui::mrNo);
  answer = ui::mrYes;
  EXPECT_EQ(ui::ShowMessageBox({ui::mtConfirmation, "Kivgraf", "Sure?", ui::mbYesNo, {}}), ui::mrYes);
  // The short form: OK alone, placed by the system.
  answer = ui::mrOk;
  EXPECT_EQ(ui::ShowMessageBox(ui::mtError, "Text Editor", "cannot write"), ui::mrOk);

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].Type, ui::mtConfirmation);
  EXPECT_EQ(seen[0].Caption, "Kivgraf");
  EXPECT_EQ(seen[0].Text, "Delete Series1 ?");
  EXPECT_EQ(seen[0].Buttons, ui::mbYesNo);
  EXPECT_FALSE(seen[0].Pos.Centred());
  EXPECT_EQ(seen[0].Pos.Left, 120);
  EXPECT_EQ(seen[0].Pos.Top, 80);
  EXPECT_TRUE(seen[1].Pos.Centred());
  EXPECT_EQ(seen[2].Type, ui::mtError);
  EXPECT_EQ(seen[2].Caption, "Text Editor");
  EXPECT_EQ(seen[2].Text, "cannot write");
  EXPECT_EQ(seen[2].Buttons, ui::mbOK);
  EXPECT_TRUE(seen[2].Pos.Centred());
}

TEST(MessageBoxLayer, WithoutAFunctionNothingIsShownAndTheAnswerIsNone) {
  BoxProcScope scope({});
  EXPECT_EQ(ui::ShowMessageBox({ui::mtConfirmation, "c", "t", ui::mbYesNo, {}}), ui::mrNone);
  EXPECT_EQ(ui::ShowMessageBox(ui::mtWarning, "c", "t"), ui::mrNone);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageBoxLayer, SettingAFunctionAnswersTheOneBefore) {
  BoxProcScope scope([](const ui::TMessageBox&) { return int(ui::mrYes); });
  ui::TMessageBoxProc before = ui::SetMessageBoxProc([](const ui::TMessageBox&) { return int(ui::mrNo); });
  ASSERT_TRUE(before);
  EXPECT_EQ(before({}), ui::mrYes);
  EXPECT_EQ(ui::ShowMessageBox({}), ui::mrNo);
}

// What the Qt box looked like when the timer found it.
struct SeenQtBox {
  int count = 0;
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;  // QMessageBox::StandardButtons
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QPoint pos;
  QWidget* parent = nullptr;
  Qt::WindowModality modality = Qt::NonModal;
};

// How the person answers: a button, or closing the box without one.
enum class Answer { Press, CloseButton, Escape };

// Shows box through the installed Qt box; once it is up, a timer records it and answers it.
int ShowQtBoxAndAnswer(const ui::TMessageBox& box, Answer how, QMessageBox::StandardButton press,
                       SeenQtBox& seen) {
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!shown) return;
    ++seen.count;
    seen.caption = shown->windowTitle();
    seen.text = shown->text();
    seen.icon = shown->icon();
    seen.buttons = shown->standardButtons().toInt();
    seen.defaultButton = shown->standardButton(shown->defaultButton());
    seen.pos = shown->pos();
    seen.parent = shown->parentWidget();
    seen.modality = shown->windowModality();
    switch (how) {
      case Answer::Press:
        if (QAbstractButton* button = shown->button(press))
          button->click();
        else
          shown->done(QMessageBox::Cancel);  // keeps a box without the button from hanging the run
        break;
      case Answer::CloseButton:
        shown->close();
        break;
      case Answer::Escape: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(shown, &escape);
        break;
      }
    }
  });
  closer.start(10);
  const int answer = ui::ShowMessageBox(box);
  closer.stop();
  return answer;
}

TEST(MessageBoxLayer, QtBoxShowsTheButtonsAskedForAndAnswersThePressedOne) {
  BoxProcScope scope({});
  ui::InstallQtMessageBox();
  using Button = QMessageBox::StandardButton;
  struct Case {
    ui::TMsgDlgType type;
    ui::TMsgDlgButtons buttons;
    Answer how;
    Button press;
    int expected;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons shown;
    Button defaultButton;
  };
  const Case cases[] = {
      {ui::mtConfirmation, ui::mbYesNo, Answer::Press, QMessageBox::Yes, ui::mrYes, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      {ui::mtConfirmation, ui::mbYesNo, Answer::Press, QMessageBox::No, ui::mrNo, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      // Closed without a button, a question is answered No.
      {ui::mtConfirmation, ui::mbYesNo, Answer::CloseButton, QMessageBox::NoButton, ui::mrNo,
       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      {ui::mtConfirmation, ui::mbYesNo, Answer::Escape, QMessageBox::NoButton, ui::mrNo,
       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      {ui::mtWarning, ui::mbYesNo, Answer::Press, QMessageBox::Yes, ui::mrYes, QMessageBox::Warning,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      {ui::mtInformation, ui::mbOK, Answer::Press, QMessageBox::Ok, ui::mrOk, QMessageBox::Information,
       QMessageBox::Ok, QMessageBox::Ok},
      {ui::mtError, ui::mbOK, Answer::Press, QMessageBox::Ok, ui::mrOk, QMessageBox::Critical,
       QMessageBox::Ok, QMessageBox::Ok},
      // An OK box closed without its button is answered OK.
      {ui::mtError, ui::mbOK, Answer::Escape, QMessageBox::NoButton, ui::mrOk, QMessageBox::Critical,
       QMessageBox::Ok, QMessageBox::Ok},
      {ui::mtWarning, ui::mbOK, Answer::CloseButton, QMessageBox::NoButton, ui::mrOk, QMessageBox::Warning,
       QMessageBox::Ok, QMessageBox::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", buttons " << c.buttons << ", answer "
                                    << int(c.how) << ", press " << int(c.press));
    SeenQtBox seen;
    const int answer =
        ShowQtBoxAndAnswer({c.type, "Kivgraf", "Proceed?", c.buttons, {}}, c.how, c.press, seen);
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.caption, "Kivgraf");
    EXPECT_EQ(seen.text, "Proceed?");
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, c.shown.toInt());
    EXPECT_EQ(seen.defaultButton, c.defaultButton);
  }
}

TEST(MessageBoxLayer, QtBoxOpensWhereItIsPlaced) {
  BoxProcScope scope({});
  ui::InstallQtMessageBox();
  SeenQtBox seen;
  EXPECT_EQ(ShowQtBoxAndAnswer({ui::mtConfirmation, "Kivgraf", "Delete Series1 ?", ui::mbYesNo, {130, 85}},
                               Answer::Press, QMessageBox::Yes, seen),
            ui::mrYes);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.pos, QPoint(130, 85));
}

// A box opens over the active window, or as a box of its own, modal for the whole program.
TEST(MessageBoxLayer, QtBoxOpensOverTheActiveWindowOrWithoutOwner) {
  BoxProcScope scope({});
  ui::InstallQtMessageBox();
  QWidget window;
  window.show();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &window);
  for (const bool withoutOwner : {false, true}) {
    SCOPED_TRACE(withoutOwner);
    ui::TMessageBox box{ui::mtError, "", "Failed", ui::mbOK, {}};
    box.WithoutOwner = withoutOwner;
    SeenQtBox seen;
    EXPECT_EQ(ShowQtBoxAndAnswer(box, Answer::Press, QMessageBox::Ok, seen), ui::mrOk);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.parent, withoutOwner ? nullptr : &window);
    if (withoutOwner) {
      EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    }
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
  }
}

}  // namespace
