// Editor options, editor bitmaps, the check box, controls, the translation hook and URLs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QSettings>
#include <QUrl>

#include "Controls.h"
#include "KivCoreUnits.h"
#include "KivProcs.h"
#include "KivProcsBitmaps.h"
#include "ScopeGuard.h"
#include "UiProcsTest.h"

// Classes whose editor bitmaps are looked up: only the base has one (TProbeBase.png).
class TProbeBase : public TPersistent {
  KIV_CLASS(TProbeBase, TPersistent)
};
class TProbeChild : public TProbeBase {
  KIV_CLASS(TProbeChild, TProbeBase)
};
KIV_IMPLEMENT(TProbeBase)
KIV_IMPLEMENT(TProbeChild)

namespace {

TEST(EditorOptions, ReadDefaultsSaveAndReadBack) {
  // The test environment keeps settings in a temporary folder.
  QSettings probe(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
  const QString configHome = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
  ASSERT_FALSE(configHome.isEmpty());
  ASSERT_TRUE(probe.fileName().startsWith(configHome)) << probe.fileName().toStdString();

  EXPECT_TRUE(KivReadBoolOption("SmoothGallery", true));
  EXPECT_FALSE(KivReadBoolOption("SmoothGallery", false));
  EXPECT_EQ(KivReadIntegerOption("Width", 414), 414);
  EXPECT_EQ(KivReadStringOption("Language", "English"), "English");

  KivSaveBoolOption("SmoothGallery", false);
  KivSaveIntegerOption("Width", -17);
  KivSaveStringOption("Language", QString::fromUtf8("Русский"));
  EXPECT_FALSE(KivReadBoolOption("SmoothGallery", true));
  EXPECT_EQ(KivReadIntegerOption("Width", 414), -17);
  EXPECT_EQ(KivReadStringOption("Language", "English"), QString::fromUtf8("Русский"));
  KivSaveBoolOption("SmoothGallery", true);
  EXPECT_TRUE(KivReadBoolOption("SmoothGallery", false));

  // Stored under the group "Editor" of the library's settings.
  QSettings check(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
  EXPECT_EQ(check.value("Editor/Width").toInt(), -17);

  // A value that is not a number reads as the default.
  KivSaveStringOption("Height", "tall");
  EXPECT_EQ(KivReadIntegerOption("Height", 347), 347);
  EXPECT_FALSE(KivReadBoolOption("Height", false));
}

TEST(EditorBitmaps, FirstResourceThatLoads) {
  TBitmap bitmap;
  EXPECT_TRUE(KivLoadBitmap(&bitmap, "Good", "TProbeBase"));
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(QColor(bitmap.Image().pixel(0, 0)), QColor(0, 0, 255));
  // A resource that does not decode is passed over.
  EXPECT_TRUE(KivLoadBitmap(&bitmap, "Broken", "TProbeBase"));
  EXPECT_EQ(bitmap.Width(), 4);
  EXPECT_EQ(bitmap.Height(), 3);
  // Neither found: the bitmap is left as it was.
  EXPECT_FALSE(KivLoadBitmap(&bitmap, "Missing", "Broken"));
  EXPECT_EQ(bitmap.Width(), 4);

  TBitmap editor;
  TProbeChild child;
  EXPECT_TRUE(KivGetBitmapEditor(&child, &editor));  // through the parent class
  EXPECT_EQ(editor.Width(), 4);
  // The editor's bitmap is the loaded one with its corner colour see-through.
  TBitmap loaded;
  ASSERT_TRUE(KivLoadBitmap(&loaded, "TProbeChild", "TProbeBase"));
  EXPECT_EQ(editor.Image().convertToFormat(QImage::Format_ARGB32),
            KivTransparentCorner(loaded.Image()).convertToFormat(QImage::Format_ARGB32));
  TPersistent plain;
  TBitmap none;
  EXPECT_FALSE(KivGetBitmapEditor(&plain, &none));
  EXPECT_TRUE(none.Empty());
}

TEST(CheckBox, DrawnInItsSquareAndShowsItsState) {
  auto draw = [](bool checked, bool box) {
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      TCanvas canvas(&image);
      KivDrawCheckBox(5, 7, &canvas, checked, clRed, box);
      canvas.EndPaint();
    }
    return image;
  };
  const QImage boxOff = draw(false, true), boxOn = draw(true, true);
  const QImage radioOff = draw(false, false), radioOn = draw(true, false);
  for (const QImage* image : {&boxOff, &boxOn, &radioOff, &radioOn}) {
    bool drawn = false;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const bool inside = x >= 5 && x < 18 && y >= 7 && y < 20;
        const bool white = image->pixel(x, y) == qRgb(255, 255, 255);
        if (!inside) {
          ASSERT_TRUE(white) << "pixel outside the 13 x 13 square at " << x << "," << y;
        }
        if (inside && !white) drawn = true;
      }
    EXPECT_TRUE(drawn);
  }
  EXPECT_NE(boxOff, boxOn);
  EXPECT_NE(radioOff, radioOn);
  EXPECT_NE(boxOn, radioOn);
}

TEST(Controls, EnableAndTranslate) {
  QCheckBox a, b;
  QWidget* controls[] = {&a, nullptr, &b};
  EnableControls(false, controls);
  EXPECT_FALSE(a.isEnabled());
  EXPECT_FALSE(b.isEnabled());
  EnableControls(true, controls);
  EXPECT_TRUE(a.isEnabled());
  EXPECT_TRUE(b.isEnabled());

  KivTranslateControl(&a);  // no hook installed: nothing happens
  static std::vector<std::pair<QWidget*, std::vector<QWidget*>>> calls;
  calls.clear();
  KivTranslateHook = [](QWidget* control, std::span<QWidget* const> skip) {
    calls.emplace_back(control, std::vector<QWidget*>(skip.begin(), skip.end()));
  };
  KivTranslateControl(&a);
  QWidget* skip[] = {&b};
  KivTranslateControl(&a, skip);
  KivTranslateHook = nullptr;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, &a);
  EXPECT_TRUE(calls[0].second.empty());
  EXPECT_EQ(calls[1].second, std::vector<QWidget*>{&b});
}

