// The shadow editor and the picture editor.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include "AttrTestUtil.h"
#include "KivBackImageEditor.h"
#include "KivConst.h"
#include "KivFilters.h"
#include "KivShadowEditor.h"
#include "ScopeGuard.h"
#include "PictureClasses.h"

namespace {

TEST(ShadowEditor, LoadsWithoutWritingAndEnablesBySwitches) {
  ChangeCounter changes;
  TKivShadow shadow(changes.Callback());
  shadow.SetHorizSize(4);
  shadow.SetVertSize(-3);
  shadow.SetTransparency(40);
  shadow.SetSmoothBlur(12);
  shadow.SetVisible(false);
  shadow.SetSmooth(false);
  changes.Count = 0;
  TKivShadowEditor e;
  e.RefreshControls(&shadow);
  EXPECT_EQ(changes.Count, 0);
  EXPECT_EQ(e.SEHoriz->value(), 4);
  EXPECT_EQ(e.SEVert->value(), -3);
  EXPECT_EQ(e.ETransp->value(), 40);
  EXPECT_EQ(e.SEBlur->value(), 12);
  EXPECT_FALSE(e.SEHoriz->isEnabled());
  EXPECT_FALSE(e.SEVert->isEnabled());
  EXPECT_FALSE(e.SEBlur->isEnabled());
  EXPECT_FALSE(e.CBClip->isEnabled());
  e.CBVisible->click();
  e.CBSmooth->click();
  EXPECT_TRUE(shadow.Visible());
  EXPECT_TRUE(shadow.Smooth());
  EXPECT_TRUE(e.SEHoriz->isEnabled());
  EXPECT_TRUE(e.SEBlur->isEnabled());
  EXPECT_TRUE(e.CBClip->isEnabled());
}

TEST(ShadowEditor, EachControlWritesItsProperty) {
  struct Case {
    const char* name;
    std::function<void(TKivShadowEditor&)> act;
    std::function<bool(const TKivShadow&)> check;
  };
  const std::vector<Case> cases = {
      {"horiz", [](auto& e) { e.SEHoriz->setValue(-1000); }, [](auto& s) { return s.HorizSize() == -1000; }},
      {"vert", [](auto& e) { e.SEVert->setValue(9); }, [](auto& s) { return s.VertSize() == 9; }},
      {"transparency", [](auto& e) { e.ETransp->setValue(60); },
       [](auto& s) { return s.Transparency() == 60; }},
      {"blur", [](auto& e) { e.SEBlur->setValue(-75); }, [](auto& s) { return s.SmoothBlur() == -75; }},
      {"clip", [](auto& e) { e.CBClip->click(); }, [](auto& s) { return s.Clip(); }},
      {"visible", [](auto& e) { e.CBVisible->click(); }, [](auto& s) { return !s.Visible(); }},
      {"lightness", [](auto& e) { e.TBLight->setValue(240); }, [](auto& s) { return s.Color() == clWhite; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKivShadow shadow;
    TKivShadowEditor e;
    e.RefreshControls(&shadow);
    c.act(e);
    EXPECT_TRUE(c.check(shadow));
  }
  // Without a shadow nothing is written and nothing breaks.
  TKivShadowEditor empty;
  empty.SEHoriz->setValue(5);
  empty.TBLight->setValue(3);
  EXPECT_EQ(empty.Shadow(), nullptr);
}

TEST(ShadowEditor, LightnessKeepsHueAndSaturation) {
  TKivShadow shadow;
  shadow.SetColor(clRed);
  TKivShadowEditor e;
  e.RefreshControls(&shadow);
  EXPECT_EQ(e.TBLight->value(), 120);
  e.TBLight->setValue(60);
  EXPECT_EQ(shadow.Color(), HLSToColor(0, 60, 240));
  // A colour chosen in the dialog moves the bar to its own lightness.
  ModalAnswer answer([](QDialog* d) {
    static_cast<QColorDialog*>(d)->setCurrentColor(QColor(0, 0, 255));
    return int(QDialog::Accepted);
  });
  e.BColor->click();
  EXPECT_EQ(shadow.Color(), clBlue);
  EXPECT_EQ(e.TBLight->value(), 120);
}

TEST(ShadowEditor, ModalHasOnlyOkAndKeepsChanges) {
  TKivShadow shadow;
  ModalAnswer answer([](QDialog* d) {
    auto* e = static_cast<TKivShadowEditor*>(d);
    EXPECT_EQ(e->windowTitle(), "Shadow editor");
    EXPECT_FALSE(e->BOK->isHidden());
    e->SEHoriz->setValue(7);
    return int(QDialog::Rejected);  // closed by the window: nothing to restore
  });
  EditKivShadow(nullptr, &shadow);
  EXPECT_EQ(answer.Calls, 1);
  EXPECT_EQ(shadow.HorizSize(), 7);

  QWidget sheet;
  TKivShadowEditor* page = InsertKivShadowEditor(&sheet);
  EXPECT_EQ(page->parentWidget(), &sheet);
  EXPECT_TRUE(page->BOK->isHidden());
}

TEST(PictureEditor, StyleAndPositionOnlyForBackImages) {
  TKivPicture plain;
  TBackImage back;
  back.SetMode(pbmCustom);
  back.SetLeft(12);
  back.SetTop(-4);
  TBackImageEditor e;
  e.RefreshControls(&plain);
  EXPECT_TRUE(e.GBStyle->isHidden());
  EXPECT_TRUE(e.GBPosition->isHidden());
  e.RefreshControls(&back);
  EXPECT_FALSE(e.GBStyle->isHidden());
  EXPECT_TRUE(e.RBCustom->isChecked());
  EXPECT_EQ(e.SELeft->value(), 12);
  EXPECT_EQ(e.SETop->value(), -4);
  EXPECT_TRUE(e.GBPosition->isEnabled());
  EXPECT_EQ(back.Left(), 12);  // loading wrote nothing

  e.RBTile->click();
  EXPECT_EQ(back.Mode(), pbmTile);
  EXPECT_FALSE(e.GBPosition->isEnabled());
  e.RBCustom->click();
  e.SELeft->setValue(30);
  e.SETop->setValue(40);
  EXPECT_EQ(back.Left(), 30);
  EXPECT_EQ(back.Top(), 40);

  e.HideBackImageGroups();
  e.RefreshControls(&back);
  EXPECT_TRUE(e.GBStyle->isHidden());
}

TEST(PictureEditor, ShowsSizeAndTogglesBrowseAndClear) {
  QTemporaryDir dir;
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::green);
  const QString path = dir.filePath("p.png");
  ASSERT_TRUE(img.save(path));
  TKivPicture picture;
  TBackImageEditor e;
  e.RefreshControls(&picture);
  EXPECT_TRUE(e.LSize->isHidden());
  EXPECT_FALSE(e.BFilters->isEnabled());
  EXPECT_EQ(e.BBrowse->text(), KivMsg_BrowseImage);
  {
    ModalAnswer answer([&](QDialog* d) {
      static_cast<QFileDialog*>(d)->selectFile(path);
      return int(QDialog::Accepted);
    });
    e.BBrowse->click();
  }
  ASSERT_TRUE(picture.HasGraphic());
  EXPECT_FALSE(e.LSize->isHidden());
  EXPECT_EQ(e.LSize->text(), "20 x 10");
  EXPECT_EQ(e.LExt->text(), "png");
  EXPECT_TRUE(e.BFilters->isEnabled());
  EXPECT_EQ(e.BBrowse->text(), KivMsg_ClearImage);
  e.BBrowse->click();
  EXPECT_FALSE(picture.HasGraphic());
  EXPECT_TRUE(e.LSize->isHidden());
}

// The extension label names the file kind of the graphic's own class: a class registered for
// an extension shows that one, a plain image "png".
TEST(PictureEditor, ExtensionIsTheGraphicClassesOwn) {
  struct TOwnKind : TGraphic {
    using TGraphic::TGraphic;
    const char* StreamClassName() const override { return "TOwnKindImage"; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TOwnKind>(Image()); }
  };
  RegisterFileFormat(QStringLiteral("okx"), QStringLiteral("Own kind"),
                     [](const QString&) -> std::unique_ptr<TGraphic> { return nullptr; },
                     QStringLiteral("TOwnKindImage"), [] { return std::unique_ptr<TGraphic>(new TOwnKind); });
  const TPictureLoader loader = PictureClassForFile("x.okx")->Make;
  sysutils::ScopeGuard unregister([loader] { UnregisterPictureClass(loader); });
  const QImage img(6, 4, QImage::Format_RGB32);
  TKivPicture picture;
  TBackImageEditor e;
  struct Case {
    std::unique_ptr<TGraphic> graphic;
    const char* ext;
  };
  Case cases[] = {{std::make_unique<TOwnKind>(img), "okx"}, {std::make_unique<TGraphic>(img), "png"}};
  for (const Case& c : cases) {
    picture.SetGraphic(c.graphic.get());
    ASSERT_EQ(std::string(picture.Graphic()->StreamClassName()), c.graphic->StreamClassName());
    e.RefreshControls(&picture);
    EXPECT_EQ(e.LExt->text(), c.ext);
  }
}

TEST(PictureEditor, TransparentFollowsTheGraphicAndSetsIt) {
  ChangeCounter changes;
  TKivPicture picture;
  picture.OnChange = changes.Callback();
  TBackImageEditor e;
  e.RefreshControls(&picture);
  EXPECT_FALSE(e.CBTransparent->isEnabled()) << "no graphic, nothing to make transparent";
  EXPECT_FALSE(e.CBTransparent->isChecked());

  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setPixelColor(4, 4, Qt::red);
  TGraphic g(img);
  g.SetTransparent(true);
  picture.SetGraphic(&g);
  e.RefreshControls(&picture);
  EXPECT_TRUE(e.CBTransparent->isEnabled());
  EXPECT_TRUE(e.CBTransparent->isChecked()) << "checked from the graphic's flag";
  EXPECT_TRUE(picture.Graphic()->Transparent()) << "binding wrote nothing";

  const int before = changes.Count;
  e.CBTransparent->click();
  EXPECT_FALSE(picture.Graphic()->Transparent());
  EXPECT_GT(changes.Count, before) << "the owner is told to repaint";
  EXPECT_EQ(e.Image1->pixmap().toImage().pixelColor(0, 0).alpha(), 255) << "the preview shows it opaque";
  e.CBTransparent->click();
  EXPECT_TRUE(picture.Graphic()->Transparent());
  EXPECT_EQ(e.Image1->pixmap().toImage().pixelColor(0, 0).alpha(), 0) << "and transparent again";
  EXPECT_EQ(e.Image1->pixmap().toImage().pixelColor(4, 4), QColor(Qt::red));

  // A graphic that is not transparent unchecks the box; clearing disables it.
  TGraphic opaque(img);
  picture.SetGraphic(&opaque);
  e.RefreshControls(&picture);
  EXPECT_FALSE(e.CBTransparent->isChecked());
  e.BBrowse->click();  // "Clea&r"
  EXPECT_FALSE(picture.HasGraphic());
  EXPECT_FALSE(e.CBTransparent->isEnabled());
  EXPECT_FALSE(e.CBTransparent->isChecked());
}

TEST(PictureEditor, FiltersButtonOpensTheFiltersEditor) {
  TKivPicture picture;
  TGraphic g(QImage(8, 8, QImage::Format_RGB32));
  picture.SetGraphic(&g);
  TBackImageEditor e;
  e.RefreshControls(&picture);
  ModalAnswer answer([](QDialog*) { return int(QDialog::Rejected); });
  e.BFilters->click();
  EXPECT_EQ(answer.Calls, 1);
}

TEST(PictureEditor, ModalAndEmbeddedUse) {
  TKivPicture picture;
  ModalAnswer answer([](QDialog* d) {
    auto* e = static_cast<TBackImageEditor*>(d);
    EXPECT_FALSE(e->PanelButtons->isHidden());
    return ClickButton(d, "BOK");
  });
  EXPECT_TRUE(EditKivPicture(nullptr, &picture));
  QWidget sheet;
  TBackImageEditor* page = InsertImageEditor(&sheet);
  EXPECT_TRUE(page->PanelButtons->isHidden());
}

}  // namespace
