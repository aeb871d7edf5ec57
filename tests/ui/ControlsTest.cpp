// The control layer on its own: the table of named cursors and the cursor a panel gives its
// window, modal dialogs driven with and without exec(), and the program's hint window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>
#include <set>

#include "Controls.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"

namespace {

TEST(CursorTable, EveryIdentifierNamesOneValueBothWays) {
  QStringList idents;
  GetCursorValues([&](const QString& ident) { idents << ident; });
  ASSERT_EQ(idents.size(), 22);
  EXPECT_EQ(idents.front(), "crDefault");
  EXPECT_EQ(idents.back(), "crSizeAll");
  std::set<TCursor> values;
  for (const QString& ident : idents) {
    SCOPED_TRACE(ident.toStdString());
    TCursor cursor = 12345;
    ASSERT_TRUE(IdentToCursor(ident, cursor));
    EXPECT_TRUE(values.insert(cursor).second);  // no value named twice
    EXPECT_TRUE(cursor <= 0);
    QString back;
    ASSERT_TRUE(CursorToIdent(cursor, back));
    EXPECT_EQ(back, ident);
  }
}

TEST(CursorTable, NamesValuesAndShapes) {
  struct Case {
    const char* ident;
    TCursor value;
    Qt::CursorShape shape;
  };
  const Case cases[] = {
      {"crDefault", crDefault, Qt::ArrowCursor},
      {"crNone", crNone, Qt::BlankCursor},
      {"crArrow", crArrow, Qt::ArrowCursor},
      {"crCross", crCross, Qt::CrossCursor},
      {"crIBeam", crIBeam, Qt::IBeamCursor},
      {"crSizeNESW", crSizeNESW, Qt::SizeBDiagCursor},
      {"crSizeNS", crSizeNS, Qt::SizeVerCursor},
      {"crSizeNWSE", crSizeNWSE, Qt::SizeFDiagCursor},
      {"crSizeWE", crSizeWE, Qt::SizeHorCursor},
      {"crUpArrow", crUpArrow, Qt::UpArrowCursor},
      {"crHourGlass", crHourGlass, Qt::WaitCursor},
      {"crDrag", crDrag, Qt::DragMoveCursor},
      {"crNoDrop", crNoDrop, Qt::ForbiddenCursor},
      {"crHSplit", crHSplit, Qt::SplitHCursor},
      {"crVSplit", crVSplit, Qt::SplitVCursor},
      {"crMultiDrag", crMultiDrag, Qt::DragCopyCursor},
      {"crSQLWait", crSQLWait, Qt::WaitCursor},
      {"crNo", crNo, Qt::ForbiddenCursor},
      {"crAppStart", crAppStart, Qt::BusyCursor},
      {"crHelp", crHelp, Qt::WhatsThisCursor},
      {"crHandPoint", crHandPoint, Qt::PointingHandCursor},
      {"crSizeAll", crSizeAll, Qt::SizeAllCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ident);
    TCursor cursor = 12345;
    // Identifiers are compared without regard to case.
    EXPECT_TRUE(IdentToCursor(QString(c.ident).toUpper(), cursor));
    EXPECT_EQ(cursor, c.value);
    EXPECT_EQ(CursorShape(c.value), c.shape);
  }
}

TEST(CursorTable, UnknownNamesAndValuesLeaveTheArgumentAlone) {
  TCursor cursor = 7;
  EXPECT_FALSE(IdentToCursor("crNothing", cursor));
  EXPECT_FALSE(IdentToCursor("Cross", cursor));  // the prefix belongs to the identifier
  EXPECT_EQ(cursor, 7);
  QString ident = "unchanged";
  EXPECT_FALSE(CursorToIdent(-5, ident));
  EXPECT_FALSE(CursorToIdent(2020, ident));
  EXPECT_EQ(ident, "unchanged");
  EXPECT_EQ(CursorShape(2020), Qt::ArrowCursor);
  EXPECT_EQ(CursorShape(-5), Qt::ArrowCursor);
}

TEST(CursorTable, PanelGivesItsWindowTheCursorOfTheTable) {
  QWidget host;
  TCustomPanel panel(nullptr);
  panel.SetCursor(crSizeNESW);  // kept until there is a window
  panel.SetHost(&host);
  EXPECT_EQ(host.cursor().shape(), Qt::SizeBDiagCursor);
  for (TCursor cursor : {crNone, crHSplit, crHandPoint, crDefault, TCursor(2020)}) {
    panel.SetCursor(cursor);
    EXPECT_EQ(panel.Cursor(), cursor);
    EXPECT_EQ(host.cursor().shape(), CursorShape(cursor)) << cursor;
  }
  panel.SetHost(nullptr);
}

// A window that hands its new size to the panel, as a panel's real host does.
class ResizingHost : public QWidget {
 public:
  explicit ResizingHost(QWidget* parent) : QWidget(parent) {}
  TCustomPanel* Panel = nullptr;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (Panel) Panel->SetBounds(Panel->Left(), Panel->Top(), width(), height());
  }
};