TEST(GotoURL, OpensThroughTheDesktopHandler) {
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler("kivtest", &recorder, "open");
  EXPECT_TRUE(KivGotoURL(nullptr, "kivtest://host/page"));
  ASSERT_EQ(recorder.urls.size(), 1);
  EXPECT_EQ(recorder.urls[0].toString(), "kivtest://host/page");
  // At most 255 characters are passed on.
  const QString longUrl = "kivtest://host/" + QString(300, 'a');
  EXPECT_TRUE(KivGotoURL(nullptr, longUrl));
  ASSERT_EQ(recorder.urls.size(), 2);
  EXPECT_EQ(recorder.urls[1].toString(), longUrl.left(255));
  EXPECT_FALSE(KivGotoURL(nullptr, "  "));
  EXPECT_EQ(recorder.urls.size(), 2);
  QDesktopServices::unsetUrlHandler("kivtest");
}

TEST(Cursor, HandCursor) {
  EXPECT_EQ(crKivHand, 2020);
  EXPECT_EQ(KivHandCursor().shape(), Qt::PointingHandCursor);
}

// Shut-down takes back the palette and the hand cursor; start-up puts in the built-in palette
// and the hand again, whatever palette was there before.
TEST(ProcsUnit, ShutDownTakesThePaletteAndTheHandAndStartUpPutsThemBack) {
  sysutils::ScopeGuard restore([] {
    RegisterKivProcsUIUnit();
    SetDefaultColorPalette();
  });
  const TColor two[] = {clNavy, clLime};
  SetDefaultColorPalette(two);
  ASSERT_EQ(CursorShape(crKivHand), Qt::PointingHandCursor);
  UnRegisterKivProcsUIUnit();
  EXPECT_TRUE(ColorPalette.empty());
  EXPECT_EQ(CursorShape(crKivHand), Qt::ArrowCursor);
  RegisterKivProcsUIUnit();
  ASSERT_EQ(ColorPalette.size(), 20u);
  EXPECT_EQ(ColorPalette.front(), clRed);
  EXPECT_EQ(ColorPalette.back(), clMedGray);
  EXPECT_EQ(CursorShape(crKivHand), Qt::PointingHandCursor);
}

}  // namespace
