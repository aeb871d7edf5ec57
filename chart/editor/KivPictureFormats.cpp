#include "KivPictureFormats.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <algorithm>

#include "KivBMPOptions.h"
#include "KivEMFOptions.h"
#include "KivBitmapFile.h"
#include "KivConst.h"
#include "KivEditorUnits.h"
#include "KivFormat.h"
#include "KivPanelRender.h"
#include "Streams.h"

namespace {

void WriteBytes(TStream& stream, const QByteArray& bytes) {
  if (!bytes.isEmpty()) stream.WriteBuffer(bytes.constData(), bytes.size());
}

std::unique_ptr<TGraphic> NewBitmap() {
  return std::make_unique<TBitmap>();
}

// Reads whatever Qt decodes: PNG, JPEG and SVG alike.
std::unique_ptr<TGraphic> NewPicture() {
  return std::make_unique<TGraphic>();
}

}  // namespace

// ---------------------------------------------------------------- bitmap

TBMPExportFormat::TBMPExportFormat() : FBitmapFilters(std::make_unique<TFilterItems>()) {}

TBMPExportFormat::~TBMPExportFormat() {
  delete FOptions.data();
}

QString TBMPExportFormat::Description() const {
  return KivMsg_AsBMP;
}

QString TBMPExportFormat::FileFilter() const {
  return KivMsg_BMPFilter;
}

TGraphicClass TBMPExportFormat::GraphicClass() const {
  return &NewBitmap;
}

QWidget* TBMPExportFormat::Options(bool create) {
  if (!FOptions && create) FOptions = new TBMPOptions(this);
  return FOptions.data();
}

void TBMPExportFormat::CheckProperties() {
  Options(true);
}

TPixelFormat TBMPExportFormat::PixelFormat() const {
  return FOptions ? TPixelFormat(std::max(0, FOptions->CBColors->currentIndex())) : pfDevice;
}

void TBMPExportFormat::SetPixelFormat(TPixelFormat value) {
  CheckProperties();
  FOptions->CBColors->setCurrentIndex(int(value));
}

bool TBMPExportFormat::Monochrome() const {
  return FOptions && FOptions->CBMono->isChecked();
}

void TBMPExportFormat::SetMonochrome(bool value) {
  CheckProperties();
  FOptions->CBMono->setChecked(value);
}

TPixelFormat TBMPExportFormat::EffectivePixelFormat() const {
  if (SourcePanel && SourcePanel->Canvas()->GetSupportsFullRotation()) return pf24bit;
  return Monochrome() ? pf1bit : PixelFormat();
}

TPixelFormat TBMPExportFormat::BitmapPixelFormat() const {
  for (int i = 0; i < FBitmapFilters->Count(); ++i)
    if (FBitmapFilters->Items(i)->Enabled) return pf24bit;
  return EffectivePixelFormat();
}

std::unique_ptr<TBitmap> TBMPExportFormat::InternalGetBitmap() {
  CheckPanel();
  CheckSize();
  // Filled with the panel's colour, drawn without the screen buffer.
  std::unique_ptr<TBitmap> bitmap(SourcePanel->KivCreateBitmap(
      SourcePanel->Color(), TRect{0, 0, PictureWidth, PictureHeight}, EffectivePixelFormat()));
  // Our bitmaps hold 24 bits: the drawing keeps only the colours the chosen depth has, so the
  // filters start from what a bitmap of that depth shows.
  bitmap->SetImage(KivImageAtPixelFormat(bitmap->Image(), EffectivePixelFormat()));
  bitmap->Make24();
  return bitmap;
}

std::unique_ptr<TBitmap> TBMPExportFormat::Bitmap() {
  CheckProperties();
  std::unique_ptr<TBitmap> bitmap = InternalGetBitmap();
  FBitmapFilters->ApplyTo(bitmap.get());
  return bitmap;
}

void TBMPExportFormat::SaveToStream(TStream& stream) {
  WriteBytes(stream, KivBitmapFileData(Bitmap()->Image(), BitmapPixelFormat()));
}

void TBMPExportFormat::DoCopyToClipboard() {
  TKivPanelRender::ToClipboard(KivImageAtPixelFormat(Bitmap()->Image(), BitmapPixelFormat()));
}

void KivSaveToBitmap(TCustomKivPanel* panel, const QString& fileName, const TRect& rect) {
  TBMPExportFormat format;
  format.SourcePanel = panel;
  format.PictureWidth = rect.Width();
  format.PictureHeight = rect.Height();
  format.SaveToFile(fileName);
}

// ---------------------------------------------------------------- metafile

QString TEMFExportFormat::Description() const {
  return KivMsg_AsEMF;
}

TEMFExportFormat::~TEMFExportFormat() {
  delete FOptions.data();
}

QString TEMFExportFormat::FileExtension() const {
  return GetEnhanced() ? QStringLiteral("svg") : QStringLiteral("svgz");
}

QString TEMFExportFormat::FileFilter() const {
  return KivMsg_SVGFilter;
}

QWidget* TEMFExportFormat::Options(bool create) {
  if (!FOptions && create) FOptions = new TEMFOptions;
  return FOptions.data();
}

void TEMFExportFormat::CheckProperties() {
  Options(true);
}

bool TEMFExportFormat::GetEnhanced() const {
  return !FOptions || FOptions->CBEnhanced->isChecked();
}

void TEMFExportFormat::SetEnhanced(bool value) {
  CheckProperties();
  FOptions->CBEnhanced->setChecked(value);
}

int TEMFExportFormat::FileFilterIndex() const {
  return GetEnhanced() ? DialogFilterIndex : DialogFilterIndex + 1;
}

void TEMFExportFormat::IncFileFilterIndex(int& counter) {
  DialogFilterIndex = ++counter;
  ++counter;  // the plain picture's entry
}

bool TEMFExportFormat::WantsFilterIndex(int index) {
  if (index == DialogFilterIndex) return true;
  if (index != DialogFilterIndex + 1) return false;
  SetEnhanced(false);
  return true;
}

TGraphicClass TEMFExportFormat::GraphicClass() const {
  return &NewPicture;
}

void TEMFExportFormat::SaveToStream(TStream& stream) {
  CheckPanel();
  CheckSize();
  std::unique_ptr<TMetafile>(SourcePanel->KivCreateMetafile(GetEnhanced(), PictureRect()))->SaveToStream(stream);
}

void TEMFExportFormat::DoCopyToClipboard() {
  SourcePanel->CopyToClipboardMetafile(GetEnhanced(), PictureRect());
}

// ---------------------------------------------------------------- registration

namespace {
constexpr TKivExportFormatClass kFormats[] = {&KivExportFormatClass<TBMPExportFormat>,
                                              &KivExportFormatClass<TEMFExportFormat>};

}  // namespace

void RegisterKivPictureFormatsUnit() {
  for (TKivExportFormatClass f : kFormats) RegisterKivExportFormat(f);
}

void UnRegisterKivPictureFormatsUnit() {
  for (TKivExportFormatClass f : kFormats) UnRegisterKivExportFormat(f);
}
