#include "KivExport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "KiEngineSeries.h"
#include "KiEngineSource.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormTagged.h"
#include "KivPreviewPanel.h"
#include "KivProcs.h"
#include "KivStore.h"
#include "KivStoreXLS.h"
#include "Kivtranslate.h"
#include "KivStringsEditor.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "StringList.h"
#include "SysUtils.h"

namespace {

constexpr int kMaxPictureSize = 3000;
constexpr int kSeriesDropDownWidth = 250;
constexpr int kSeriesComboInset = 14;
constexpr int kTextFilterCount = 5;
const char* const kBaseName = "Kivgraf";

QFileDialog* NewSaveDialog(QWidget* owner, const char* name) {
  auto* dialog = KivNamed(new QFileDialog(owner), name);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  return dialog;
}

// Runs a save dialog on filter with entry index (1-based) chosen, opening in folder with an
// empty file name; a name typed without extension gets defaultExtension (when given). On OK the
// file name and the entry the user left chosen.
bool RunSaveDialog(QFileDialog* dialog, const QString& filter, int index, const QString& folder,
                   const QString& defaultExtension, QString& fileName, int& chosen) {
  const QStringList names = KivFilterToNameFilters(filter);
  dialog->setNameFilters(names);
  if (index >= 1 && index <= names.size()) dialog->selectNameFilter(names[index - 1]);
  dialog->setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
  dialog->setDefaultSuffix(defaultExtension);
  // Selecting an empty name keeps the last one; the dialog's name box is emptied itself.
  if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->clear();
  if (ui::ShowModal(dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  fileName = dialog->selectedFiles().first();
  chosen = int(names.indexOf(dialog->selectedNameFilter())) + 1;
  return !fileName.isEmpty() && !QFileInfo(fileName).isDir();
}

QRadioButton* AddRadio(QGroupBox* group, const QString& caption, const char* name) {
  auto* radio = KivNamed(new QRadioButton(caption, group), name);
  group->layout()->addWidget(radio);
  return radio;
}

}  // namespace

// ---------------------------------------------------------------- form

TKivExportFormBase::TKivExportFormBase(QWidget* owner) : QDialog(owner) {
  setObjectName("KivExportForm");
  setWindowTitle("Export");
  PageControl = KivNamed(new QTabWidget(this), "PageControl");
  KivShowAllTabs(PageControl);

  // Picture
  TabPicture = KivAddSheet(PageControl, "TabPicture", "Picture");
  LFormat = KivNamed(new QLabel("&Format", TabPicture), "LFormat");
  LBFormat = KivNamed(new QListWidget(TabPicture), "LBFormat");
  LBFormat->setSortingEnabled(true);
  LFormat->setBuddy(LBFormat);
  PageOptions = KivNamed(new QTabWidget(TabPicture), "PageOptions");
  TabOptions = KivAddSheet(PageOptions, "TabOptions", "Options");
  TabSize = KivAddSheet(PageOptions, "TabSize", "Size");
  LWidth = KivNamed(new QLabel("&Width:", TabSize), "LWidth");
  EWidth = KivNamed(new QSpinBox(TabSize), "EWidth");
  LHeight = KivNamed(new QLabel("&Height:", TabSize), "LHeight");
  EHeight = KivNamed(new QSpinBox(TabSize), "EHeight");
  for (QSpinBox* e : {EWidth, EHeight}) e->setRange(0, kMaxPictureSize);
  LWidth->setBuddy(EWidth);
  LHeight->setBuddy(EHeight);
  CBAspect = KivCheckBox(TabSize, "CBAspect", "&Keep aspect ratio");
  CBAspect->setChecked(true);
  CBFileSize = KivCheckBox(TabSize, "CBFileSize", "&File size:");
  LFileSize = KivNamed(new QLabel("?", TabSize), "LFileSize");
  {
    auto* grid = new QGridLayout(TabSize);
    grid->addWidget(LWidth, 0, 0);
    grid->addWidget(EWidth, 0, 1);
    grid->addWidget(LHeight, 1, 0);
    grid->addWidget(EHeight, 1, 1);
    grid->addWidget(CBAspect, 2, 0, 1, 3);
    grid->addWidget(CBFileSize, 3, 0);
    grid->addWidget(LFileSize, 3, 1, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
    new QVBoxLayout(TabOptions);
    auto* left = new QVBoxLayout;
    left->addWidget(LFormat);
    left->addWidget(LBFormat);
    auto* row = new QHBoxLayout(TabPicture);
    row->addLayout(left);
    row->addWidget(PageOptions, 1);
    LBFormat->setMaximumWidth(140);
  }

  // Native
  TabNative = KivAddSheet(PageControl, "TabNative", "Native");
  CBNativeData = KivCheckBox(TabNative, "CBNativeData", "&Include Series data");
  CBNativeData->setChecked(true);
  RGNative = KivNamed(new QGroupBox("Format:", TabNative), "RGNative");
  new QVBoxLayout(RGNative);
  RBBinary = AddRadio(RGNative, "&Binary", "RBBinary");
  RBText = AddRadio(RGNative, "&Text", "RBText");
  RBXML = AddRadio(RGNative, "&XML", "RBXML");
  RBBinary->setChecked(true);
  CBNativeSize = KivCheckBox(TabNative, "CBNativeSize", "&File size:");
  LNativeSize = KivNamed(new QLabel("?", TabNative), "LNativeSize");
  BNativeView = KivNamed(new QPushButton("&View...", TabNative), "BNativeView");
  BNativeView->setEnabled(false);
  {
    auto* grid = new QGridLayout(TabNative);
    grid->addWidget(CBNativeData, 0, 0, 1, 2);
    grid->addWidget(RGNative, 1, 0, 1, 2);
    grid->addWidget(CBNativeSize, 2, 0);
    grid->addWidget(LNativeSize, 2, 1);
    grid->addWidget(BNativeView, 3, 0, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
  }

  // Data
  TabData = KivAddSheet(PageControl, "TabData", "Data");
  PanelData = KivNamed(new QWidget(TabData), "PanelData");
  LSeries = KivNamed(new QLabel("Se&ries:", PanelData), "LSeries");
  CBSeries = KivNamed(new QComboBox(PanelData), "CBSeries");
  CBSeries->view()->setMinimumWidth(kSeriesDropDownWidth);
  LSeries->setBuddy(CBSeries);
  RGData = KivNamed(new QGroupBox("&Format:", PanelData), "RGData");
  new QVBoxLayout(RGData);
  RBDataText = AddRadio(RGData, "Text", "RBDataText");
  RBDataXML = AddRadio(RGData, "XML", "RBDataXML");
  RBDataHTML = AddRadio(RGData, "HTML Table", "RBDataHTML");
  RBDataExcel = AddRadio(RGData, "Excel", "RBDataExcel");
  RBDataText->setChecked(true);
  GBInclude = KivNamed(new QGroupBox("&Include:", TabData), "GBInclude");
  new QVBoxLayout(GBInclude);
  CBIndex = KivCheckBox(GBInclude, "CBIndex", "Point &Index");
  CBLabels = KivCheckBox(GBInclude, "CBLabels", "Point &Labels");
  CBHeader = KivCheckBox(GBInclude, "CBHeader", "&Header");
  CBColors = KivCheckBox(GBInclude, "CBColors", "Point &Colors");
  CBLabels->setChecked(true);
  CBHeader->setChecked(true);
  for (QCheckBox* c : {CBIndex, CBLabels, CBHeader, CBColors}) GBInclude->layout()->addWidget(c);
  LDelimiter = KivNamed(new QLabel("&Delimiter:", TabData), "LDelimiter");
  CBDelimiter = KivNamed(new QComboBox(TabData), "CBDelimiter");
  CBDelimiter->addItems({"Space", "Tab", "Comma", "Colon", "Custom"});
  CBDelimiter->setCurrentIndex(dlTab);
  LDelimiter->setBuddy(CBDelimiter);
  ECustom = KivNamed(new QLineEdit(TabData), "ECustom");
  ECustom->setMaxLength(1);
  ECustom->setEnabled(false);
  ECustom->setFixedWidth(30);
  LQuotes = KivNamed(new QLabel("Text &Quotes:", TabData), "LQuotes");
  ETextQuotes = KivNamed(new QLineEdit(TabData), "ETextQuotes");
  ETextQuotes->setMaxLength(1);
  ETextQuotes->setFixedWidth(30);
  LQuotes->setBuddy(ETextQuotes);
  {
    auto* left = new QVBoxLayout(PanelData);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(LSeries);
    auto* series = new QHBoxLayout;
    series->addWidget(CBSeries, 1);
    series->addSpacing(kSeriesComboInset);
    left->addLayout(series);
    left->addWidget(RGData);
    left->addStretch(1);
    auto* delimiter = new QHBoxLayout;
    delimiter->addWidget(CBDelimiter);
    delimiter->addWidget(ECustom);
    auto* right = new QGridLayout;
    right->addWidget(GBInclude, 0, 0, 1, 2);
    right->addWidget(LDelimiter, 1, 0);
    right->addLayout(delimiter, 1, 1);
    right->addWidget(LQuotes, 2, 0);
    right->addWidget(ETextQuotes, 2, 1, Qt::AlignLeft);
    right->setRowStretch(3, 1);
    auto* row = new QHBoxLayout(TabData);
    row->addWidget(PanelData);
    row->addLayout(right, 1);
  }

  // Buttons
  BCopy = KivNamed(new QPushButton("&Copy", this), "BCopy");
  BSave = KivNamed(new QPushButton("&Save...", this), "BSave");
  BSend = KivNamed(new QPushButton("S&end...", this), "BSend");
  BClose = KivNamed(new QPushButton("Close", this), "BClose");
  BClose->setDefault(true);
  for (QPushButton* b : {BCopy, BSave, BSend}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BCopy);
  buttons->addWidget(BSave);
  buttons->addWidget(BSend);
  buttons->addStretch(1);
  buttons->addWidget(BClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl, 1);
  layout->addLayout(buttons);
  PanelData->setMinimumWidth(160);
  resize(520, 340);

  SavePicture = NewSaveDialog(this, "SavePicture");
  SaveNative = NewSaveDialog(this, "SaveNative");
  SaveData = NewSaveDialog(this, "SaveData");

  connect(PageControl, &QTabWidget::currentChanged, this, [this] { EnableButtons(); });
  connect(LBFormat, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FUpdating) SelectFormat(row);
  });
  connect(PageOptions, &QTabWidget::currentChanged, this, [this] {
    if (PageOptions->currentWidget() == TabSize) RefreshPictureSize();
  });
  connect(EWidth, &QSpinBox::valueChanged, this, [this] { SizeChanged(true); });
  connect(EHeight, &QSpinBox::valueChanged, this, [this] { SizeChanged(false); });
  connect(CBFileSize, &QCheckBox::toggled, this, [this] { RefreshPictureSize(); });
  connect(CBNativeSize, &QCheckBox::toggled, this, [this] { RefreshNativeSize(); });
  connect(CBNativeData, &QCheckBox::toggled, this, [this] { RefreshNativeSize(); });
  for (QRadioButton* r : {RBBinary, RBText, RBXML})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      RefreshNativeSize();
      EnableButtons();
    });
  for (QRadioButton* r : {RBDataText, RBDataXML, RBDataHTML, RBDataExcel})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) DataFormatChange();
    });
  connect(CBDelimiter, &QComboBox::currentIndexChanged, this, [this] { DelimiterChange(); });
  connect(BCopy, &QPushButton::clicked, this, [this] { BCopyClick(); });
  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(); });
  connect(BSend, &QPushButton::clicked, this, [this] { BSendClick(); });
  connect(BNativeView, &QPushButton::clicked, this, [this] { BNativeViewClick(); });
  connect(BClose, &QPushButton::clicked, this, &QDialog::accept);
}