TEST(PanelBounds, TheWindowTakesPositionAndSizeAndResizeRunsOnlyForANewSize) {
  QWidget window;
  window.resize(600, 400);
  ResizingHost host(&window);
  TCustomPanel panel(nullptr);
  int resizes = 0;
  panel.OnResize = [&](TComponent*) { ++resizes; };
  panel.SetBounds(5, 6, 120, 80);  // before there is a window: the window takes them
  host.Panel = &panel;
  panel.SetHost(&host);
  window.show();
  EXPECT_EQ(host.geometry(), QRect(5, 6, 120, 80));
  resizes = 0;

  struct Step {
    const char* what;
    std::function<void()> change;
    QRect bounds;
    int resizes;
  };
  const Step steps[] = {
      {"bounds", [&] { panel.SetBounds(10, 20, 300, 150); }, QRect(10, 20, 300, 150), 1},
      {"left", [&] { panel.SetLeft(30); }, QRect(30, 20, 300, 150), 0},
      {"top", [&] { panel.SetTop(40); }, QRect(30, 40, 300, 150), 0},
      {"width", [&] { panel.SetWidth(200); }, QRect(30, 40, 200, 150), 1},
      {"height", [&] { panel.SetHeight(90); }, QRect(30, 40, 200, 90), 1},
      {"same", [&] { panel.SetBounds(30, 40, 200, 90); }, QRect(30, 40, 200, 90), 0},
  };
  for (const Step& step : steps) {
    const int before = resizes;
    step.change();
    EXPECT_EQ(host.geometry(), step.bounds) << step.what;
    EXPECT_EQ(QPoint(panel.Left(), panel.Top()), step.bounds.topLeft()) << step.what;
    EXPECT_EQ(resizes - before, step.resizes) << step.what;
  }
  panel.SetBounds(1, 2, -5, -7);  // a window has no negative size
  EXPECT_EQ(host.geometry(), QRect(1, 2, 0, 0));
  panel.SetHost(nullptr);
  panel.SetBounds(70, 80, 50, 40);  // detached: the window stays where it was
  EXPECT_EQ(host.geometry(), QRect(1, 2, 0, 0));
}

TEST(PanelBounds, APositionGivenByALayoutIsThePanelsAndAResizeDoesNotUndoIt) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(11, 13, 11, 13);
  auto* host = new ResizingHost(&window);
  layout->addWidget(host);
  TCustomPanel panel(nullptr);
  host->Panel = &panel;
  panel.SetHost(host);
  window.resize(400, 300);
  window.show();
  layout->activate();
  EXPECT_EQ(host->geometry(), QRect(11, 13, 378, 274));
  EXPECT_EQ(QRect(panel.Left(), panel.Top(), panel.Width(), panel.Height()), host->geometry());

  window.resize(500, 200);
  layout->activate();
  EXPECT_EQ(host->geometry(), QRect(11, 13, 478, 174));
  EXPECT_EQ(QRect(panel.Left(), panel.Top(), panel.Width(), panel.Height()), host->geometry());
  panel.SetHost(nullptr);
}

