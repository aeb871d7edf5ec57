// The control layer on its own: the table of named cursors and the cursor a panel gives its
// window, and modal dialogs driven with and without exec().
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <set>

#include "Controls.h"
#include "ModalDialog.h"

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

}  // namespace
