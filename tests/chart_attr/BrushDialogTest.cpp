// The brush dialog and the picture and font helpers beside it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "AttrTestUtil.h"
#include "KivBrushDialog.h"
#include "Kivrussian.h"
#include "ScopeGuard.h"
#include "KivConst.h"
#include "MessageDialog.h"
#include "PictureClasses.h"

namespace {

// Answers the open-picture dialog with fileName (or cancels when empty).
int ChooseFile(QDialog* d, const QString& fileName) {
  auto* dialog = dynamic_cast<QFileDialog*>(d);
  EXPECT_NE(dialog, nullptr);
  if (!dialog || fileName.isEmpty()) return int(QDialog::Rejected);
  dialog->selectFile(fileName);
  return int(QDialog::Accepted);
}

QString WriteJpeg(const QTemporaryDir& dir, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(10, 120, 200));
  const QString path = dir.filePath("photo.jpg");
  EXPECT_TRUE(img.save(path, "JPG"));
  return path;
}

TEST(BrushDialog, ItemsAreStylesThenBitmaps) {
  TBrushDialog d;
  ASSERT_EQ(d.LStyle->count(), 27);
  EXPECT_EQ(d.LStyle->item(1)->text(), "None");
  EXPECT_EQ(d.LStyle->item(8)->text(), "Fill 80%");
  EXPECT_EQ(d.LStyle->item(21)->text(), "Wood");
  for (int i = 0; i < 27; ++i) {
    SCOPED_TRACE(i);
    const QImage* b = TBrushDialog::ItemBitmap(i);
    EXPECT_EQ(b != nullptr, i >= 8);
    if (b) {
      EXPECT_FALSE(b->isNull());
    }
  }
  // Denser fills really are denser.
  auto black = [](const QImage* img) {
    int n = 0;
    for (int y = 0; y < img->height(); ++y)
      for (int x = 0; x < img->width(); ++x) n += img->pixelColor(x, y) == Qt::black;
    return n;
  };
  for (int i = 8; i < 12; ++i)
    EXPECT_GT(black(TBrushDialog::ItemBitmap(i)), black(TBrushDialog::ItemBitmap(i + 1)));
}

// Items 8..19 are the program's bitmaps "KivBrush1".."KivBrush12", and a pattern chosen goes
// into the brush with white see-through.
TEST(BrushDialog, PatternItemsAreTheProgramsBrushBitmaps) {
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    const QImage resource(QStringLiteral(":/kivgraf/bitmaps/KivBrush%1.bmp").arg(n));
    ASSERT_FALSE(resource.isNull());
    const QImage* item = TBrushDialog::ItemBitmap(TBrushDialog::StyleItems + n - 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(*item, resource.convertToFormat(QImage::Format_RGB888));
  }
  TChartBrush brush;
  TBrushDialog d;
  d.TheBrush = &brush;
  d.FormShow();
  d.LStyle->setCurrentRow(TBrushDialog::StyleItems + 5);  // "Zig zag", KivBrush6
  ASSERT_NE(brush.ImageIfAny(), nullptr);
  ASSERT_TRUE(brush.ImageIfAny()->HasGraphic());
  EXPECT_TRUE(brush.ImageIfAny()->Graphic()->Transparent());
  EXPECT_EQ(brush.ImageIfAny()->Graphic()->TransparentMode(), tmFixed);
  EXPECT_EQ(brush.ImageIfAny()->Graphic()->TransparentColor(), clWhite);
}

TEST(BrushDialog, LoadsTheBrush) {
  TChartBrush brush;
  brush.SetStyle(bsCross);
  TBrushDialog d;
  d.TheBrush = &brush;
  d.FormShow();
  EXPECT_EQ(d.LStyle->currentRow(), int(bsCross));
  EXPECT_TRUE(d.CBTransparent->isChecked());  // no back colour
  EXPECT_FALSE(d.CBTransparent->isEnabled());
  EXPECT_TRUE(d.BColor->isEnabled());
  EXPECT_EQ(d.BBrowse->text(), KivMsg_BrowseImage);

  brush.SetStyle(bsClear);
  brush.SetBackColor(clRed);
  d.FormShow();
  EXPECT_FALSE(d.BColor->isEnabled());
  EXPECT_FALSE(d.BBackColor->isEnabled());
  EXPECT_FALSE(d.CBTransparent->isChecked());
  EXPECT_TRUE(d.CBTransparent->isEnabled());
  EXPECT_EQ(brush.Style(), bsClear);  // loading wrote nothing back
}

