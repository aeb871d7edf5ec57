// The gradient editor and the gradient button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include "AttrTestUtil.h"
#include "KivGradientEditor.h"
#include "KivPanelHost.h"
#include "KivRecCanvas.h"
#include "Kivrussian.h"
#include "ScopeGuard.h"

namespace {

void Activate(TComboFlat* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

QListWidgetItem* Preset(TKivGradientEditor& e, const QString& name) {
  const auto items = e.LBGallery->findItems(name, Qt::MatchExactly);
  return items.isEmpty() ? nullptr : items.first();
}

TEST(GradientEditor, LoadsTheGradientWithoutWritingBack) {
  ChangeCounter changes;
  TKivGradient g(changes.Callback());
  g.SetVisible(true);
  g.SetBalance(30);
  g.SetDirection(gdRadial);
  g.SetRadialX(50);
  g.SetRadialY(-20);
  g.SetAngle(45);
  g.GetSub()->SetTransparency(70);
  changes.Count = 0;

  TKivGradientEditor editor(nullptr, &g);
  editor.FormShow();
  EXPECT_EQ(changes.Count, 0);
  EXPECT_FALSE(editor.Modified());
  EXPECT_TRUE(editor.CBVisible->isChecked());
  EXPECT_EQ(editor.SBBalance->value(), 30);
  EXPECT_EQ(editor.LBalance->text(), "30 %");
  EXPECT_EQ(editor.CBDirection->currentIndex(), int(gdRadial));
  EXPECT_EQ(editor.CBDirection->currentText(), "Radial");
  EXPECT_TRUE(editor.CBMid->isChecked());  // no middle colour
  EXPECT_EQ(editor.TBRadialX->value(), 50);
  EXPECT_EQ(editor.LRadialY->text(), "-20");
  EXPECT_EQ(editor.EAngle->value(), 45);
  EXPECT_EQ(editor.ETransp->value(), 70);
  // Radial: offsets on, middle colour off.
  EXPECT_TRUE(editor.TBRadialX->isEnabled());
  EXPECT_FALSE(editor.BMid->isEnabled());
  EXPECT_FALSE(editor.CBMid->isEnabled());
  // The colour buttons show the gradient's colours.
  EXPECT_EQ(editor.BStart->GetSymbolColor(), clWhite);
  EXPECT_EQ(editor.BEnd->GetSymbolColor(), clYellow);
  // The embedded page has no OK and Cancel.
  EXPECT_TRUE(editor.PanelButtons->isHidden());
  EXPECT_EQ(editor.LBGallery->count(), 17);
  EXPECT_EQ(editor.LBGallery->item(0)->text(), "Ace");  // sorted
}

TEST(GradientEditor, EachControlWritesItsProperty) {
  struct Case {
    const char* name;
    std::function<void(TKivGradientEditor&)> act;
    std::function<bool(const TKivGradient&)> check;
  };
  const std::vector<Case> cases = {
      {"balance", [](auto& e) { e.SBBalance->setValue(70); }, [](auto& g) { return g.Balance() == 70; }},
      {"visible", [](auto& e) { e.CBVisible->click(); }, [](auto& g) { return !g.Visible(); }},
      {"direction", [](auto& e) { Activate(e.CBDirection, int(gdDiagonalDown)); },
       [](auto& g) { return g.Direction() == gdDiagonalDown; }},
      {"radial x", [](auto& e) { e.TBRadialX->setValue(-120); }, [](auto& g) { return g.RadialX() == -120; }},
      {"radial y", [](auto& e) { e.TBRadialY->setValue(300); }, [](auto& g) { return g.RadialY() == 300; }},
      {"angle", [](auto& e) { e.EAngle->setValue(90); }, [](auto& g) { return g.Angle() == 90; }},
      {"swap", [](auto& e) { e.BSwap->click(); },
       [](auto& g) { return g.StartColor() == clYellow && g.EndColor() == clWhite; }},
      {"no middle off gives white", [](auto& e) { e.CBMid->click(); },
       [](auto& g) { return g.GetMidColor() == clWhite; }},
      {"transparency", [](auto& e) { e.ETransp->setValue(20); },
       [](auto& g) { return g.SubIfAny() && g.SubIfAny()->Transparency() == 20; }},
      {"sub visible", [](auto& e) { e.CBSubVisible->click(); },
       [](auto& g) { return g.SubIfAny() && g.SubIfAny()->Visible(); }},
      {"preset",
       [](auto& e) {
         QListWidgetItem* item = Preset(e, "Hot");
         e.LBGallery->setCurrentItem(item);
         emit e.LBGallery->itemClicked(item);
       },
       [](auto& g) {
         return g.StartColor() == 0x0000FF && g.GetMidColor() == clNone && g.EndColor() == 0x00FFFF &&
                g.Direction() == gdTopBottom && g.Balance() == 50;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeCounter changes;
    TKivGradient g(changes.Callback());
    g.SetVisible(true);
    g.SetBalance(40);
    g.SetDirection(gdLeftRight);
    changes.Count = 0;
    TKivGradientEditor editor(nullptr, &g);
    editor.FormShow();
    c.act(editor);
    EXPECT_TRUE(c.check(g));
    EXPECT_GT(changes.Count, 0);  // live: the owner repaints at once
    EXPECT_TRUE(editor.Modified());
  }
}

TEST(GradientEditor, PresetReloadsTheControlsAndFollowsMiddleColour) {
  TKivGradient g;
  g.SetVisible(true);
  TKivGradientEditor editor(nullptr, &g);
  editor.FormShow();
  QListWidgetItem* item = Preset(editor, "Farm");
  ASSERT_NE(item, nullptr);
  editor.LBGallery->setCurrentItem(item);
  editor.PresetClick();
  EXPECT_EQ(g.GetMidColor(), clWhite);
  EXPECT_EQ(g.Balance(), 4);
  EXPECT_EQ(editor.SBBalance->value(), 4);
  EXPECT_EQ(editor.CBDirection->currentIndex(), int(gdBottomTop));
  EXPECT_FALSE(editor.CBMid->isChecked());
}

// Preset names are translated like any list's items; a translated item still picks its own
// preset, wherever the sorted list moved it.
TEST(GradientEditor, TranslatedPresetsKeepTheirColours) {
  KivSetRussian();
  sysutils::ScopeGuard english([] { KivSetEnglish(); });
  const std::function<TKivGradientEditor*(QWidget*, TKivGradient*)> opens[] = {
      [](QWidget*, TKivGradient* g) {
        auto* e = new TKivGradientEditor(nullptr, g);
        e->FormShow();
        return e;
      },
      [](QWidget* sheet, TKivGradient* g) { return InsertKivGradientEditor(sheet, g); },
  };
  for (const auto& open : opens) {
    SCOPED_TRACE(&open - opens);
    QWidget sheet;
    TKivGradient g;
    g.SetVisible(true);
    std::unique_ptr<TKivGradientEditor> editor(open(&sheet, &g));
    EXPECT_EQ(Preset(*editor, "Space"), nullptr);
    QListWidgetItem* item = Preset(*editor, QString::fromUtf8("Интервал"));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(Preset(*editor, "Caribe Sun"), nullptr);  // no line in the table: as it is
    editor->LBGallery->setCurrentItem(item);
    editor->PresetClick();
    EXPECT_EQ(g.StartColor(), TColor(0xA50320));
    EXPECT_EQ(g.GetMidColor(), TColor(0x800040));
    EXPECT_EQ(g.EndColor(), TColor(0xFFFFFF));
    EXPECT_EQ(g.Direction(), gdFromTopLeft);
    editor->LBGallery->setCurrentItem(Preset(*editor, "Ace"));
    editor->PresetClick();
    EXPECT_EQ(g.Balance(), 74);
  }
}

TEST(GradientEditor, DirectionDecidesWhatIsEnabled) {
  TKivGradient g;
  g.SetVisible(true);
  g.UseMiddleColor();
  TKivGradientEditor editor(nullptr, &g);
  editor.FormShow();
  EXPECT_FALSE(editor.TBRadialX->isEnabled());
  EXPECT_TRUE(editor.BMid->isEnabled());

  Activate(editor.CBDirection, int(gdRadial));
  EXPECT_TRUE(editor.TBRadialX->isEnabled());
  EXPECT_TRUE(editor.TBRadialY->isEnabled());
  EXPECT_FALSE(editor.BMid->isEnabled());

  editor.LBGallery->setCurrentRow(2);
  Activate(editor.CBDirection, int(gdDiagonalUp));
  EXPECT_EQ(editor.LBGallery->selectedItems().size(), 0);
  EXPECT_FALSE(editor.TBRadialX->isEnabled());
  EXPECT_TRUE(editor.BMid->isEnabled());

  // An invisible gradient disables the colour controls...
  editor.CBVisible->click();
  EXPECT_FALSE(editor.BStart->isEnabled());
  EXPECT_FALSE(editor.CBDirection->isEnabled());
  // ...unless the end colour is hidden (then the colours stay editable).
  editor.SetHideEnd(true);
  EXPECT_TRUE(editor.BStart->isEnabled());
  EXPECT_TRUE(editor.BMid->isEnabled());
  EXPECT_TRUE(editor.BEnd->isHidden());
  EXPECT_TRUE(editor.BSwap->isHidden());
}

TEST(GradientEditor, ModalCancelRestoresOnlyWhatChanged) {
  struct Case {
    const char* name;
    std::function<void(TKivGradientEditor*)> act;
    const char* button;
    bool result;
    int balance;
    int notifications;  // after opening
  };
  const std::vector<Case> cases = {
      {"cancel after moving the balance", [](auto* e) { e->SBBalance->setValue(90); }, "BCancel", false, 25,
       2},
      {"cancel right after opening", [](auto*) {}, "BCancel", false, 25, 0},
      {"ok keeps the change", [](auto* e) { e->SBBalance->setValue(90); }, "BOK", true, 90, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeCounter changes;
    TKivGradient g(changes.Callback());
    g.SetBalance(25);
    g.SetVisible(true);
    changes.Count = 0;
    ModalAnswer answer([&](QDialog* d) {
      auto* e = dynamic_cast<TKivGradientEditor*>(d);
      EXPECT_NE(e, nullptr);
      EXPECT_EQ(e->windowTitle(), "Gradient Editor");
      EXPECT_FALSE(e->PanelButtons->isHidden());
      EXPECT_EQ(e->SBBalance->value(), 25);
      c.act(e);
      return ClickButton(d, c.button);
    });
    EXPECT_EQ(EditKivGradient(nullptr, &g), c.result);
    EXPECT_EQ(answer.Calls, 1);
    EXPECT_EQ(g.Balance(), c.balance);
    EXPECT_EQ(changes.Count, c.notifications);
  }
}

TEST(GradientEditor, HideFlagsOfTheModalEditor) {
  TKivGradient g;  // invisible
  ModalAnswer answer([](QDialog* d) {
    auto* e = static_cast<TKivGradientEditor*>(d);
    EXPECT_TRUE(e->CBVisible->isHidden());
    EXPECT_TRUE(e->BEnd->isHidden());
    EXPECT_TRUE(e->BSwap->isHidden());
    EXPECT_TRUE(e->BStart->isEnabled());
    return int(QDialog::Rejected);
  });
  EditKivGradient(nullptr, &g, true, true);
  EXPECT_EQ(answer.Calls, 1);
}

TEST(GradientButton, FaceShowsTheGradientInAFrame) {
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    TKivGradient g;
    g.SetVisible(visible);
    TButtonGradient button;
    button.resize(80, 24);
    button.LinkGradient(&g);
    EXPECT_EQ(button.GetGradient(), &g);
    TKivRecordingCanvas canvas;
    button.DrawSymbol(&canvas);
    const TRect r = button.SymbolRectangle();
    EXPECT_GE(canvas.Count("GradientFill("), 1);
    ASSERT_FALSE(canvas.Log.isEmpty());
    EXPECT_EQ(canvas.Log.last(),
              QString("Rectangle(%1,%2,%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom));
    EXPECT_EQ(canvas.Pen()->Color(), visible ? clBlack : TColor(0x808080));
  }
}

TEST(GradientButton, ClickEditsTheGradient) {
  TKivGradient g;
  g.SetVisible(true);
  TButtonGradient button;
  button.HideEnd = true;
  button.LinkGradient(&g);
  int clicks = 0;
  button.OnClick = [&](TKivButton*) { ++clicks; };
  TKivGradientEditor* seen = nullptr;
  {
    ModalAnswer answer([&](QDialog* d) {
      seen = dynamic_cast<TKivGradientEditor*>(d);
      EXPECT_EQ(button.Dialog(), seen);
      EXPECT_TRUE(seen->HideEnd());
      EXPECT_FALSE(seen->CBVisible->isHidden());
      seen->SBBalance->setValue(80);
      return ClickButton(d, "BOK");
    });
    button.click();
    EXPECT_EQ(answer.Calls, 1);
  }
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(button.Dialog(), nullptr);  // forgotten once destroyed
  EXPECT_EQ(g.Balance(), 80);
  EXPECT_EQ(clicks, 1);

  {  // Cancel: no click event
    ModalAnswer answer([&](QDialog* d) { return ClickButton(d, "BCancel"); });
    button.click();
  }
  EXPECT_EQ(clicks, 1);

  // Without a gradient the click only fires the event.
  button.LinkGradient(nullptr);
  ModalAnswer none([](QDialog*) { return int(QDialog::Accepted); });
  button.click();
  EXPECT_EQ(none.Calls, 0);
  EXPECT_EQ(clicks, 2);
}

}  // namespace

namespace {
TEST(GradientEditor, PreviewFollowsTheEditedColours) {
  TKivGradient g;
  g.SetVisible(true);
  g.SetDirection(gdTopBottom);
  g.SetStartColor(clRed);
  g.SetEndColor(clBlue);
  TKivGradientEditor editor(nullptr, &g);
  editor.FormShow();
  editor.PreviewHost->resize(100, 100);
  auto redAtTop = [&] {
    const QImage img = editor.PreviewHost->grab().toImage();
    const QColor top = img.pixelColor(50, 8), bottom = img.pixelColor(50, 91);
    // Pure ends of a red-blue band: one of them red, the other blue.
    EXPECT_NE(top.red() > 200, bottom.red() > 200);
    EXPECT_NE(top.blue() > 200, bottom.blue() > 200);
    return top.red() > 200;
  };
  const bool before = redAtTop();
  editor.SwapClick();
  EXPECT_NE(redAtTop(), before);
  // The visible box only writes the gradient: the preview takes the new visibility with its
  // next update. Hidden, it shows no gradient at all.
  editor.CBVisible->click();
  EXPECT_FALSE(g.Visible());
  EXPECT_TRUE(editor.Preview->GetGradient()->Visible());
  redAtTop();
  editor.SwapClick();
  EXPECT_FALSE(editor.Preview->GetGradient()->Visible());
  const QImage img = editor.PreviewHost->grab().toImage();
  EXPECT_FALSE(img.pixelColor(50, 8).red() > 200 && img.pixelColor(50, 8).blue() < 60);
  EXPECT_FALSE(img.pixelColor(50, 91).red() > 200 && img.pixelColor(50, 91).blue() < 60);
}
}  // namespace
