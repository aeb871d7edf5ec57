#include "KivExportFormats.h"

#include <QBuffer>
#include <QImageWriter>
#include <QStringList>
#include <stdexcept>

#include "KivConst.h"
#include "Streams.h"

namespace {
struct TRegistered {
  int Handle;
  TKivExportFormatClass Create;
};
std::vector<TRegistered>& Registry() {
  static std::vector<TRegistered> formats;
  return formats;
}
}  // namespace

void TKivExportFormat::CheckPanel() const {
  if (SourcePanel == nullptr) throw std::runtime_error(KivMsg_ExportPanelNotSet.toStdString());
}

void TKivExportFormat::CheckSize() {
  if (PictureWidth == 0) PictureWidth = SourcePanel->Width();
  if (PictureHeight == 0) PictureHeight = SourcePanel->Height();
}

void TKivExportFormat::SaveToFile(const QString& fileName) {
  CheckPanel();
  CheckSize();
  TFileStream file(fileName.toStdString(), fmCreate);
  SaveToStream(file);
}

QString TBMPExportFormat::Description() const {
  return KivMsg_AsBMP;
}

QString TBMPExportFormat::FileFilter() const {
  return KivMsg_BMPFilter;
}

void TBMPExportFormat::SaveToStream(TStream& stream) {
  CheckPanel();
  CheckSize();
  std::unique_ptr<TBitmap> bitmap(
      SourcePanel->KivCreateBitmap(SourcePanel->Color(), TRect{0, 0, PictureWidth, PictureHeight}, pf24bit));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bitmap->Image().save(&buffer, "BMP");
  if (!bytes.isEmpty()) stream.WriteBuffer(bytes.constData(), bytes.size());
}

int RegisterKivExportFormat(TKivExportFormatClass create) {
  static int next = 0;
  Registry().push_back({++next, std::move(create)});
  return next;
}

void UnRegisterKivExportFormat(int handle) {
  auto& r = Registry();
  std::erase_if(r, [handle](const TRegistered& f) { return f.Handle == handle; });
}

int KivExportFormatCount() {
  return int(Registry().size());
}

void KivFillPictureDialog(QString& filter, TCustomKivPanel* panel,
                          std::vector<std::unique_ptr<TKivExportFormat>>* formats) {
  // Pairs of description and pattern: the entries already in the filter.
  int counter = int(filter.split(u'|', Qt::SkipEmptyParts).size() / 2);
  for (const TRegistered& entry : Registry()) {
    std::unique_ptr<TKivExportFormat> format = entry.Create();
    format->SourcePanel = panel;
    format->IncFileFilterIndex(counter);
    if (!filter.isEmpty()) filter += u'|';
    filter += format->FileFilter();
    if (formats) formats->push_back(std::move(format));
  }
}

QStringList KivFilterToNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList names;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& name = parts[i];
    const QString pattern = QString(parts[i + 1]).replace(u';', u' ');
    names << (name.contains(u'(') ? name : name + " (" + pattern + ")");
  }
  return names;
}

namespace {
[[maybe_unused]] const int kBitmapFormat = RegisterKivExportFormat([] { return std::make_unique<TBMPExportFormat>(); });
}  // namespace