TEST(BrushDialog, ItemsWriteStyleOrImage) {
  TChartBrush brush;
  TBrushDialog d;
  d.TheBrush = &brush;
  d.FormShow();
  d.LStyle->setCurrentRow(21);  // Wood
  ASSERT_NE(brush.ImageIfAny(), nullptr);
  ASSERT_TRUE(brush.ImageIfAny()->HasGraphic());
  EXPECT_EQ(brush.ImageIfAny()->Graphic()->Image().convertToFormat(QImage::Format_RGB888),
            *TBrushDialog::ItemBitmap(21));
  EXPECT_EQ(d.BBrowse->text(), KivMsg_ClearImage);
  d.FormShow();
  EXPECT_EQ(d.LStyle->currentRow(), 21);  // the image is recognised
  d.LStyle->setCurrentRow(int(bsVertical));
  EXPECT_EQ(brush.Style(), bsVertical);
  EXPECT_EQ(brush.ImageIfAny(), nullptr);
}

// The small patterns leave what is behind them through their white; the textures are opaque.
TEST(BrushDialog, PatternsHaveWhiteAsFixedTransparentColour) {
  TChartBrush brush;
  TBrushDialog d;
  d.TheBrush = &brush;
  d.FormShow();
  for (int row = TBrushDialog::StyleItems; row < TBrushDialog::ItemCount; ++row) {
    d.LStyle->setCurrentRow(row);
    ASSERT_TRUE(brush.ImageIfAny() && brush.ImageIfAny()->HasGraphic()) << row;
    const TGraphic* g = brush.ImageIfAny()->Graphic();
    const bool pattern = row < TBrushDialog::StyleItems + TBrushDialog::PatternItems;
    EXPECT_EQ(g->Transparent(), pattern) << row;
    if (pattern) {
      EXPECT_EQ(g->TransparentMode(), tmFixed) << row;
      EXPECT_EQ(g->TransparentColor(), clWhite) << row;
    }
  }
  // "Fill 10%": mostly white, so mostly see-through, its black dots kept.
  d.LStyle->setCurrentRow(TBrushDialog::StyleItems + 4);
  const QImage drawn = brush.ImageIfAny()->Graphic()->DrawnImage();
  int clear = 0, black = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const QRgb p = drawn.pixel(x, y);
      if (qAlpha(p) == 0) ++clear;
      if (qAlpha(p) == 255 && qGray(p) == 0) ++black;
    }
  EXPECT_EQ(clear + black, drawn.width() * drawn.height());
  EXPECT_GT(clear, black);
  EXPECT_GT(black, 0);
}

TEST(BrushDialog, CancelAlwaysRestores) {
  struct Case {
    const char* button;
    bool result;
    TBrushStyle style;
    bool image;
  };
  for (const Case& c : {Case{"BCancel", false, bsDiagCross, false}, Case{"BOK", true, bsDiagCross, true}}) {
    SCOPED_TRACE(c.button);
    TChartBrush brush;
    brush.SetStyle(bsDiagCross);
    ModalAnswer answer([&](QDialog* d) {
      auto* bd = dynamic_cast<TBrushDialog*>(d);
      EXPECT_NE(bd, nullptr);
      EXPECT_EQ(bd->windowTitle(), "Pattern Color Editor");
      bd->LStyle->setCurrentRow(21);
      return ClickButton(d, c.button);
    });
    EXPECT_EQ(EditChartBrush(nullptr, &brush), c.result);
    EXPECT_EQ(brush.Style(), c.style);
    EXPECT_EQ(brush.ImageIfAny() && brush.ImageIfAny()->HasGraphic(), c.image);
  }
}