TEST(PanelEvents, HandlerNamesStreamAndBindToTheRegisteredHandlers) {
  int clicks = 0;
  RegisterHandler<TNotifyEvent>("Panel1Click", [&](TComponent*) { ++clicks; });
  sysutils::ScopeGuard forget([] { UnregisterHandler("Panel1Click"); });
  TCustomPanel source(nullptr);
  SetStrProp(&source, "OnClick", "Panel1Click");
  SetStrProp(&source, "OnMouseWheel", "FormWheel");  // registered nowhere
  TMemoryStream stream;
  WriteComponent(stream, &source);

  stream.SetPosition(0);
  TCustomPanel loaded(nullptr);
  ReadComponent(stream, &loaded);
  loaded.Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(loaded.OnMouseWheel.Name(), "FormWheel");
  EXPECT_TRUE(loaded.OnMouseWheel.Unbound());
  EXPECT_FALSE(loaded.MouseWheel(0, 120, TPoint{0, 0}));  // an unbound name handles nothing
}

// Sets the modal hook for a scope and puts the previous one back.
class ModalHookScope {
 public:
  explicit ModalHookScope(ui::TModalHook hook) : saved_(ui::ModalHook) { ui::ModalHook = std::move(hook); }
  ~ModalHookScope() { ui::ModalHook = saved_; }

 private:
  ui::TModalHook saved_;
};

TEST(ModalDialogs, TheHookAnswersInsteadOfANestedLoop) {
  for (const int answer : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
    QDialog dialog;
    dialog.setResult(-1);
    QDialog* seen = nullptr;
    bool shown = true;
    ModalHookScope scope([&](QDialog* d) {
      seen = d;
      shown = d->isVisible();
      return answer;
    });
    EXPECT_EQ(ui::ShowModal(&dialog), answer);
    EXPECT_EQ(seen, &dialog);
    EXPECT_FALSE(shown);  // handed over filled in, not shown
    EXPECT_EQ(dialog.result(), answer);
  }
}

TEST(ModalDialogs, WithoutAHookTheDialogRunsItsOwnLoop) {
  ModalHookScope scope(nullptr);
  for (const bool accept : {true, false}) {
    QDialog dialog;
    int seen = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() != &dialog) return;
      ++seen;
      accept ? dialog.accept() : dialog.reject();
    });
    answerer.start(10);
    const int result = ui::ShowModal(&dialog);
    answerer.stop();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(result, accept ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
  }
}

TEST(HintWindow, AHintShowsOnceThePauseHasPassedAndOnlyTheLastActivationShows) {
  auto restore = sysutils::ScopeGuard([] {
    CancelHint();
    SetHintPause(500);
  });
  struct {
    const char* what;
    int pause;
    QStringList texts;  // activated one after the other, at once
    bool cancel;        // CancelHint right after
    QString atOnce, later;
  } cases[] = {
      {"no pause", 0, {"one"}, false, "one", "one"},
      {"a pause", 60, {"one"}, false, "", "one"},
      {"a new activation within the pause", 60, {"one", "two"}, false, "", "two"},
      {"an empty text within the pause", 60, {"one", ""}, false, "", ""},
      {"cancelled within the pause", 60, {"one"}, true, "", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    CancelHint();
    SetHintPause(k.pause);
    const int before = HintActivations();
    for (const QString& text : k.texts) ActivateHint(TPoint{20, 30}, text);
    if (k.cancel) CancelHint();
    EXPECT_EQ(ActiveHintText(), k.atOnce);
    // Long enough for a hint left waiting by mistake to show, and for a hidden window to go.
    if (k.later.isEmpty())
      QTest::qWait(500);
    else
      EXPECT_TRUE(QTest::qWaitFor([] { return WaitingHintText().isEmpty(); }, 10000));
    EXPECT_EQ(ActiveHintText(), k.later);
    EXPECT_EQ(WaitingHintText(), "");
    EXPECT_EQ(HintActivations() - before, k.later.isEmpty() ? 0 : 1);
    EXPECT_EQ(QToolTip::isVisible(), !k.later.isEmpty());
    if (QToolTip::isVisible()) {
      EXPECT_EQ(QToolTip::text(), k.later);
    }
  }
}

}  // namespace
