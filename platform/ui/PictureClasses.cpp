#include "PictureClasses.h"

#include <QFileInfo>
#include <vector>

namespace {
std::vector<TPictureClass>& Classes() {
  static std::vector<TPictureClass> classes;
  return classes;
}

QString Normal(QString extension) {
  if (extension.startsWith('.')) extension.remove(0, 1);
  return extension.toLower();
}
}  // namespace

void RegisterFileFormat(const QString& extension, const QString& description, TPictureLoader maker,
                        const QString& className, TGraphicMaker newGraphic) {
  const QString ext = Normal(extension);
  std::erase_if(Classes(), [&](const TPictureClass& c) { return c.Extension == ext; });
  Classes().push_back({ext, description, maker, className, newGraphic});
}

const TPictureClass* PictureClassByName(const QString& className) {
  if (className.isEmpty()) return nullptr;
  for (const TPictureClass& c : Classes())
    if (c.New && c.ClassName.compare(className, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

void UnregisterPictureClass(TPictureLoader maker) {
  std::erase_if(Classes(), [&](const TPictureClass& c) { return c.Make == maker; });
}

const TPictureClass* PictureClassForFile(const QString& fileName) {
  const QString ext = Normal(QFileInfo(fileName).suffix());
  if (ext.isEmpty()) return nullptr;
  for (const TPictureClass& c : Classes())
    if (c.Extension == ext) return &c;
  return nullptr;
}

QStringList PictureClassFilters() {
  QStringList out;
  for (const TPictureClass& c : Classes()) out << QStringLiteral("%1 (*.%2)").arg(c.Description, c.Extension);
  return out;
}

QStringList PictureClassPatterns() {
  QStringList out;
  for (const TPictureClass& c : Classes()) out << QStringLiteral("*.") + c.Extension;
  return out;
}