// OK and Cancel sit on a panel of their own that an embedding form hides whole; a caller's
// controls go on the extra panel, which takes no room while empty and shows them below the
// transparent check box.
TEST(BrushDialog, PanelsForOkAndForACallersControls) {
  TChartBrush brush;
  TBrushDialog d;
  d.TheBrush = &brush;
  EXPECT_EQ(d.BOK->parentWidget(), d.PanelOK);
  EXPECT_EQ(d.BCancel->parentWidget(), d.PanelOK);
  EXPECT_TRUE(d.PanelExtra->isHidden());
  d.show();
  const QRect before = d.GBImage->geometry();
  auto* extra = new QPushButton("Extra", d.PanelExtra);
  d.PanelExtra->layout()->addWidget(extra);
  d.PanelExtra->show();
  d.layout()->activate();
  const QRect placed(extra->mapTo(&d, QPoint(0, 0)), extra->size());
  EXPECT_TRUE(extra->isVisible());
  EXPECT_GT(placed.top(), d.CBTransparent->geometry().bottom());
  EXPECT_LT(placed.bottom(), d.GBImage->geometry().top());
  EXPECT_GT(d.GBImage->geometry().top(), before.top()) << "the image group makes room";
  d.PanelOK->hide();
  EXPECT_FALSE(d.BOK->isVisible());
  EXPECT_FALSE(d.BCancel->isVisible());
}

TEST(BrushDialog, TransparentOnlyLeavesThroughABackColour) {
  TChartBrush brush;
  brush.SetBackColor(clRed);
  TBrushDialog d;
  d.TheBrush = &brush;
  d.FormShow();
  ASSERT_TRUE(d.CBTransparent->isEnabled());
  d.CBTransparent->click();
  EXPECT_EQ(brush.BackColor(), clNone);
  EXPECT_FALSE(d.CBTransparent->isEnabled());  // cannot be unchecked directly
  ModalAnswer answer([](QDialog* dialog) {
    auto* cd = dynamic_cast<QColorDialog*>(dialog);
    EXPECT_NE(cd, nullptr);
    if (cd) cd->setCurrentColor(QColor(0, 255, 0));
    return int(QDialog::Accepted);
  });
  d.BBackColor->click();
  EXPECT_EQ(brush.BackColor(), clLime);
  EXPECT_FALSE(d.CBTransparent->isChecked());
  EXPECT_TRUE(d.CBTransparent->isEnabled());
}

// Shows d on brush and presses Browse, choosing fileName in the file dialog; the brush's graphic
// after, or null.
const TGraphic* BrowseFor(TBrushDialog& d, TChartBrush& brush, const QString& fileName) {
  d.TheBrush = &brush;
  d.FormShow();
  ModalAnswer answer([&](QDialog* dialog) { return ChooseFile(dialog, fileName); });
  d.BBrowse->click();
  EXPECT_EQ(answer.Calls, 1);
  return brush.ImageIfAny() ? brush.ImageIfAny()->Graphic() : nullptr;
}

TEST(BrushDialog, BrowseLoadsAPictureAsABitmapAndClearRemovesIt) {
  QTemporaryDir dir;
  const QString jpeg = WriteJpeg(dir, 37, 21);
  TChartBrush brush;
  TBrushDialog d;
  const TGraphic* g = BrowseFor(d, brush, jpeg);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Width(), 37);
  EXPECT_EQ(g->Height(), 21);
  EXPECT_EQ(g->Image().depth(), 24);
  EXPECT_EQ(d.BBrowse->text(), KivMsg_ClearImage);
  {
    ModalAnswer answer([](QDialog*) { return int(QDialog::Accepted); });
    d.BBrowse->click();
    EXPECT_EQ(answer.Calls, 0);  // clearing asks nothing
  }
  EXPECT_FALSE(brush.ImageIfAny() && brush.ImageIfAny()->HasGraphic());
  EXPECT_EQ(d.BBrowse->text(), KivMsg_BrowseImage);
}

namespace {
// A picture class of the program's own, as a chart file is: not an image any reader decodes.
std::unique_ptr<TGraphic> MakeDrawnPicture(const QString&) {
  QImage drawn(13, 9, QImage::Format_ARGB32);
  drawn.fill(Qt::red);
  return std::make_unique<TGraphic>(drawn);
}
}  // namespace

// The dialog offers the program's own picture classes, and Browse loads them as bitmaps too.
TEST(BrushDialog, BrowseLoadsAPictureOfTheProgramsOwnClassAsABitmap) {
  RegisterFileFormat("zzdrawn", "Drawn pictures", &MakeDrawnPicture);
  const sysutils::ScopeGuard unregister([] { UnregisterPictureClass(&MakeDrawnPicture); });
  QTemporaryDir dir;
  const QString name = dir.filePath("chart.zzdrawn");
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no image reader knows this");
  f.close();
  TChartBrush brush;
  TBrushDialog d;
  const TGraphic* g = BrowseFor(d, brush, name);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Width(), 13);
  EXPECT_EQ(g->Height(), 9);
  EXPECT_EQ(g->Image().depth(), 24);
  EXPECT_EQ(g->Image().pixel(6, 4), qRgb(255, 0, 0));
}

