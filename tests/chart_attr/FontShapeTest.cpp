// The font editor and the framed-shape editor.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "AttrTestUtil.h"
#include "KivBackImageEditor.h"
#include "KivBrushDialog.h"
#include "KivFontEditor.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivShadowEditor.h"
#include "KivShapeEditor.h"
#include "Kivrussian.h"

namespace {

TEST(FontEditor, LoadsTheFontWithoutWritingBack) {
  ChangeCounter changes;
  TKivFont font(changes.Callback());
  font.SetName("DejaVu Sans");
  font.SetSize(14);
  font.SetStyle(FontStyleBit(fsItalic) | FontStyleBit(fsStrikeOut));
  font.SetInterCharSize(-5);
  changes.Count = 0;
  TKivFontEditor e;
  e.RefreshControls(&font);
  EXPECT_EQ(changes.Count, 0);
  EXPECT_EQ(e.windowTitle(), "KivFont Editor");
  EXPECT_EQ(e.CBName->currentText(), "DejaVu Sans");
  EXPECT_EQ(e.SESize->value(), 14);
  EXPECT_FALSE(e.CBBold->isChecked());
  EXPECT_TRUE(e.CBItalic->isChecked());
  EXPECT_TRUE(e.CBStrikeout->isChecked());
  EXPECT_EQ(e.SEInterChar->value(), -5);
  EXPECT_EQ(e.BOutline->GetPen(), font.GetOutLine());
  EXPECT_TRUE(e.PanelButtons->isHidden());
}

TEST(FontEditor, EachControlWritesItsProperty) {
  struct Case {
    const char* name;
    std::function<void(TKivFontEditor&)> act;
    std::function<bool(TKivFont&)> check;
  };
  const std::vector<Case> cases = {
      {"size", [](auto& e) { e.SESize->setValue(30); }, [](auto& f) { return f.Size() == 30; }},
      {"bold on", [](auto& e) { e.CBBold->click(); },
       [](auto& f) { return f.Style() == FontStyleBit(fsBold); }},
      {"underline on", [](auto& e) { e.CBUnderline->click(); },
       [](auto& f) { return f.Style() == FontStyleBit(fsUnderline); }},
      {"inter-char", [](auto& e) { e.SEInterChar->setValue(100); },
       [](auto& f) { return f.InterCharSize() == 100; }},
      {"outline gradient", [](auto& e) { e.CBOutlineGradient->click(); },
       [](auto& f) { return f.GradientIfAny() && f.GradientIfAny()->Outline(); }},
      {"name",
       [](auto& e) {
         const int i = e.CBName->findText("DejaVu Sans Mono");
         e.CBName->setCurrentIndex(i);
         emit e.CBName->activated(i);
       },
       [](auto& f) { return f.Name() == "DejaVu Sans Mono"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeCounter changes;
    TKivFont font(changes.Callback());
    font.SetName("DejaVu Sans");
    changes.Count = 0;
    TKivFontEditor e;
    e.RefreshControls(&font);
    c.act(e);
    EXPECT_TRUE(c.check(font));
  }
}

TEST(FontEditor, ModalCancelRestoresTheFontAsShown) {
  for (const char* button : {"BCancel", "BOK"}) {
    SCOPED_TRACE(button);
    const bool ok = QString(button) == "BOK";
    TKivFont font;
    font.SetSize(9);
    ModalAnswer answer([&](QDialog* d) {
      auto* e = static_cast<TKivFontEditor*>(d);
      EXPECT_FALSE(e->PanelButtons->isHidden());
      e->SESize->setValue(40);
      e->CBBold->click();
      return ClickButton(d, button);
    });
    EXPECT_EQ(EditKivFontEx(nullptr, &font), ok);
    EXPECT_EQ(font.Size(), ok ? 40 : 9);
    EXPECT_EQ(bool(font.Style() & FontStyleBit(fsBold)), ok);
  }
}

TEST(FontEditor, PagesAreBuiltOnFirstVisitAndFollowTheFont) {
  TKivFont font;
  TKivFontEditor e;
  e.RefreshControls(&font);
  EXPECT_EQ(e.ShadowEditor, nullptr);
  e.PageControl1->setCurrentWidget(e.TabShadow);
  ASSERT_NE(e.ShadowEditor, nullptr);
  EXPECT_EQ(e.ShadowEditor->Shadow(), font.GetShadow());
  e.PageControl1->setCurrentWidget(e.TabGradient);
  ASSERT_NE(e.GradientEditor, nullptr);
  EXPECT_EQ(e.GradientEditor->Gradient(), font.GetGradient());
  EXPECT_TRUE(e.GradientEditor->PanelButtons->isHidden());
  e.PageControl1->setCurrentWidget(e.TabPicture);
  ASSERT_NE(e.PictureEditor, nullptr);
  EXPECT_EQ(e.PictureEditor->Picture(), font.GetPicture());
  EXPECT_TRUE(e.PictureEditor->GBStyle->isHidden());
  TKivShadowEditor* shadowPage = e.ShadowEditor;
  e.PageControl1->setCurrentWidget(e.TabShadow);
  EXPECT_EQ(e.ShadowEditor, shadowPage);  // built once

  TKivFont other;
  e.RefreshControls(&other);
  EXPECT_EQ(e.ShadowEditor->Shadow(), other.GetShadow());
  EXPECT_EQ(e.GradientEditor->Gradient(), other.GetGradient());
  EXPECT_EQ(e.PictureEditor->Picture(), other.GetPicture());
}

// A font this machine lacks shows its name in the box and leaves the sorted list as it is, however
// often such fonts are shown; choosing nothing keeps the name.
TEST(FontEditor, AMissingFontShowsItsNameWithoutJoiningTheList) {
  TKivFontEditor e;
  int screenFonts = -1;
  for (const char* name : {"Zz Missing One", "Zz Missing Two", "DejaVu Sans"}) {
    TKivFont font;
    font.SetName(name);
    e.RefreshControls(&font);
    if (screenFonts < 0) screenFonts = e.CBName->count();
    EXPECT_EQ(e.CBName->count(), screenFonts) << name;
    EXPECT_EQ(e.CBName->findText("Zz Missing One"), -1);
    const bool missing = QString(name).startsWith("Zz");
    EXPECT_EQ(e.CBName->currentIndex() < 0, missing) << name;
    EXPECT_EQ(missing ? e.CBName->placeholderText() : e.CBName->currentText(), QString(name));
    EXPECT_EQ(font.Name(), QString(name));
  }
}

TEST(FontEditor, HookAddsFontNames) {
  KivAddFontNames = [](QStringList& names) { names << "Zz Instrument Font"; };
  TKivFont font;
  TKivFontEditor e;
  e.RefreshControls(&font);
  KivAddFontNames = nullptr;
  EXPECT_GE(e.CBName->findText("Zz Instrument Font"), 0);
}

TEST(ShapeEditor, LoadsAndEachControlWritesItsProperty) {
  struct Case {
    const char* name;
    std::function<void(TFormKivShape&)> act;
    std::function<bool(const TKivShape&)> check;
  };
  const std::vector<Case> cases = {
      {"transparent", [](auto& f) { f.CBTransparent->click(); }, [](auto& s) { return s.Transparent(); }},
      {"transparency", [](auto& f) { f.ETransparency->setValue(35); },
       [](auto& s) { return s.Transparency() == 35; }},
      {"bevel",
       [](auto& f) {
         f.CBBevel->setCurrentIndex(2);
         emit f.CBBevel->activated(2);
       },
       [](auto& s) { return s.Bevel() == bvRaised; }},
      {"bevel size", [](auto& f) { f.SEBevel->setValue(5); }, [](auto& s) { return s.BevelWidth() == 5; }},
      {"round frame", [](auto& f) { f.CBRound->click(); },
       [](auto& s) { return s.ShapeStyle() == fosRoundRectangle; }},
      {"round size", [](auto& f) { f.SERound->setValue(300); }, [](auto& s) { return s.RoundSize() == 300; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKivShape shape;
    std::unique_ptr<TFormKivShape> form(TFormKivShape::CreateForm(nullptr, &shape));
    EXPECT_EQ(form->BFrame->GetPen(), shape.Pen());
    c.act(*form);
    EXPECT_TRUE(c.check(shape));
  }
}

TEST(ShapeEditor, BevelAndRoundEnableTheirSizes) {
  TKivShape shape;
  std::unique_ptr<TFormKivShape> form(TFormKivShape::CreateForm(nullptr, &shape));
  EXPECT_FALSE(form->SEBevel->isEnabled());
  EXPECT_FALSE(form->SERound->isEnabled());
  form->CBBevel->setCurrentIndex(1);
  emit form->CBBevel->activated(1);
  EXPECT_TRUE(form->SEBevel->isEnabled());
  form->CBRound->click();
  EXPECT_TRUE(form->SERound->isEnabled());
}

TEST(ShapeEditor, PagesBuiltOnFirstVisitAndPatternOpensTheBrushDialog) {
  TKivShape shape;
  std::unique_ptr<TFormKivShape> form(TFormKivShape::CreateForm(nullptr, &shape));
  form->PageControl1->setCurrentWidget(form->TabText);
  ASSERT_NE(form->FontEditor, nullptr);
  EXPECT_EQ(form->FontEditor->Font(), shape.Font());
  form->PageControl1->setCurrentWidget(form->TabGradient);
  ASSERT_NE(form->GradientEditor, nullptr);
  EXPECT_EQ(form->GradientEditor->Gradient(), shape.GetGradient());
  form->PageControl1->setCurrentWidget(form->TabShadow);
  ASSERT_NE(form->ShadowEditor, nullptr);
  EXPECT_EQ(form->ShadowEditor->Shadow(), shape.Shadow());
  form->PageControl1->setCurrentWidget(form->TabPicture);
  ASSERT_NE(form->PictureEditor, nullptr);
  EXPECT_EQ(form->PictureEditor->Picture(), shape.GetPicture());
  EXPECT_FALSE(form->PictureEditor->GBStyle->isHidden());  // a back image

  ModalAnswer answer([&](QDialog* d) {
    auto* bd = dynamic_cast<TBrushDialog*>(d);
    EXPECT_NE(bd, nullptr);
    if (bd) {
      EXPECT_EQ(bd->TheBrush, shape.Brush());
    }
    return int(QDialog::Rejected);
  });
  form->BPattern->click();
  EXPECT_EQ(answer.Calls, 1);
}

TEST(ShapeEditor, VisibleBoxOfAPage) {
  TKivShape shape;
  std::unique_ptr<TFormKivShape> form(TFormKivShape::CreateForm(nullptr, &shape));
  QCheckBox box("&Visible");
  form->BindVisibleBox(&box);
  EXPECT_TRUE(box.isChecked());
  box.click();
  EXPECT_FALSE(shape.Visible());
}

TEST(ShapeEditor, TabsMoveIntoAnotherPageControl) {
  TKivShape shape;
  QTabWidget pages;
  pages.addTab(new QWidget, "General");
  TFormKivShape* form = InsertKivObjectForm(&pages, &shape);
  ASSERT_EQ(pages.count(), 7);
  EXPECT_EQ(pages.tabText(1), "Format");
  EXPECT_EQ(pages.currentIndex(), 1);
  EXPECT_EQ(form->PageControl1->count(), 0);
  pages.setCurrentIndex(3);  // Text
  ASSERT_NE(form->FontEditor, nullptr);
  EXPECT_EQ(form->FontEditor->Font(), shape.Font());
}

TEST(ShapeEditor, ModalOkSpeaksTheLanguage) {
  KivSetRussian();
  TKivShape shape;
  QString text;
  ModalAnswer answer([&](QDialog* d) {
    text = d->findChild<QPushButton*>("BOK")->text();
    return int(QDialog::Accepted);
  });
  EditKivCustomShape(nullptr, &shape);
  KivSetEnglish();
  EXPECT_EQ(text, "Ok");
}

TEST(ShapeEditor, ModalDialogWithOk) {
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide);
    TKivShape shape;
    ModalAnswer answer([&](QDialog* d) {
      auto* f = static_cast<TFormKivShape*>(d);
      EXPECT_EQ(f->PageControl1->indexOf(f->TabText) < 0, hide);
      EXPECT_EQ(f->PageControl1->indexOf(f->TabShadow) < 0, hide);
      EXPECT_EQ(f->PageControl1->currentWidget(), f->TabFormat);
      auto* ok = d->findChild<QPushButton*>("BOK");
      EXPECT_NE(ok, nullptr);
      d->show();  // laid out
      if (ok) {
        EXPECT_EQ(ok->x(), d->width() - 98);
      }
      return ClickButton(d, "BOK");
    });
    EXPECT_TRUE(EditKivCustomShape(nullptr, &shape, hide));
    EXPECT_EQ(answer.Calls, 1);
  }
}

}  // namespace