TKivExportFormBase::~TKivExportFormBase() = default;

void TKivExportFormBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TKivExportFormBase::reject() {
  if (BClose->isVisibleTo(this))
    accept();
  else
    QDialog::reject();
}

void TKivExportFormBase::FormShow() {
  SetDataFormat(dfText);
  for (QFileDialog* d : {SavePicture, SaveNative, SaveData}) d->setSizeGripEnabled(true);
  if (auto* tagged = KivFormTagged<TCustomKivPanel>(this)) FPanel = tagged;
  if (FPanel) {
    auto updating = sysutils::ScopedAssign(FUpdating, true);
    EWidth->setValue(FPanel->Width());
    EHeight->setValue(FPanel->Height());
    FAspectRatio = FPanel->Height() ? double(FPanel->Width()) / FPanel->Height() : 0;
    PrepareOnShow();
    LBFormat->clear();
    FFormats.clear();
    FPictureFilter.clear();
    std::vector<std::unique_ptr<TKivExportFormat>> made;
    KivFillPictureDialog(FPictureFilter, FPanel, &made);
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) {
      return QString::localeAwareCompare(KivFormatListText(*a), KivFormatListText(*b)) < 0;
    });
    FFormats = std::move(made);
    for (const auto& format : FFormats) {
      auto* item = new QListWidgetItem(KivFormatListText(*format));
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(format.get())));
      LBFormat->addItem(item);
    }
    CBDelimiter->setCurrentIndex(dlTab);
    LBFormat->setCurrentRow(0);
    SelectFormat(0);
    EnableButtons();
  }
  KivTranslateControl(this);
  // Translated texts are often longer than the English ones.
  if (isWindow()) resize(size().expandedTo(minimumSizeHint()));
}

