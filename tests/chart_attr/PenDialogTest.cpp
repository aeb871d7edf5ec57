// The pen dialog and the pen button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QSpinBox>

#include "AttrTestUtil.h"
#include "KivPenDialog.h"
#include "KivRecCanvas.h"

namespace {

// Sets IsWindowsNT for one test.
struct PenSystem {
  bool saved = IsWindowsNT;
  explicit PenSystem(bool nt) { IsWindowsNT = nt; }
  ~PenSystem() { IsWindowsNT = saved; }
};

void ClickStyle(TPenDialog& d, int row) {
  d.LBStyle->setCurrentRow(row);  // as a click or an arrow key does
}

TEST(PenDialog, LoadsAChartPenWithoutWritingBack) {
  PenSystem nt(true);
  ChangeCounter changes;
  TChartPen pen(changes.Callback());
  pen.SetWidth(3);
  pen.SetStyle(psDashDot);
  pen.SetVisible(false);
  pen.SetEndStyle(esFlat);
  pen.SetSmallSpace(4);
  changes.Count = 0;
  TPenDialog d;
  d.ThePen = &pen;
  d.FormShow();
  EXPECT_EQ(changes.Count, 0);
  EXPECT_EQ(d.windowTitle(), "Border Editor");
  EXPECT_FALSE(d.CBVisible->isHidden());
  EXPECT_FALSE(d.CBVisible->isChecked());
  EXPECT_EQ(d.SEWidth->value(), 3);
  EXPECT_EQ(d.LBStyle->currentRow(), int(psDashDot));
  EXPECT_EQ(d.LBStyle->count(), 6);
  EXPECT_EQ(d.LBStyle->item(5)->text(), "Small Dots");
  EXPECT_EQ(d.CBEndStyle->currentText(), "Flat");
  EXPECT_EQ(d.SESpacing->value(), 4);
  EXPECT_FALSE(d.SESpacing->isEnabled());
  EXPECT_EQ(d.BColor->GetSymbolColor(), clBlack);

  // Shown again: "Small Dots" is not added twice, and a small-dots pen selects it.
  pen.SetSmallDots(true);
  d.FormShow();
  EXPECT_EQ(d.LBStyle->count(), 6);
  EXPECT_EQ(d.LBStyle->currentRow(), 5);
  EXPECT_FALSE(d.SEWidth->isEnabled());
  EXPECT_TRUE(d.SESpacing->isEnabled());
}

TEST(PenDialog, EachControlWritesItsProperty) {
  PenSystem nt(true);
  struct Case {
    const char* name;
    std::function<void(TPenDialog&)> act;
    std::function<bool(const TChartPen&)> check;
  };
  const std::vector<Case> cases = {
      {"width", [](auto& d) { d.SEWidth->setValue(5); }, [](auto& p) { return p.Width() == 5; }},
      {"visible", [](auto& d) { d.CBVisible->click(); }, [](auto& p) { return !p.Visible(); }},
      {"spacing", [](auto& d) { d.SESpacing->setValue(7); }, [](auto& p) { return p.SmallSpace() == 7; }},
      {"end style",
       [](auto& d) {
         d.CBEndStyle->setCurrentIndex(1);
         emit d.CBEndStyle->activated(1);
       },
       [](auto& p) { return p.EndStyle() == esSquare; }},
      {"style", [](auto& d) { ClickStyle(d, int(psDot)); },
       [](auto& p) { return p.Style() == psDot && !p.SmallDots(); }},
      {"small dots", [](auto& d) { ClickStyle(d, d.SmallDotsIndex()); },
       [](auto& p) { return p.SmallDots(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeCounter changes;
    TChartPen pen(changes.Callback());
    TPenDialog d;
    d.ThePen = &pen;
    d.FormShow();
    c.act(d);
    EXPECT_TRUE(c.check(pen));
    EXPECT_GT(changes.Count, 0);
    EXPECT_TRUE(d.Modified());
  }
}

TEST(PenDialog, StyleSwitchesBetweenWidthAndSpacing) {
  PenSystem nt(true);
  TChartPen pen;
  TPenDialog d;
  d.ThePen = &pen;
  d.FormShow();
  ClickStyle(d, d.SmallDotsIndex());
  EXPECT_FALSE(d.SEWidth->isEnabled());
  EXPECT_TRUE(d.SESpacing->isEnabled());
  ClickStyle(d, int(psDash));
  EXPECT_TRUE(d.SEWidth->isEnabled());
  EXPECT_FALSE(d.SESpacing->isEnabled());
  EXPECT_FALSE(pen.SmallDots());
}

TEST(PenDialog, CancelRestoresTheBackup) {
  PenSystem nt(true);
  struct Case {
    const char* name;
    std::function<void(TPenDialog*)> act;
    const char* button;
    bool result;
    bool visible;
    int width;
    bool notifiedOnClose;
  };
  const std::vector<Case> cases = {
      {"cancel after changes",
       [](auto* d) {
         d->SEWidth->setValue(9);
         d->CBVisible->click();
       },
       "BCancel", false, true, 2, true},
      {"cancel right after opening", [](auto*) {}, "BCancel", false, true, 2, false},
      {"ok keeps the changes", [](auto* d) { d->CBVisible->click(); }, "BOK", true, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeCounter changes;
    TChartPen pen(changes.Callback());
    pen.SetWidth(2);
    changes.Count = 0;
    int beforeClose = -1;
    ModalAnswer answer([&](QDialog* d) {
      EXPECT_EQ(changes.Count, 0);  // loading writes nothing
      c.act(static_cast<TPenDialog*>(d));
      beforeClose = changes.Count;
      return ClickButton(d, c.button);
    });
    EXPECT_EQ(EditChartPen(nullptr, &pen), c.result);
    EXPECT_EQ(answer.Calls, 1);
    EXPECT_EQ(pen.Visible(), c.visible);
    EXPECT_EQ(pen.Width(), c.width);
    EXPECT_EQ(changes.Count > beforeClose, c.notifiedOnClose);
  }
}

TEST(PenDialog, PlainPenHasNoVisibleBoxAndIsRestored) {
  TPen pen;
  pen.SetColor(clRed);
  pen.SetWidth(4);
  ModalAnswer answer([](QDialog* d) {
    auto* pd = static_cast<TPenDialog*>(d);
    EXPECT_TRUE(pd->CBVisible->isHidden());
    EXPECT_TRUE(pd->BColor->isHidden());  // hideColor
    pd->SEWidth->setValue(1);
    ClickStyle(*pd, int(psDash));
    return ClickButton(d, "BCancel");
  });
  EXPECT_FALSE(EditChartPen(nullptr, &pen, true));
  EXPECT_EQ(pen.Width(), 4);
  EXPECT_EQ(pen.Style(), psSolid);
  EXPECT_EQ(pen.Color(), clRed);
}

TEST(PenDialog, WithoutNtPensTheStyleNeedsWidthOne) {
  PenSystem nt(false);
  TChartPen pen;
  pen.SetWidth(3);
  TPenDialog d;
  d.ThePen = &pen;
  d.FormShow();
  EXPECT_EQ(d.SmallDotsIndex(), -1);
  EXPECT_EQ(d.LBStyle->count(), 5);
  EXPECT_FALSE(d.LBStyle->isEnabled());
  EXPECT_TRUE(d.CBEndStyle->isHidden());
  // The width only writes the pen: the list follows it when the dialog is shown again.
  d.SEWidth->setValue(1);
  EXPECT_EQ(pen.Width(), 1);
  EXPECT_TRUE(d.Modified());
  EXPECT_FALSE(d.LBStyle->isEnabled());
  d.FormShow();
  EXPECT_TRUE(d.LBStyle->isEnabled());
  d.SEWidth->setValue(2);
  EXPECT_TRUE(d.LBStyle->isEnabled());
  d.FormShow();
  EXPECT_FALSE(d.LBStyle->isEnabled());
}

TEST(PenDialog, SampleColourStaysVisibleOnItsBackground) {
  struct Case {
    TColor pen, back, drawn;
  };
  const Case cases[] = {
      {clRed, clWhite, clRed},
      {clWhite, clWhite, clBlack},
      {clNavy, clNavy, clWhite},
      {clBlack, clNavy, clBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(KivPenSampleColor(c.pen, c.back), c.drawn) << std::hex << c.pen;
}

TEST(PenButton, WidePenIsDrawnSixWideWithoutNotifying) {
  for (bool withNotification : {true, false}) {
    SCOPED_TRACE(withNotification);
    ChangeCounter changes;
    TChartPen pen(withNotification ? changes.Callback() : TNotifyCallback{});
    pen.SetWidth(10);
    pen.SetColor(clRed);
    changes.Count = 0;
    TButtonPen button;
    button.resize(80, 24);
    button.LinkPen(&pen);
    TKivRecordingCanvas canvas;
    button.DrawSymbol(&canvas);
    EXPECT_EQ(canvas.Pen()->Width(), 6);
    EXPECT_EQ(canvas.Pen()->Color(), clRed);
    EXPECT_TRUE(canvas.Log.contains("MoveTo(63,12)"));
    EXPECT_TRUE(canvas.Log.contains("LineTo(74,12)"));
    EXPECT_EQ(pen.Width(), 10);
    EXPECT_EQ(changes.Count, 0);
    EXPECT_EQ(bool(pen.OnChange), withNotification);
  }
  TChartPen thin;
  thin.SetWidth(3);
  TButtonPen button;
  button.LinkPen(&thin);
  TKivRecordingCanvas canvas;
  button.DrawSymbol(&canvas);
  EXPECT_EQ(canvas.Pen()->Width(), 3);
}

TEST(PenButton, ClickOpensThePenDialog) {
  TChartPen pen;
  TButtonPen button;
  button.LinkPen(&pen);
  EXPECT_EQ(button.GetPen(), &pen);
  int clicks = 0;
  button.OnClick = [&](TKivButton*) { ++clicks; };
  ModalAnswer answer([&](QDialog* d) {
    EXPECT_EQ(button.Dialog(), d);
    static_cast<TPenDialog*>(d)->SEWidth->setValue(4);
    return ClickButton(d, "BOK");
  });
  button.click();
  EXPECT_EQ(answer.Calls, 1);
  EXPECT_EQ(pen.Width(), 4);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button.Dialog(), nullptr);
}

}  // namespace
