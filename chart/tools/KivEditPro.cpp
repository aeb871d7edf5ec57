#include "KivEditPro.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QDialog>
#include <QPainter>
#include <QVBoxLayout>

#include "PictureClasses.h"
#include "KivConst.h"
#include "KivEdiSeri.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProcs.h"
#include "KivExportFormat.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "ModalDialog.h"
#include "Streams.h"
#include "KivToolsUnits.h"

QString SaveChartDialog(TCustomChart* chart, QWidget* owner) {
  QString filter = KivMsg_KivFiles + " (*." + KivMsg_KivExtension + ")|*." + KivMsg_KivExtension;
  // The formats, the list and the dialog go on every path.
  std::vector<std::unique_ptr<TKivExportFormat>> formats;
  KivFillPictureDialog(filter, chart, &formats);
  const QStringList names = KivFilterToNameFilters(filter);
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(names);
  // A name typed without extension gets the chosen entry's: the chart extension only for a chart
  // file, as "name.kiv" holding a bitmap could not be opened as a chart. The suffix follows the
  // entry while the dialog runs, so that the overwrite question asks about the name written.
  const auto extensionOf = [&](const QString& entry) {
    const int at = int(names.indexOf(entry)) + 1;
    return at <= 1 ? QString(KivMsg_KivExtension) : KivPatternExtension(filter, at);
  };
  const auto suffixFor = [&](const QString& entry) { dialog.setDefaultSuffix(extensionOf(entry)); };
  suffixFor(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixFor);
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return QString();
  const int index = int(names.indexOf(dialog.selectedNameFilter())) + 1;
  suffixFor(dialog.selectedNameFilter());
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return QString();
  QString fileName = files.first();
  // The dialog leaves the suffix off where the name typed is also a folder of the process's
  // working folder: the file must still get its extension.
  const QString extension = extensionOf(dialog.selectedNameFilter());
  if (QFileInfo(fileName).suffix().isEmpty() && !extension.isEmpty()) fileName += "." + extension;
  if (index <= 1) {
    SaveChartToFile(chart, fileName, true, false);
  } else {
    for (auto& format : formats)
      if (format->WantsFilterIndex(index)) {
        format->SaveToFile(fileName);
        break;
      }
  }
  return fileName;
}

// ================================================================ chart picture

TChartImage::TChartImage() = default;

TChartImage::~TChartImage() {
  if (!FOwnsChart) (void)FChart.release();
}

TChart* TChartImage::Chart() {
  if (!FChart) {
    FChart = std::make_unique<TChart>(nullptr);
    FChart->SetBufferedDisplay(false);
    FOwnsChart = true;
  }
  return FChart.get();
}

int TChartImage::Width() const {
  return const_cast<TChartImage*>(this)->Chart()->Width();
}

int TChartImage::Height() const {
  return const_cast<TChartImage*>(this)->Chart()->Height();
}

void TChartImage::SetChart(TChart* chart) {
  // Its own chart handed back stays as it is, not freed and still the picture's to free: taken
  // as a chart not owned it would never be freed, and replaced by itself it would be freed under
  // the caller's hands.
  if (chart == nullptr || chart != FChart.get()) {
    if (!FOwnsChart) (void)FChart.release();
    FChart.reset(chart);
    FOwnsChart = false;
  }
  Changed();
}

void TChartImage::Assign(const TChartImage* source) {
  if (source == nullptr || !source->FChart) return;
  Chart()->Assign(source->FChart.get());
}

void TChartImage::Draw(TCanvas* canvas, const TRect& rect) const {
  canvas->PainterForFill()->fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                                     Qt::white);
  const_cast<TChartImage*>(this)->Chart()->Draw(canvas, rect);
}

void TChartImage::SetTransparent(bool /*value*/) {
  Chart()->SetColor(clNone);
}

bool TChartImage::ReadData(TStream& stream) {
  TCustomAxisPanel* chart = Chart();
  LoadChartFromStream(chart, stream);
  FChart->SetBufferedDisplay(false);
  return true;
}

void TChartImage::WriteData(TStream& stream) const {
  SaveChartToStream(const_cast<TChartImage*>(this)->Chart(), stream, true, false);
}

std::unique_ptr<TGraphic> TChartImage::Clone() const {
  auto copy = std::make_unique<TChartImage>();
  copy->AssignTransparency(*this);
  if (!FChart) return copy;
  TMemoryStream data;
  WriteData(data);
  data.Seek(0, soBeginning);
  copy->ReadData(data);
  return copy;
}

bool TChartImage::LoadFromFile(const QString& fileName) {
  TFileStream file(fileName.toStdString(), fmOpenRead);
  ReadData(file);
  return true;
}

void TChartImage::SaveToFile(const QString& fileName) {
  SaveChartToFile(Chart(), fileName, true, false);
}

void TChartImage::Clear() {
  // A chart handed in belongs to someone else and stays this picture's content.
  if (!FOwnsChart) return;
  FChart.reset();
  SetImage(QImage());
}

void TChartImage::Refresh() const {
  if (!FChart) return;
  std::unique_ptr<TBitmap> bitmap(FChart->KivCreateBitmap());
  StoreImage(bitmap ? bitmap->Image() : QImage());
}

// ================================================================ one series

void EditOneSeries(QWidget* owner, TChartSeries* series) {
  const TKivFormClass* formClass = series ? SeriesEditorForm(series) : nullptr;
  if (!formClass) return;
  QWidget* page = formClass->CreateForm(KivFormOwner(owner));
  auto* dialog = dynamic_cast<QDialog*>(page);
  std::unique_ptr<QDialog> frame;
  if (!dialog) {
    // A page that is no dialog of its own is shown inside one.
    frame = std::make_unique<QDialog>(KivFormOwner(owner));
    auto* layout = new QVBoxLayout(frame.get());
    page->setParent(frame.get());
    layout->addWidget(page);
    dialog = frame.get();
  }
  std::unique_ptr<QWidget> owned(frame ? nullptr : page);
  KivSetDialogForm(dialog);
  // Only the system menu: no minimise, maximise or help buttons.
  dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QString caption = KivMsg_Editing;
  caption.replace(QStringLiteral("%s"), QString::fromStdString(series->Name()));
  dialog->setWindowTitle(caption);
  KivSetFormTag(page, series);
  ui::ShowModal(dialog);
}

// ================================================================ registration

namespace {
std::unique_ptr<TGraphic> NewChartImage() {
  return std::make_unique<TChartImage>();
}

std::unique_ptr<TGraphic> MakeChartImage(const QString& fileName) {
  auto image = std::make_unique<TChartImage>();
  if (!image->LoadFromFile(fileName)) return nullptr;
  return image;
}

}  // namespace

void RegisterKivEditProUnit() {
  RegisterFileFormat(QStringLiteral("kiv"), QStringLiteral("Kivgraf"), &MakeChartImage, QStringLiteral("TChartImage"),
                     &NewChartImage);
}

void UnRegisterKivEditProUnit() {
  UnregisterPictureClass(&MakeChartImage);
}