void TKivExportFormBase::PrepareOnShow() {
  PageControl->setTabVisible(PageControl->indexOf(TabData), false);
  CBNativeData->setVisible(false);
}

TKivExportFormat* TKivExportFormBase::SelectedFormat() const {
  const QListWidgetItem* item = LBFormat->currentItem();
  return item ? static_cast<TKivExportFormat*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TKivExportFormBase::SelectFormat(int row) {
  if (row < 0 || row >= LBFormat->count()) return;
  LBFormat->setCurrentRow(row);
  for (QWidget* w : TabOptions->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->hide();
  QWidget* options = SelectedFormat()->Options(true);
  const bool visible = options && !options->findChildren<QWidget*>().isEmpty();
  PageOptions->setTabVisible(PageOptions->indexOf(TabOptions), visible);
  if (visible) {
    PageOptions->setCurrentWidget(TabOptions);
    if (options->parentWidget() != TabOptions) KivPlaceOnPage(options, TabOptions);
    options->show();
    KivTranslateControl(options);
    if (isWindow()) resize(size().expandedTo(minimumSizeHint()));
  } else {
    PageOptions->setCurrentWidget(TabSize);
  }
  RefreshPictureSize();
}

void TKivExportFormBase::SizeChanged(bool widthChanged) {
  if (FUpdating || !isVisible()) return;
  if (CBAspect->isChecked() && FAspectRatio != 0) {
    auto updating = sysutils::ScopedAssign(FUpdating, true);
    if (widthChanged)
      EHeight->setValue(int(Round(EWidth->value() / FAspectRatio)));
    else
      EWidth->setValue(int(Round(EHeight->value() * FAspectRatio)));
  }
  RefreshPictureSize();
}

void TKivExportFormBase::RefreshPictureSize() {
  TKivExportFormat* format = SelectedFormat();
  if (!CBFileSize->isChecked() || !format) {
    LFileSize->setText("?");
    return;
  }
  // Measured at the size the edits ask for: what "Save" would write.
  format->PictureWidth = EWidth->value();
  format->PictureHeight = EHeight->value();
  TMemoryStream stream;
  format->SaveToStream(stream);
  LFileSize->setText(KivFormatMessage(KivMsg_FileSize, {QString::number(stream.Size())}));
}

void TKivExportFormBase::RefreshNativeSize() {
  if (!CBNativeSize->isChecked() || !FPanel) {
    LNativeSize->setText("?");
    return;
  }
  TMemoryStream stream;
  CreateNativeStream(stream);
  LNativeSize->setText(KivFormatMessage(KivMsg_FileSize, {QString::number(stream.Size())}));
}

void TKivExportFormBase::EnableButtons() {
  QWidget* tab = PageControl->currentWidget();
  const bool native = tab == TabNative;
  const bool nativeText = NativeFormat() != nfBinary;
  bool copy = tab == TabPicture || (tab == TabData && ExistData()) || (native && nativeText);
  const bool save = copy || native;
  if (tab == TabData && DataFormat() == dfExcel) copy = false;
  BCopy->setEnabled(copy);
  BSave->setEnabled(save);
  BSend->setEnabled(save && KivEmailAvailable());
  BNativeView->setEnabled(native && nativeText);
}

// ---------------------------------------------------------------- choices

TKivExportFormBase::TDataFormat TKivExportFormBase::DataFormat() const {
  if (RBDataXML->isChecked()) return dfXML;
  if (RBDataHTML->isChecked()) return dfHTML;
  if (RBDataExcel->isChecked()) return dfExcel;
  return dfText;
}

void TKivExportFormBase::SetDataFormat(TDataFormat format) {
  QRadioButton* radios[] = {RBDataText, RBDataXML, RBDataHTML, RBDataExcel};
  radios[format]->setChecked(true);
  DataFormatChange();
}

void TKivExportFormBase::DataFormatChange() {
  CBDelimiter->setEnabled(DataFormat() == dfText);
  ECustom->setEnabled(CBDelimiter->isEnabled());
  EnableButtons();
}

void TKivExportFormBase::DelimiterChange() {
  const bool custom = CBDelimiter->currentIndex() == dlCustom;
  ECustom->setEnabled(custom);
  if (custom && isVisible()) ECustom->setFocus();
}

TKivExportFormBase::TNativeFormat TKivExportFormBase::NativeFormat() const {
  if (RBText->isChecked()) return nfText;
  if (RBXML->isChecked()) return nfXML;
  return nfBinary;
}

QChar TKivExportFormBase::Separator() const {
  switch (CBDelimiter->currentIndex()) {
    case dlSpace: return u' ';
    case dlComma: return u',';
    case dlColon: return u';';
    case dlCustom: return ECustom->text().isEmpty() ? QChar(u' ') : ECustom->text().at(0);
    default: return u'\t';
  }
}

QString TKivExportFormBase::NativeExtension() const {
  switch (NativeFormat()) {
    case nfText: return QStringLiteral("txt");
    case nfXML: return QStringLiteral("xml");
    default: return KivMsg_KivExtension;
  }
}

QString TKivExportFormBase::NativeFilter() const {
  const QString ext = NativeExtension();
  return KivMsg_NativeFilter + QStringLiteral(" (*.") + ext + QStringLiteral(")|*.") + ext;
}

QString TKivExportFormBase::DataFilter() {
  return QStringList{KivMsg_TextFilter1, KivMsg_TextFilter2, KivMsg_TextFilter3, KivMsg_TextFilter4,
                     KivMsg_TextFilter5, KivMsg_XMLFilter,   KivMsg_HTMLFilter,  KivMsg_ExcelFilter}
      .join(u'|');
}

int TKivExportFormBase::DataFilterIndex() const {
  const TDataFormat format = DataFormat();
  if (format == dfText) return std::max(0, CBDelimiter->currentIndex()) + 1;
  return kTextFilterCount + int(format);
}

// ---------------------------------------------------------------- output

void TKivExportFormBase::CreateNativeStream(TStream& stream) {
  SaveKivToStream(FPanel, stream);
}

void TKivExportFormBase::DoSaveNativeToFile(const QString& fileName, bool /*includeData*/) {
  SaveKivToFile(FPanel, fileName);
}

QString TKivExportFormBase::NativeText() {
  TStringStream stream;
  CreateNativeStream(stream);
  return QString::fromStdString(stream.DataString());
}

void TKivExportFormBase::WritePicture(TKivExportFormat* format, const QString& fileName) {
  format->PictureWidth = EWidth->value();
  format->PictureHeight = EHeight->value();
  format->SaveToFile(fileName);
}

void TKivExportFormBase::WriteNative(const QString& fileName) {
  DoSaveNativeToFile(fileName, CBNativeData->isChecked());
}

void TKivExportFormBase::WriteData(const QString& fileName) {
  const std::unique_ptr<TSeriesData> data = CreateData();
  if (data) data->SaveToFile(fileName);
}

void TKivExportFormBase::BCopyClick() {
  QWidget* tab = PageControl->currentWidget();
  if (tab == TabPicture) {
    TKivExportFormat* format = SelectedFormat();
    if (!format) return;
    format->PictureWidth = EWidth->value();
    format->PictureHeight = EHeight->value();
    format->CopyToClipboard();
  } else if (tab == TabData) {
    TKivHourGlass wait;
    if (const std::unique_ptr<TSeriesData> data = CreateData()) data->CopyToClipboard();
  } else if (NativeFormat() != nfBinary) {
    QGuiApplication::clipboard()->setText(NativeText());
  }
}

void TKivExportFormBase::BSaveClick() {
  QWidget* tab = PageControl->currentWidget();
  QString fileName;
  int chosen = 0;
  if (tab == TabPicture) {
    TKivExportFormat* selected = SelectedFormat();
    if (!selected || !RunSaveDialog(SavePicture, FPictureFilter, selected->FileFilterIndex(), FInitialFolder,
                                    selected->FileExtension(), fileName, chosen))
      return;
    // The format that writes the chosen file's extension, else the selected one.
    TKivExportFormat* format = selected;
    const QString suffix = QFileInfo(fileName).suffix();
    for (const auto& f : FFormats)
      if (suffix.compare(f->FileExtension(), Qt::CaseInsensitive) == 0) {
        format = f.get();
        break;
      }
    TKivHourGlass wait;
    WritePicture(format, fileName);
  } else if (tab == TabNative) {
    if (!RunSaveDialog(SaveNative, NativeFilter(), 1, FInitialFolder, NativeExtension(), fileName, chosen))
      return;
    const QFileInfo info(fileName);
    TKivHourGlass wait;
    WriteNative(info.dir().filePath(info.completeBaseName() + u'.' + NativeExtension()));
  } else {
    if (!RunSaveDialog(SaveData, DataFilter(), DataFilterIndex(), FInitialFolder, QString(), fileName,
                       chosen))
      return;
    // An XML, HTML or Excel entry decides the format; any other entry means text, with the
    // delimiter as it is.
    SetDataFormat(chosen > kTextFilterCount ? TDataFormat(chosen - kTextFilterCount) : dfText);
    TKivHourGlass wait;
    WriteData(fileName);
  }
}

void TKivExportFormBase::BSendClick() {
  QWidget* tab = PageControl->currentWidget();
  QString extension;
  if (tab == TabPicture) {
    if (!SelectedFormat()) return;
    extension = SelectedFormat()->FileExtension();
  } else if (tab == TabNative) {
    extension = NativeExtension();
  } else {
    extension = KivPatternExtension(DataFilter(), DataFilterIndex());
  }
  const QString fileName = QDir(KivTempFolder()).filePath(QString::fromLatin1(kBaseName) + u'.' + extension);
  {
    TKivHourGlass wait;
    if (tab == TabPicture)
      WritePicture(SelectedFormat(), fileName);
    else if (tab == TabNative)
      WriteNative(fileName);
    else
      WriteData(fileName);
  }
  // The file stays in the process's folder: the mail program may read it after the hand-over.
  InternalKivEmailFile(fileName, QString::fromLatin1(kBaseName));
}

void TKivExportFormBase::BNativeViewClick() {
  QString text = NativeText();
  KivEditStrings(this, text, true);
}

// ---------------------------------------------------------------- charts

TCustomAxisPanel* TKivExportForm::Chart() const {
  return dynamic_cast<TCustomAxisPanel*>(Panel());
}

void TKivExportForm::PrepareOnShow() {
  // Any panel keeps the "Data" tab here; without series its buttons are off (ExistData).
  TCustomAxisPanel* chart = Chart();
  CBSeries->clear();
  CBSeries->addItem(KivMsg_All, QVariant::fromValue(static_cast<void*>(nullptr)));
  std::vector<TChartSeries*> list;
  if (chart)
    for (int i = 0; i < chart->SeriesCount(); ++i) list.push_back(chart->Series(i));
  TStringList items;
  FillSeriesItems(&items, list);
  for (int i = 0; i < items.Count(); ++i)
    CBSeries->addItem(QString::fromStdString(items.Strings(i)), QVariant::fromValue(items.GetObject(i)));
  CBSeries->setCurrentIndex(0);
}

bool TKivExportForm::ExistData() const {
  const TCustomAxisPanel* chart = Chart();
  return chart && chart->SeriesCount() > 0;
}

std::unique_ptr<TSeriesData> TKivExportFormBase::CreateData() {
  return nullptr;
}

std::unique_ptr<TSeriesData> TKivExportForm::CreateData() {
  TCustomAxisPanel* chart = Chart();
  if (!chart) return nullptr;
  auto* series = static_cast<TChartSeries*>(CBSeries->currentData().value<void*>());
  std::unique_ptr<TSeriesData> data;
  switch (DataFormat()) {
    case dfText: {
      auto text = std::make_unique<TSeriesDataText>(chart, series);
      text->SetFieldSeparator(Separator());
      text->SetQuoteText(ETextQuotes->text());
      data = std::move(text);
      break;
    }
    case dfXML: data = std::make_unique<TSeriesDataXML>(chart, series); break;
    case dfHTML: data = std::make_unique<TSeriesDataHTML>(chart, series); break;
    case dfExcel: data = std::make_unique<TSeriesDataXLS>(chart, series); break;
  }
  data->SetShowLabelColumn(CBLabels->isChecked());
  data->SetShowIndexColumn(CBIndex->isChecked());
  data->SetIncludeHeader(CBHeader->isChecked());
  data->SetShowColorColumn(CBColors->isChecked());
  return data;
}

void TKivExportForm::CreateNativeStream(TStream& stream) {
  TCustomAxisPanel* chart = Chart();
  if (!chart) return TKivExportFormBase::CreateNativeStream(stream);
  const bool data = CBNativeData->isChecked();
  if (NativeFormat() == nfXML)
    SaveChartToXMLStream(chart, stream, data, true);
  else
    SaveChartToStream(chart, stream, data, NativeFormat() == nfText);
}

void TKivExportForm::DoSaveNativeToFile(const QString& fileName, bool includeData) {
  TCustomAxisPanel* chart = Chart();
  if (!chart) return TKivExportFormBase::DoSaveNativeToFile(fileName, includeData);
  if (NativeFormat() == nfXML)
    SaveChartToXMLFile(chart, fileName, includeData, true);
  else
    SaveChartToFile(chart, fileName, includeData, NativeFormat() == nfText);
}

void KivExport(QWidget* owner, TCustomKivPanel* panel, const QString& initialFolder) {
  std::unique_ptr<TKivExportForm> form(KivCreateForm<TKivExportForm>(owner));
  form->SetPanel(panel);
  form->SetInitialFolder(initialFolder);
  ui::ShowModal(form.get());
}
