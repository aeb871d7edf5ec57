// Controls, editor bitmaps, the check box, cursor, URL opening, translation hook and the
// editor options.
#include <QApplication>
#include <QDesktopServices>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QUrl>
#include <QWidget>

#include "Controls.h"
#include "CursorFiles.h"
#include "KivProcs.h"
#include "KivProcsBitmaps.h"
#include "KivChart.h"
#include "KivCoreUnits.h"

void EnableControls(bool enable, std::span<QWidget* const> controls) {
  for (QWidget* control : controls)
    if (control != nullptr) control->setEnabled(enable);
}

// ---------------------------------------------------------------------------------------------
// Editor bitmaps.


namespace {
bool LoadBitmapResource(const QString& name, TBitmap& into) {
  if (name.isEmpty()) return false;
  for (const char* ext : {".png", ".bmp", ""}) {
    TBitmap candidate;
    // A resource that does not decode is skipped like a missing one.
    if (candidate.LoadFromFile(KivBitmapResourceFolder + name + QLatin1String(ext)) && !candidate.Empty()) {
      into.SetImage(candidate.Image());
      return true;
    }
  }
  return false;
}

// The library ships no bitmap per series class (those pictures are not ours to copy), so a series
// class without a resource has its gallery picture, drawn, in its place: without it the series
// list and the series page show no icon at all.
bool LoadBitmapOrSeriesIcon(const QString& name, TBitmap& into) {
  if (LoadBitmapResource(name, into)) return true;
  const QImage icon = KivSeriesClassIcon(name);
  if (icon.isNull()) return false;
  into.SetImage(icon);
  return true;
}
}  // namespace

bool KivLoadBitmap(TBitmap* bitmap, const QString& name, const QString& otherName) {
  if (bitmap == nullptr) return false;
  return LoadBitmapOrSeriesIcon(name, *bitmap) || LoadBitmapOrSeriesIcon(otherName, *bitmap);
}

bool KivGetBitmapEditor(const TPersistent* object, TBitmap* bitmap) {
  if (object == nullptr) return false;
  const TClassInfo* cls = object->ClassType();
  const QString parent = cls->Parent != nullptr ? QString::fromLatin1(cls->Parent->Name) : QString();
  // Our icon resources mark their background with the corner colour; drawn as loaded, every list
  // and gallery showed a magenta box around each icon. The corner colour is made transparent here,
  // where the platform's bitmap drawing would have done it.
  if (!KivLoadBitmap(bitmap, QString::fromLatin1(cls->Name), parent)) return false;
  // A picture with its own transparency keeps it: keying its corner colour would wipe out a
  // series icon whose drawing reaches the corner.
  if (!bitmap->Image().hasAlphaChannel()) bitmap->SetImage(KivTransparentCorner(bitmap->Image()));
  return true;
}

QImage KivTransparentCorner(const QImage& image) {
  TGraphic graphic(image);
  graphic.SetTransparent(true);
  return graphic.DrawnImage().convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------------------------
// Check box and radio button.

void KivDrawCheckBox(int x, int y, TCanvas* canvas, bool checked, TColor /*backColor*/, bool box) {
  if (canvas == nullptr) return;
  QPainter* painter = canvas->Painter();
  if (painter == nullptr) return;
  constexpr int kSize = 13;
  const QRect rect(x, y, kSize, kSize);
  painter->save();
  painter->setClipRect(rect, Qt::IntersectClip);
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QStyleOptionButton option;
    option.rect = rect;
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(box ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton,
                                         &option, painter);
  } else {
    // Without a widget style: a sunken white frame with a black tick or dot.
    painter->setRenderHint(QPainter::Antialiasing, !box);
    painter->setPen(QColor(128, 128, 128));
    painter->setBrush(Qt::white);
    if (box)
      painter->drawRect(rect.adjusted(0, 0, -1, -1));
    else
      painter->drawEllipse(rect.adjusted(0, 0, -1, -1));
    if (checked) {
      painter->setPen(QPen(Qt::black, 2));
      painter->setBrush(Qt::black);
      if (box) {
        const QPoint tick[3] = {{x + 3, y + 6}, {x + 5, y + 9}, {x + 10, y + 3}};
        painter->drawPolyline(tick, 3);
      } else {
        painter->drawEllipse(QRect(x + 4, y + 4, 5, 5));
      }
    }
  }
  painter->restore();
  canvas->StateChanged();
}

QCursor KivHandCursor() {
  return QCursor(Qt::PointingHandCursor);
}

// ---------------------------------------------------------------------------------------------
// URLs and translation.

bool KivGotoURL(QWidget* /*window*/, const QString& url) {
  const QString address = url.left(255).trimmed();
  if (address.isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

TKivTranslateHook KivTranslateHook = nullptr;

void KivTranslateControl(QWidget* control, std::span<QWidget* const> skip) {
  if (KivTranslateHook != nullptr) KivTranslateHook(control, skip);
}

void KivTranslateControl(QWidget* control) {
  KivTranslateControl(control, {});
}

// ---------------------------------------------------------------------------------------------
// Editor options.

namespace {
class EditorKey {
 public:
  EditorKey() : settings_(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro")) {
    settings_.beginGroup(QStringLiteral("Editor"));
  }
  QSettings& operator*() { return settings_; }
  QSettings* operator->() { return &settings_; }

 private:
  QSettings settings_;
};

QVariant ReadOption(const QString& name) {
  EditorKey key;
  if (key->status() != QSettings::NoError || !key->contains(name)) return {};
  return key->value(name);
}

void SaveOption(const QString& name, const QVariant& value) {
  EditorKey key;
  if (!key->isWritable()) return;
  key->setValue(name, value);
  key->sync();
}
}  // namespace

bool KivReadBoolOption(const QString& name, bool defaultValue) {
  const QVariant v = ReadOption(name);
  if (!v.isValid()) return defaultValue;
  // Stored as text by the ini back end: "true"/"false" or a number.
  const QString text = v.toString().trimmed().toLower();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  bool ok = false;
  const int n = text.toInt(&ok);
  return ok ? n != 0 : defaultValue;
}

int KivReadIntegerOption(const QString& name, int defaultValue) {
  const QVariant v = ReadOption(name);
  if (!v.isValid()) return defaultValue;
  bool ok = false;
  const int n = v.toString().trimmed().toInt(&ok);
  return ok ? n : defaultValue;
}

QString KivReadStringOption(const QString& name, const QString& defaultValue) {
  const QVariant v = ReadOption(name);
  return v.isValid() ? v.toString() : defaultValue;
}

void KivSaveBoolOption(const QString& name, bool value) {
  SaveOption(name, value);
}

void KivSaveIntegerOption(const QString& name, int value) {
  SaveOption(name, value);
}

void KivSaveStringOption(const QString& name, const QString& value) {
  SaveOption(name, value);
}

void RegisterKivProcsUIUnit() {
  SetDefaultColorPalette();
  // Every window that shows crKivHand shows the pointing hand.
  SetProgramCursor(crKivHand, Qt::PointingHandCursor);
}

void UnRegisterKivProcsUIUnit() {
  ColorPalette.clear();
  RemoveProgramCursor(crKivHand);
}
