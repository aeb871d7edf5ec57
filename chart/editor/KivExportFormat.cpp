#include "KivExportFormat.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

#include "Filer.h"
#include "KiEngineSeries.h"
#include "KivConst.h"
#include "KivEditorUnits.h"
#include "KivHTML.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "Streams.h"

namespace {

std::vector<TKivExportFormatClass>& Registry() {
  static std::vector<TKivExportFormatClass> formats;
  return formats;
}

constexpr int kFilerBuffer = 4096;
const char* const kMailProgram = "xdg-email";

}  // namespace

// ---------------------------------------------------------------- format

void TKivExportFormat::CheckPanel() const {
  if (SourcePanel == nullptr) throw ChartException(KivMsg_ExportPanelNotSet);
}

void TKivExportFormat::CheckSize() {
  if (PictureWidth == 0) PictureWidth = SourcePanel->Width();
  if (PictureHeight == 0) PictureHeight = SourcePanel->Height();
}

void TKivExportFormat::CopyToClipboard() {
  CheckPanel();
  Options(true);
  CheckSize();
  DoCopyToClipboard();
}

void TKivExportFormat::SaveToFile(const QString& fileName) {
  CheckPanel();
  Options(true);
  CheckSize();
  TFileStream file(fileName.toStdString(), fmCreate);
  SaveToStream(file);
}

void TKivExportFormat::SaveToFile(TKivExportFormatClass format, TCustomKivPanel* panel, const QString& fileName) {
  std::unique_ptr<TKivExportFormat> f = format();
  f->SourcePanel = panel;
  f->SaveToFile(fileName);
}

// ---------------------------------------------------------------- registry

void RegisterKivExportFormat(TKivExportFormatClass format) {
  Registry().push_back(format);
}

void UnRegisterKivExportFormat(TKivExportFormatClass format) {
  std::erase(Registry(), format);
}

std::vector<TKivExportFormatClass> KivExportFormats() {
  return Registry();
}

void KivFillPictureDialog(QString& filter, TCustomKivPanel* panel,
                          std::vector<std::unique_ptr<TKivExportFormat>>* formats) {
  // The numbering leaves room for one entry already present (the chart file's own).
  int counter = filter.isEmpty() ? 0 : 1;
  for (TKivExportFormatClass cls : Registry()) {
    std::unique_ptr<TKivExportFormat> format = cls();
    format->SourcePanel = panel;
    format->IncFileFilterIndex(counter);
    if (!filter.isEmpty()) filter += u'|';
    filter += format->FileFilter();
    if (formats) formats->push_back(std::move(format));
  }
}

QString KivPatternExtension(const QString& filter, int index) {
  const QStringList parts = filter.split(u'|');
  const int at = 2 * (index - 1) + 1;
  if (index < 1 || at >= parts.size()) return QString();
  return QFileInfo(parts[at].section(u';', 0, 0)).suffix();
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

QString KivFormatListText(const TKivExportFormat& format) {
  return format.Description().remove(u'&');
}

std::unique_ptr<TGraphic> WithFileExtension(const QString& extension) {
  for (TKivExportFormatClass cls : Registry()) {
    const std::unique_ptr<TKivExportFormat> format = cls();
    if (extension.compare(u'.' + format->FileExtension(), Qt::CaseInsensitive) != 0) continue;
    const TGraphicClass graphic = format->GraphicClass();
    return graphic ? graphic() : nullptr;
  }
  return nullptr;
}

// Image tags of HTML texts find their pictures through the registry.
void RegisterKivExportFormatUnit() {
  GraphicFileExtension = &WithFileExtension;
}

void UnRegisterKivExportFormatUnit() {
  if (GraphicFileExtension == &WithFileExtension) GraphicFileExtension = nullptr;
}

bool KivExportSavePanel(TKivExportFormatClass format, TCustomKivPanel* panel) {
  std::unique_ptr<TKivExportFormat> f = format();
  f->SourcePanel = panel;
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(KivFilterToNameFilters(f->FileFilter()));
  dialog.setDefaultSuffix(f->FileExtension());
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  f->SaveToFile(dialog.selectedFiles().first());
  return true;
}

// ---------------------------------------------------------------- panel files

void SaveKivToStream(TCustomKivPanel* panel, TStream& stream) {
  TWriter writer(stream, kFilerBuffer);
  writer.WriteRootComponent(panel);
  writer.FlushBuffer();
}

void SaveKivToFile(TCustomKivPanel* panel, const QString& fileName) {
  TFileStream file(fileName.toStdString(), fmCreate);
  const bool wasVisible = panel->Visible();
  panel->SetVisible(true);
  sysutils::ScopeGuard restore([&] { panel->SetVisible(wasVisible); });
  SaveKivToStream(panel, file);
}

void LoadKivFromStream(TCustomKivPanel* panel, TStream& stream) {
  TReader reader(stream, kFilerBuffer);
  reader.ReadRootComponent(panel);
}

void LoadKivFromFile(TCustomKivPanel* panel, const QString& fileName) {
  TFileStream file(fileName.toStdString(), fmOpenRead);
  LoadKivFromStream(panel, file);
}

// ---------------------------------------------------------------- mail

QString KivTempFolder() {
  // Per process: two programs never write over each other's files; gone at exit.
  static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kivgraf-XXXXXX"));
  if (!folder.isValid()) throw ChartException(KivMsg_CanNotFindTempPath);
  return folder.path();
}

namespace {
std::optional<bool> emailAvailable;
}

bool KivEmailAvailable() {
  // Asked once: the answer holds for the rest of the run.
  if (!emailAvailable)
    emailAvailable = !QStandardPaths::findExecutable(QString::fromLatin1(kMailProgram)).isEmpty();
  return *emailAvailable;
}

void KivForgetEmailAvailable() {
  emailAvailable.reset();
}

void InternalKivEmailFile(const QString& fileName, const QString& subject) {
  QProcess mail;
  mail.setProgram(QString::fromLatin1(kMailProgram));
  mail.setArguments({QStringLiteral("--subject"), subject, QStringLiteral("--attach"),
                     QFileInfo(fileName).absoluteFilePath()});
  mail.setProcessChannelMode(QProcess::ForwardedChannels);
  mail.start();
  // The mail program's "required tool not found".
  constexpr int kNotStarted = 3;
  if (!mail.waitForStarted(-1))
    throw ChartException(KivFormatMessage(KivMsg_CanNotEmailChart, {QString::number(kNotStarted)}));
  mail.waitForFinished(-1);
  // Ended by a signal (its window or terminal closed, killed): the mail may not have gone, so
  // that is a failure too, with the code a shell gives it (128 + the signal).
  const int code = mail.exitStatus() == QProcess::CrashExit ? 128 + mail.exitCode() : mail.exitCode();
  if (code != 0) throw ChartException(KivFormatMessage(KivMsg_CanNotEmailChart, {QString::number(code)}));
}

// ---------------------------------------------------------------- help files

QString GetRegistryHelpPath(const QString& helpFile) {
  QSettings settings(QSettings::SystemScope, QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
  settings.beginGroup(QStringLiteral("Help"));
  if (!settings.contains(helpFile)) return QString();
  return QDir(settings.value(helpFile).toString()).filePath(helpFile);
}