// Keeps the text of the message box shown.
struct ReportedText {
  std::string* text;
  template <class Box>
  int operator()(const Box& box) const {
    *text = box.Text;
    return 0;
  }
};

TEST(BrushDialog, UnreadablePictureIsReportedAndChangesNothing) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("broken.png");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  std::string reported;
  const auto saved = ui::SetMessageBoxProc(ReportedText{&reported});
  TChartBrush brush;
  TBrushDialog d;
  d.TheBrush = &brush;
  d.FormShow();
  ModalAnswer answer([&](QDialog* dialog) { return ChooseFile(dialog, bad); });
  d.BBrowse->click();
  ui::SetMessageBoxProc(saved);
  EXPECT_NE(reported.find("broken.png"), std::string::npos);
  EXPECT_FALSE(brush.ImageIfAny() && brush.ImageIfAny()->HasGraphic());
  EXPECT_EQ(d.BBrowse->text(), KivMsg_BrowseImage);
}

// The Russian list holds neither the picture filter's name nor the report: both stay English.
TEST(BrushDialog, ReportAndPictureFilterStayEnglishInRussian) {
  KivSetRussian();
  const sysutils::ScopeGuard english([] { KivSetEnglish(); });
  QTemporaryDir dir;
  const QString bad = dir.filePath("broken.png");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  std::string reported;
  const auto saved = ui::SetMessageBoxProc(ReportedText{&reported});
  const sysutils::ScopeGuard restore([&saved] { ui::SetMessageBoxProc(saved); });
  TPicture picture;
  QString filter;
  ModalAnswer answer([&](QDialog* dialog) {
    filter = static_cast<QFileDialog*>(dialog)->nameFilters().join('|');
    return ChooseFile(dialog, bad);
  });
  KivLoadClearImage(nullptr, &picture);
  EXPECT_TRUE(filter.startsWith("Pictures (")) << filter.toStdString();
  EXPECT_NE(reported.find("broken.png\nis not a picture that can be read."), std::string::npos) << reported;
}

TEST(PictureHelpers, LoadClearImageTogglesAndFileNameMayBeEmpty) {
  QTemporaryDir dir;
  const QString jpeg = WriteJpeg(dir, 8, 6);
  TPicture picture;
  {
    ModalAnswer answer([&](QDialog* dialog) { return ChooseFile(dialog, QString()); });
    EXPECT_EQ(KivGetPictureFileName(nullptr), QString());
    KivLoadClearImage(nullptr, &picture);
    EXPECT_FALSE(picture.HasGraphic());
  }
  {
    ModalAnswer answer([&](QDialog* dialog) { return ChooseFile(dialog, jpeg); });
    KivLoadClearImage(nullptr, &picture);
    EXPECT_TRUE(picture.HasGraphic());
    KivLoadClearImage(nullptr, &picture);  // holds a graphic: cleared without asking
    EXPECT_EQ(answer.Calls, 1);
    EXPECT_FALSE(picture.HasGraphic());
  }
}

TEST(PictureHelpers, EditKivFontCopiesTheChoiceOnlyOnOk) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    TKivFont font;
    font.SetName("DejaVu Sans");
    font.SetSize(10);
    font.SetColor(clRed);
    ModalAnswer answer([&](QDialog* d) {
      auto* fd = dynamic_cast<QFontDialog*>(d);
      EXPECT_NE(fd, nullptr);
      QFont chosen("DejaVu Sans Mono");
      chosen.setPixelSize(20);
      chosen.setBold(true);
      if (fd) fd->setCurrentFont(chosen);
      return int(ok ? QDialog::Accepted : QDialog::Rejected);
    });
    EXPECT_EQ(EditKivFont(nullptr, &font), ok);
    EXPECT_EQ(font.Name(), ok ? "DejaVu Sans Mono" : "DejaVu Sans");
    EXPECT_EQ(bool(font.Style() & FontStyleBit(fsBold)), ok);
    EXPECT_EQ(font.Color(), clRed);  // the dialog has no colour
  }
}

}  // namespace
