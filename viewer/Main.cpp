#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QStyle>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <cstring>

#include "ChartdisplayHost.h"
#include "Confighome.h"
#include "Devicethread.h"
#include "FormatSettings.h"
#include "KivChart.h"
#include "KivComma.h"
#include "KivEditPro.h"
#include "KivLisB.h"
#include "KivPanelHost.h"
#include "Numeric.h"
#include "KivScroB.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "Kivrussian.h"
#include "Modbus.h"
#include "ModalDialog.h"
#include "Portparamunit.h"
#include "ScopeGuard.h"
#include "Streams.h"
#include "Unitsearchdev.h"
#include "Warning.h"

namespace {

const QString ReadInfoFailed = QStringLiteral("Ошибка получения информации об архиве или архив пуст!");

// Every control that starts or changes a device operation, bound to its action: text, enabled
// state and click follow the action.
QPushButton* ActionButton(QAction* action, QWidget* parent, const QString& objectName) {
  auto* b = new QPushButton(action->text(), parent);
  b->setObjectName(objectName);
  b->setEnabled(action->isEnabled());
  QObject::connect(action, &QAction::changed, b, [b, action] {
    b->setText(action->text());
    b->setEnabled(action->isEnabled());
  });
  QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
  return b;
}

QLineEdit* LabeledEdit(const QString& label, const QString& text, const QString& objectName, QWidget* parent,
                       QFormLayout* form) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(objectName);
  form->addRow(label, e);
  return e;
}

// The fields show whole seconds: the nearest one, not the one before (the chart's 16:00:00 may come
// back from its scales as 15:59:59.9).
QDateTime ToQDateTime(TDateTime value) {
  const qint64 seconds = std::llround(double(DateTimeToMSecs(value)) / 1000);
  return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).addSecs(seconds);
}

QString UsageNotes() {
  // The batch lines name the program as installed ("ostrilo"): a line copied into a shell with
  // the name capitalised would not find the program.
  return QStringLiteral(
      "1. Настройки порта на компьютере и на интерфейсе RS-485 прибора должны совпадать "
      "(например 115200 / 8 / нет / 1).\n"
      "2. Чтение архива прибора за интервал времени: вкладка \"Архивы\", страница \"Читать заданный "
      "диапазон\".\n"
      "3. Экспорт в Excel через редактор графика (Графики->Edit->Экспорт->Данные->Excel->Сохранить…).\n"
      "4. Левая кнопка мыши увеличивает участок графика, правая сдвигает его.\n"
      "5. Пакетный режим:\n"
      "ostrilo <port> <speed> <data-bits> <parity> <stop-bits> <dev addr> <type> <out-file> <cmd> <parameters>\n"
      "ostrilo COM5 9600 8 n 1 1 XLS output.xls read_volume 4\n"
      "ostrilo COM5 9600 8 n 1 1 TXT output.txt read_time_interval 1982.05.15-18:23:00 1984.05.03-06:45:00");
}

// Typing into a date or time field overwrites the section under the cursor, as a date picker
// does: the toolkit's field takes digits only into a selected section, so a click into a date and
// typing would be ignored. Any separator the user types (":", ".", "/", "-", a blank) moves on to
// the next section, except right after a section filled up (the field has moved on by itself):
// "16:00:00", "16.00.00", "7:8:9" and "160000" all give the time they say.
class SectionTyping : public QObject {
 public:
  explicit SectionTyping(QDateTimeEdit* edit) : QObject(edit), FEdit(edit) { edit->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != FEdit || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift (":" needs it on most layouts) and the other modifiers arrive as keys of their own;
    // they type nothing, so the field is where the last character left it.
    if (IsModifier(key->key())) return false;
    const QString text = key->text();
    const bool advanced = std::exchange(FAdvanced, false);
    if (text.isEmpty()) return false;
    const QChar c = text[0];
    if (!c.isDigit()) {
      if (c.isLetter() || !c.isPrint()) return false;
      if (!advanced) NextSection();
      return true;
    }
    auto* line = FEdit->findChild<QLineEdit*>();
    if (!line) return false;
    const QString selected = line->selectedText();
    if (!selected.isEmpty() && selected == line->text()) {
      // Everything selected: a new value from its first section.
      FEdit->setCurrentSectionIndex(0);
      FEdit->setSelectedSection(FEdit->sectionAt(0));
    } else if (selected.isEmpty() && SectionFull()) {
      FEdit->setSelectedSection(FEdit->currentSection());
    }
    const int section = FEdit->currentSectionIndex();
    static_cast<QObject*>(FEdit)->event(event);
    FAdvanced = FEdit->currentSectionIndex() != section;
    return true;
  }

 private:
  static bool IsModifier(int key) {
    switch (key) {
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Alt:
      case Qt::Key_AltGr:
      case Qt::Key_Meta:
      case Qt::Key_CapsLock:
      case Qt::Key_NumLock:
        return true;
      default:
        return false;
    }
  }

  // The next section, selected so that the digits typed next replace it.
  void NextSection() {
    const int next = FEdit->currentSectionIndex() + 1;
    if (next >= FEdit->sectionCount()) return;
    FEdit->setCurrentSectionIndex(next);
    FEdit->setSelectedSection(FEdit->sectionAt(next));
  }

  // Whether the section at the cursor holds as many digits as its format allows.
  bool SectionFull() const {
    static const QRegularExpression separators(QStringLiteral("[^A-Za-z]+"));
    const QStringList widths = FEdit->displayFormat().split(separators, Qt::SkipEmptyParts);
    const int i = FEdit->currentSectionIndex();
    return i >= 0 && i < widths.size() && FEdit->sectionText(FEdit->currentSection()).size() >= widths[i].size();
  }

  QDateTimeEdit* FEdit;
  bool FAdvanced = false;
};

// A titled group of a date picker and a time picker, named <name>Date and <name>Time.
QGroupBox* PickerGroup(QWidget* parent, const QString& title, QDateEdit*& date, QTimeEdit*& time,
                       const QString& name) {
  auto* box = new QGroupBox(title, parent);
  auto* l = new QHBoxLayout(box);
  date = new QDateEdit(box);
  date->setObjectName(name + "Date");
  date->setCalendarPopup(true);
  // Digits in every section, whatever the locale's short form (a month name cannot be typed as a
  // number): a date is typed the way the instruments' service notes write it.
  date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  time = new QTimeEdit(box);
  time->setObjectName(name + "Time");
  time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  new SectionTyping(date);
  new SectionTyping(time);
  l->addWidget(date);
  l->addWidget(time);
  return box;
}

}  // namespace

// The read log of the window: the memo on the "Архивы" tab.
class TWindowReadLog : public TReadLog {
 public:
  explicit TWindowReadLog(QPlainTextEdit* memo) : FMemo(memo) {}
  void Clear() override {
    TReadLog::Clear();
    FMemo->clear();
  }
  void Add(const std::string& line) override {
    TReadLog::Add(line);
    FMemo->appendPlainText(QString::fromStdString(line));
  }
  void Repaint() override { FMemo->repaint(); }

 private:
  QPlainTextEdit* FMemo;
};

// ---------------------------------------------------------------- texts

QString MainCaption(int day, int month, int year) {
  return QString::asprintf("Ostrilo [Ver %d.%d от %02d.%02d.%04d]", 1, 31, day, month, year);
}

void BuildDate(int& day, int& month, int& year) {
  // "Mmm dd yyyy"
  static const char* const Months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* date = __DATE__;
  const char* found = std::strstr(Months, std::string(date, 3).c_str());
  month = found ? int(found - Months) / 3 + 1 : 1;
  day = std::atoi(date + 4);
  year = std::atoi(date + 7);
}

QString PortListText(unsigned port) {
  return QStringLiteral("COM%1").arg(port);
}

unsigned PortOfListText(const QString& text) {
  if (!text.startsWith(QStringLiteral("COM"))) return 0;
  int end = 3;
  while (end < text.size() && text[end].isDigit()) ++end;
  return text.mid(3, end - 3).toUInt();
}

// Seven fast line series titled as channels, a stochastic function that nothing uses on the first, an inactive
// page-number tool at the right top.
const char* const MainChartDefinition = R"(object Chart: TChart
  object Series1: TFastLineSeries
    Title = #1050#1072#1085#1072#1083' 1'
    object StochasticFunction1: TStochasticFunction
    end
  end
  object Series2: TFastLineSeries
    Title = #1050#1072#1085#1072#1083' 2'
  end
  object Series3: TFastLineSeries
    Title = #1050#1072#1085#1072#1083' 3'
  end
  object Series4: TFastLineSeries
    Title = #1050#1072#1085#1072#1083' 4'
  end
  object Series5: TFastLineSeries
    Title = #1050#1072#1085#1072#1083' 5'
  end
  object Series6: TFastLineSeries
    Title = #1050#1072#1085#1072#1083' 6'
  end
  object Series7: TFastLineSeries
    Title = #1050#1072#1085#1072#1083' 7'
  end
  object ChartTool1: TPageNumTool
    Active = False
    Format = #1057#1090#1088'. %d '#1080#1079' %d'
    Position = ppRightTop
  end
end
)";

// ---------------------------------------------------------------- construction

TFormMain::TFormMain(const std::string& settingsPath, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FormMain"));
  // The language before any control: the chart's toolbar takes its hints and label as it is made
  // (with the chart tab below), and a switch after that would leave English hints in a Russian
  // window.
  KivSetRussian();
  // A first start makes the settings file from the defaults: a fresh account has none, and ending
  // the program for that would leave it unusable on a new machine. One that can be neither found
  // nor made is reported by the port settings, and the program ends.
  PrepareSettingsFile(settingsPath);
  KeepToolkitSettingsBeside(settingsPath);
  CreateActions();
  // The read log and the gauge exist before the archive reader that reports to them.
  MemoReadLog = new QPlainTextEdit(this);
  MemoReadLog->setObjectName(QStringLiteral("MemoReadLog"));
  MemoReadLog->setReadOnly(true);
  CGaugePages = new QProgressBar(this);
  CGaugePages->setObjectName(QStringLiteral("CGaugePages"));
  CGaugePages->setRange(0, 100);
  CGaugePages->setValue(0);
  FLog = std::make_unique<TWindowReadLog>(MemoReadLog);
  // The reads run beside the window's thread, which keeps its events going; progress comes here.
  auto pump = [this](uint32_t done, uint32_t total) {
    CGaugePages->setValue(total ? int(uint64_t(done) * 100 / total) : 0);
  };
  Core = std::make_unique<TMainCore>(settingsPath, pump, FLog.get());

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->addTab(CreateLinkTab(), QStringLiteral("Связь"));
  PageControl->addTab(CreateArchiveTab(), QStringLiteral("Архивы"));
  PageControl->addTab(CreateChartTab(), QStringLiteral("Графики"));
  PageControl->addTab(CreateInfoTab(), QStringLiteral("Инфо"));
  setCentralWidget(PageControl);
  StatusPanel = new QLabel(this);
  statusBar()->addWidget(StatusPanel, 1);

  FillPortList();
  ShowArchiveSettings();
  LabeledEditDevNumberChange();
  SearchDev = std::make_unique<TSearchDev>(Core->Modbus.get(), MemoSearch, LabeledEditStartAddress,
                                           LabeledEditStopAddress, ButtonSearch, ProgressBarSearch);
  PageControl->setCurrentIndex(0);
  SetDateFieldsLocale(QLocale(QLocale::Russian, QLocale::Russia));
  ChartToolBar->Label()->move(350, ChartToolBar->Label()->y());
  Core->Chart->Invalidate();
  ShowCaption();
  DisableDeviceActions();
  ActionOpenClosePort->setEnabled(true);
  SelectCurrentPort();
  SetChartPickers(DateTimePickerArchiveStopDate, DateTimePickerArchiveStopTime, Core->ArchiveStop);
  SetChartPickers(DateTimePickerArchiveStartDate, DateTimePickerArchiveStartTime, Core->ArchiveStart);
  // Until a read the chart has no time span: its fields show today.
  SetChartPickers(DateTimePickerChartStartDate, DateTimePickerChartStartTime, Date());
  SetChartPickers(DateTimePickerChartStopDate, DateTimePickerChartStopTime, Core->ArchiveStop);
  LoadChartDefinition();
  resize(1000, 700);
}

TFormMain::~TFormMain() {
  DisableDeviceActions();
  // The chart's companions let go of it before the core frees it.
  ChartListBox->SetChart(nullptr);
  ChartScrollBar1->SetChart(nullptr);
  ChartToolBar->SetPanel(nullptr);
  ChartHostWidget->Detach();
  SearchDev.reset();
  // The core closes the port and writes both sections of the settings file.
  Core.reset();
}

void LoadMainChartDefinition(TChart* chart) {
  // The classes the definition names must be known to the stream by then.
  RegisterClasses({TChart::StaticClass(), TFastLineSeries::StaticClass()});
  TStringStream text(MainChartDefinition);
  TCustomAxisPanel* target = chart;
  LoadChartFromStream(target, text);
  TChartDisplayOnChart::ColourChannels(chart);
}

void TFormMain::LoadChartDefinition() {
  LoadMainChartDefinition(Core->Chart.get());
  // The generic display loads the user's layout over the definition.
  Core->Display.reset();
  Core->Display = CreateChartDisplay(0, Core->ChartHost.get(), Core->Archive.get());
}

void TFormMain::CreateActions() {
  auto make = [this](QAction*& action, const char* name, const QString& text, void (TFormMain::*handler)()) {
    action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  make(ActionReadAllArchive, "ActionReadAllArchive", "Читать весь архив", &TFormMain::ActionReadAllArchiveExecute);
  make(ActionReadCustomTimeRange, "ActionReadCustomTimeRange", "Читать заданный диапазон",
       &TFormMain::ActionReadCustomTimeRangeExecute);
  make(ActionReadCustomVolume, "ActionReadCustomVolume", "Читать выбранный том",
       &TFormMain::ActionReadCustomVolumeExecute);
  make(ActionArchiveInfo, "ActionArchiveInfo", "Узнать состояние архива", &TFormMain::ActionArchiveInfoExecute);
  make(ActionStopReadArchive, "ActionStopReadArchive", "Остановить чтение",
       &TFormMain::ActionStopReadArchiveExecute);
  make(ActionStopDevicesSearch, "ActionStopDevicesSearch", "Остановить поиск",
       &TFormMain::ActionStopDevicesSearchExecute);
  make(ActionSearchDevices, "ActionSearchDevices", "Поиск приборов", &TFormMain::ActionSearchDevicesExecute);
  make(ActionOpenClosePort, "ActionOpenClosePort", "Открыть порт", &TFormMain::ActionOpenClosePortExecute);
  make(ActionPortSetup, "ActionPortSetup", "Настроить порт", &TFormMain::ActionPortSetupExecute);
  make(ActionReadFileArchive, "ActionReadFileArchive", "Загрузить архив...",
       &TFormMain::ActionReadFileArchiveExecute);
  make(ActionSaveFileArchive, "ActionSaveFileArchive", "Сохранить архив...",
       &TFormMain::ActionSaveFileArchiveExecute);
  make(ActionChartSetTimeScale, "ActionChartSetTimeScale", "Установить масштаб",
       &TFormMain::ActionChartSetTimeScaleExecute);
  make(ActionChartShowAll, "ActionChartShowAll", "Показать весь график", &TFormMain::ActionChartShowAllExecute);
}

QWidget* TFormMain::CreateLinkTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* search = new QGroupBox(QStringLiteral("Поиск приборов в сети"), page);
  auto* searchLayout = new QVBoxLayout(search);
  auto* addresses = new QFormLayout;
  // The search keeps its own button: its text switches while a search runs.
  ButtonSearch = new QPushButton(ActionSearchDevices->text(), search);
  ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
  connect(ActionSearchDevices, &QAction::changed, ButtonSearch,
          [this] { ButtonSearch->setEnabled(ActionSearchDevices->isEnabled()); });
  connect(ButtonSearch, &QPushButton::clicked, ActionSearchDevices, &QAction::trigger);
  LabeledEditStartAddress =
      LabeledEdit(QStringLiteral("Начальный адрес (>0):  "), "1", "LabeledEditStartAddress", search, addresses);
  LabeledEditStopAddress =
      LabeledEdit(QStringLiteral("Конечный адрес (<248):  "), "32", "LabeledEditStopAddress", search, addresses);
  connect(LabeledEditStartAddress, &QLineEdit::textEdited, this, [this] { LabeledEditStartAddressChange(); });
  connect(LabeledEditStopAddress, &QLineEdit::textEdited, this, [this] { LabeledEditStopAddressChange(); });
  searchLayout->addWidget(ButtonSearch);
  searchLayout->addLayout(addresses);
  searchLayout->addWidget(new QLabel(QStringLiteral("Результаты поиска:"), search));
  MemoSearch = new QPlainTextEdit(search);
  MemoSearch->setObjectName(QStringLiteral("MemoSearch"));
  MemoSearch->setReadOnly(true);
  searchLayout->addWidget(MemoSearch);
  ProgressBarSearch = new QProgressBar(search);
  ProgressBarSearch->setObjectName(QStringLiteral("ProgressBarSearch"));
  ProgressBarSearch->setValue(0);
  searchLayout->addWidget(ProgressBarSearch);
  layout->addWidget(search, 1);

  auto* exchange = new QGroupBox(QStringLiteral("Параметры обмена"), page);
  auto* exchangeLayout = new QHBoxLayout(exchange);
  ComboBoxPortNumber = new QComboBox(exchange);
  ComboBoxPortNumber->setObjectName(QStringLiteral("ComboBoxPortNumber"));
  ComboBoxPortNumber->setMinimumContentsLength(30);
  connect(ComboBoxPortNumber, &QComboBox::activated, this, [this] { ComboBoxPortNumberChange(); });
  ButtonOpenClosePort = ActionButton(ActionOpenClosePort, exchange, "ButtonOpenClosePort");
  exchangeLayout->addWidget(ComboBoxPortNumber, 1);
  exchangeLayout->addWidget(ButtonOpenClosePort);
  exchangeLayout->addWidget(ActionButton(ActionPortSetup, exchange, "ButtonPortSetup"));
  layout->addWidget(exchange);
  return page;
}

QWidget* TFormMain::CreateArchiveTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* group = new QGroupBox(QStringLiteral("Чтение архива из прибора"), page);
  auto* g = new QVBoxLayout(group);
  auto* dev = new QFormLayout;
  LabeledEditDevNumber = LabeledEdit(QStringLiteral("Номер прибора (1-247):"), "1", "LabeledEditDevNumber", group, dev);
  connect(LabeledEditDevNumber, &QLineEdit::textEdited, this, [this] { LabeledEditDevNumberChange(); });
  g->addLayout(dev);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ActionButton(ActionArchiveInfo, group, "ButtonArchiveInfo"));
  buttons->addWidget(ActionButton(ActionReadAllArchive, group, "ButtonReadAllArchive"));
  ButtonStop = ActionButton(ActionStopDevicesSearch, group, "ButtonStop");
  ButtonStop->setText(QStringLiteral("Отмена"));
  buttons->addWidget(ButtonStop);
  g->addLayout(buttons);
  g->addWidget(new QLabel(QStringLiteral("Статистика ( всего 8192 стр. памяти):"), group));
  CGaugePages->setParent(group);
  g->addWidget(CGaugePages);
  MemoReadLog->setParent(group);
  g->addWidget(MemoReadLog, 1);

  auto* modes = new QTabWidget(group);
  modes->setObjectName(QStringLiteral("PageControlRead"));
  // One volume.
  auto* volumePage = new QWidget;
  auto* v = new QFormLayout(volumePage);
  LabeledEditVolume = LabeledEdit(QStringLiteral("Читать том"), "1", "LabeledEditVolume", volumePage, v);
  connect(LabeledEditVolume, &QLineEdit::textEdited, this, [this] { LabeledEditVolumeChange(); });
  v->addRow(ActionButton(ActionReadCustomVolume, volumePage, "ButtonReadCustomVolume"));
  CheckBoxPolar = new QCheckBox(QStringLiteral("использовать полярные координаты"), volumePage);
  CheckBoxPolar->setObjectName(QStringLiteral("CheckBoxPolar"));
  connect(CheckBoxPolar, &QCheckBox::clicked, this, [this] { CheckBoxPolarClick(); });
  v->addRow(CheckBoxPolar);
  modes->addTab(volumePage, QStringLiteral("Читать выборочно по томам"));
  // A time interval.
  auto* rangePage = new QWidget;
  auto* r = new QHBoxLayout(rangePage);
  r->addWidget(PickerGroup(rangePage, QStringLiteral("Начальная точка"), DateTimePickerArchiveStartDate,
                           DateTimePickerArchiveStartTime, "DateTimePickerArchiveStart"));
  r->addWidget(PickerGroup(rangePage, QStringLiteral("Конечная точка"), DateTimePickerArchiveStopDate,
                           DateTimePickerArchiveStopTime, "DateTimePickerArchiveStop"));
  r->addWidget(ActionButton(ActionReadCustomTimeRange, rangePage, "ButtonReadCustomTimeRange"));
  modes->addTab(rangePage, QStringLiteral("Читать заданный диапазон"));
  // Volume statuses.
  auto* statusPage = new QWidget;
  auto* s = new QFormLayout(statusPage);
  ButtonReadCustomVolumeInfo = new QPushButton(QStringLiteral("Читать статус томов"), statusPage);
  ButtonReadCustomVolumeInfo->setObjectName(QStringLiteral("ButtonReadCustomVolumeInfo"));
  connect(ButtonReadCustomVolumeInfo, &QPushButton::clicked, this, [this] { ActionReadCustomVolumeInfoExecute(); });
  s->addRow(ButtonReadCustomVolumeInfo);
  LabeledEditStartVolume = LabeledEdit(QStringLiteral("Начальный том"), "1", "LabeledEditStartVolume", statusPage, s);
  LabeledEditStopVolume = LabeledEdit(QStringLiteral("Конечный том"), "1", "LabeledEditStopVolume", statusPage, s);
  connect(LabeledEditStartVolume, &QLineEdit::textEdited, this, [this] { LabeledEditVolumeChange(); });
  connect(LabeledEditStopVolume, &QLineEdit::textEdited, this, [this] { LabeledEditVolumeChange(); });
  modes->addTab(statusPage, QStringLiteral("Чтение статуса избранных томов"));
  g->addWidget(modes);
  layout->addWidget(group);
  return page;
}

QWidget* TFormMain::CreateChartTab() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* settings = new QGroupBox(QStringLiteral("Параметры графика"), page);
  settings->setObjectName(QStringLiteral("PanelChartParam"));
  settings->setFixedWidth(330);
  auto* s = new QVBoxLayout(settings);
  s->addWidget(new QLabel(QStringLiteral("Отображаемые каналы:"), settings));
  ChartListBox = new TChartListBox(settings);
  ChartListBox->setObjectName(QStringLiteral("ChartListBox"));
  s->addWidget(ChartListBox, 1);
  GroupBoxChartStart = PickerGroup(settings, QStringLiteral("Начальная точка"), DateTimePickerChartStartDate,
                                   DateTimePickerChartStartTime, "DateTimePickerChartStart");
  GroupBoxChartStop = PickerGroup(settings, QStringLiteral("Конечная точка"), DateTimePickerChartStopDate,
                                  DateTimePickerChartStopTime, "DateTimePickerChartStop");
  s->addWidget(GroupBoxChartStart);
  s->addWidget(GroupBoxChartStop);
  ButtonChartSetTimeScale = ActionButton(ActionChartSetTimeScale, settings, "ButtonChartSetTimeScale");
  ButtonChartShowAll = ActionButton(ActionChartShowAll, settings, "ButtonChartShowAll");
  s->addWidget(ButtonChartSetTimeScale);
  s->addWidget(ButtonChartShowAll);
  ButtonSaveChartParam = new QPushButton(QStringLiteral("Сохранить параметры"), settings);
  ButtonSaveChartParam->setObjectName(QStringLiteral("ButtonSaveChartParam"));
  connect(ButtonSaveChartParam, &QPushButton::clicked, this, [this] { ButtonSaveChartParamClick(); });
  ButtonResetChartParam = new QPushButton(QStringLiteral("Вернуть начальные параметры"), settings);
  ButtonResetChartParam->setObjectName(QStringLiteral("ButtonResetChartParam"));
  connect(ButtonResetChartParam, &QPushButton::clicked, this, [this] { ButtonResetChartParamClick(); });
  s->addWidget(ButtonSaveChartParam);
  s->addWidget(ButtonResetChartParam);
  layout->addWidget(settings);

  auto* chartPanel = new QWidget(page);
  chartPanel->setObjectName(QStringLiteral("PanelChart"));
  auto* c = new QVBoxLayout(chartPanel);
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(0);
  ChartToolBar = new TKivCommander(chartPanel);
  ChartToolBar->setObjectName(QStringLiteral("KivCommander1"));
  ChartToolBar->SetPanel(Core->Chart.get());
  // The toolbar's extra button opens a chart file.
  SpeedButtonOpenFile = new QPushButton(ChartToolBar);
  SpeedButtonOpenFile->setObjectName(QStringLiteral("SpeedButtonOpenFile"));
  SpeedButtonOpenFile->setFlat(true);
  SpeedButtonOpenFile->setToolTip(QStringLiteral("Open file"));
  SpeedButtonOpenFile->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  SpeedButtonOpenFile->setGeometry(ChartToolBar->width() - 30, 2, 25, 25);
  connect(ActionReadFileArchive, &QAction::changed, SpeedButtonOpenFile,
          [this] { SpeedButtonOpenFile->setEnabled(ActionReadFileArchive->isEnabled()); });
  connect(SpeedButtonOpenFile, &QPushButton::clicked, ActionReadFileArchive, &QAction::trigger);
  int right = 0;
  for (QWidget* w : ChartToolBar->OwnedControls())
    if (w != ChartToolBar->Label()) right = std::max(right, w->geometry().right());
  SpeedButtonOpenFile->move(right + 8, 2);
  // However narrow the window, every button of the bar stays whole.
  ChartToolBar->setMinimumWidth(SpeedButtonOpenFile->geometry().right() + 4);
  c->addWidget(ChartToolBar);
  ChartHostWidget = new TKivPanelHost(Core->Chart.get(), chartPanel);
  ChartHostWidget->setObjectName(QStringLiteral("Chart"));
  // The chart paints every pixel of its area itself.
  ChartHostWidget->setAttribute(Qt::WA_OpaquePaintEvent);
  c->addWidget(ChartHostWidget, 1);
  ChartScrollBar1 = new TChartScrollBar(chartPanel);
  ChartScrollBar1->setObjectName(QStringLiteral("ChartScrollBar1"));
  ChartScrollBar1->SetAlign(alBottom);
  ChartScrollBar1->SetKind(sbHorizontal);
  ChartScrollBar1->SetAxis(sbDefault);
  ChartScrollBar1->SetMin(1);
  ChartScrollBar1->SetMax(1);
  ChartScrollBar1->SetPosition(1);
  ChartScrollBar1->SetPageSize(1);
  ChartScrollBar1->SetLargeChange(1);
  ChartScrollBar1->SetSmallChange(1);
  ChartScrollBar1->SetChart(Core->Chart.get());
  c->addWidget(ChartScrollBar1);
  layout->addWidget(chartPanel, 1);
  ChartListBox->SetChart(Core->Chart.get());
  Core->Chart->OnAfterDraw = [this](TComponent*) { ChartAfterDraw(); };
  return page;
}

QWidget* TFormMain::CreateInfoTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Информация по работе с программой:"), page));
  auto* memo = new QPlainTextEdit(UsageNotes(), page);
  memo->setObjectName(QStringLiteral("MemoInfo"));
  memo->setEnabled(false);
  layout->addWidget(memo, 1);
  return page;
}

// ---------------------------------------------------------------- window operations

void TFormMain::ShowCaption() {
  int d, m, y;
  BuildDate(d, m, y);
  setWindowTitle(MainCaption(d, m, y));
}

void TFormMain::DisableDeviceActions() {
  for (QAction* a : {ActionSearchDevices, ActionReadAllArchive, ActionReadCustomTimeRange, ActionReadCustomVolume,
                     ActionStopReadArchive, ActionArchiveInfo})
    a->setEnabled(false);
  ButtonReadCustomVolumeInfo->setEnabled(false);
}

void TFormMain::EnableDeviceActions() {
  for (QAction* a :
       {ActionSearchDevices, ActionReadAllArchive, ActionReadCustomTimeRange, ActionReadCustomVolume, ActionArchiveInfo})
    a->setEnabled(true);
  ButtonReadCustomVolumeInfo->setEnabled(true);
  SetChartTimeControlsEnabled(!Core->PolarShown());
}

void TFormMain::SetChartTimeControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{GroupBoxChartStart, GroupBoxChartStop, DateTimePickerChartStartDate,
                                                    DateTimePickerChartStartTime, DateTimePickerChartStopDate,
                                                    DateTimePickerChartStopTime})
    w->setEnabled(enabled);
  ActionChartSetTimeScale->setEnabled(enabled);
  ActionChartShowAll->setEnabled(enabled);
}

void TFormMain::SetChartPickers(QDateEdit* date, QTimeEdit* time, TDateTime value) {
  const QDateTime t = ToQDateTime(value);
  date->setDate(t.date());
  time->setTime(t.time());
}

// The fields' values joined by the device-time unit, as a read takes them.
TDateTime TFormMain::GetPickerDateTime(const QDateEdit* date, const QTimeEdit* time) const {
  const QDate d = date->date();
  const QTime t = time->time();
  TDateTime value = 0;
  Core->HWTime->GetPickerDateTime(EncodeDate(d.year(), d.month(), d.day()),
                                  EncodeTime(t.hour(), t.minute(), t.second(), t.msec()), &value);
  return value;
}

void TFormMain::SyncChartTimePickers() {
  // An empty chart has no span to show (its axis would read 30.12.1899).
  bool points = false;
  for (int i = 0; i < Core->Chart->SeriesCount() && !points; ++i) points = Core->Chart->Series(i)->Count() > 0;
  if (!points) return;
  // Only a span that moved: the chart repaints for many reasons, and a date being typed into the
  // fields must not be put back on each of them.
  TChartAxis* axis = Core->Chart->BottomAxis();
  const std::pair<double, double> span{axis->Minimum(), axis->Maximum()};
  if (span == FSyncedSpan) return;
  FSyncedSpan = span;
  SetChartPickers(DateTimePickerChartStartDate, DateTimePickerChartStartTime, span.first);
  SetChartPickers(DateTimePickerChartStopDate, DateTimePickerChartStopTime, span.second);
}

void TFormMain::SetDateFieldsLocale(const QLocale& locale) {
  for (QDateEdit* date : {DateTimePickerArchiveStartDate, DateTimePickerArchiveStopDate, DateTimePickerChartStartDate,
                          DateTimePickerChartStopDate}) {
    date->setLocale(locale);
    // The month names of the calendar that drops down.
    date->calendarWidget()->setLocale(locale);
  }
  for (QTimeEdit* time : {DateTimePickerArchiveStartTime, DateTimePickerArchiveStopTime, DateTimePickerChartStartTime,
                          DateTimePickerChartStopTime})
    time->setLocale(locale);
}

void TFormMain::FillPortList() {
  ComboBoxPortNumber->clear();
  ComboBoxPortNumber->addItem(QStringLiteral("None"));
  for (unsigned n = 1; n <= 255; ++n)
    if (Core->Modbus->Engine->CommPing(uint16_t(n))) ComboBoxPortNumber->addItem(PortListText(n));
}

void TFormMain::SelectCurrentPort() {
  const unsigned port = Core->PortParam->GetPort();
  int index = 0;
  for (int i = 1; i < ComboBoxPortNumber->count(); ++i)
    if (PortOfListText(ComboBoxPortNumber->itemText(i)) == port) index = i;
  ComboBoxPortNumber->setCurrentIndex(index);
}

void TFormMain::ShowArchiveSettings() {
  LabeledEditVolume->setText(QString::fromStdString(Core->VolumeText));
  LabeledEditDevNumber->setText(QString::fromStdString(Core->DevNumberText));
  LabeledEditStartVolume->setText(QString::fromStdString(Core->StatusStartText));
  LabeledEditStopVolume->setText(QString::fromStdString(Core->StatusStopText));
  CheckBoxPolar->setChecked(Core->PolarCoordinates);
}

void TFormMain::ShowArchive() {
  Core->ShowArchive();
}

template <class F>
void TFormMain::RunDeviceOperation(F&& operation) {
  FBusy = true;
  // The device work runs on a thread of its own: closing the port would pull the line from under
  // its transaction, and loading or resetting the chart redraws from the page image it is still
  // writing (both races).
  ButtonResetChartParam->setEnabled(false);
  ActionOpenClosePort->setEnabled(false);
  ActionReadFileArchive->setEnabled(false);
  sysutils::ScopeGuard done([this] {
    FBusy = false;
    // A gauge left part-way would tell of work that is no longer going on.
    CGaugePages->setValue(0);
    SyncChartControls();
    // The chart fields show the span of what was read, even when it is the span they showed.
    FSyncedSpan = {};
    ButtonResetChartParam->setEnabled(true);
    ActionOpenClosePort->setEnabled(true);
    ActionReadFileArchive->setEnabled(true);
    if (Core->Archive->VolumeLogged && !FArchiveFormats) {
      FArchiveFormats = std::make_unique<ScopedFormatSettings>(ArchiveDateFormat());
      Core->Chart->Invalidate();
    }
    if (FCloseWhenIdle) QTimer::singleShot(0, this, [this] { close(); });
  });
  DisableDeviceActions();
  sysutils::ScopeGuard enable([this] {
    // Stopping means nothing once the operation has ended.
    ActionStopReadArchive->setEnabled(false);
    if (Core->PortOpen) EnableDeviceActions();
  });
  operation();
}

// ---------------------------------------------------------------- actions

void TFormMain::ActionReadAllArchiveExecute() {
  RunDeviceOperation([this] {
    ActionStopReadArchive->setEnabled(true);
    Core->ReadAllArchive();
  });
}

void TFormMain::ActionReadCustomTimeRangeExecute() {
  RunDeviceOperation([this] {
    Core->ArchiveStart = GetPickerDateTime(DateTimePickerArchiveStartDate, DateTimePickerArchiveStartTime);
    Core->ArchiveStop = GetPickerDateTime(DateTimePickerArchiveStopDate, DateTimePickerArchiveStopTime);
    ActionStopReadArchive->setEnabled(true);
    Core->ReadArchiveRange();
  });
}

void TFormMain::ActionReadCustomVolumeExecute() {
  RunDeviceOperation([this] {
    Core->VolumeText = LabeledEditVolume->text().toStdString();
    Core->ReadSelectedVolume();
    LabeledEditVolume->setText(QString::fromStdString(Core->VolumeText));
  });
}

void TFormMain::ActionArchiveInfoExecute() {
  RunDeviceOperation([this] {
    ActionStopReadArchive->setEnabled(true);
    bool ok = false;
    RunDeviceWork([this, &ok] { ok = Core->Archive->GetFullInfo(true); });
    if (!ok) FLog->Add(ReadInfoFailed.toStdString());
  });
}

void TFormMain::ActionReadCustomVolumeInfoExecute() {
  RunDeviceOperation([this] {
    LabeledEditVolumeChange();
    Core->StatusStartVolume = VolumeNumberOf(LabeledEditStartVolume->text().toStdString());
    Core->StatusStopVolume = VolumeNumberOf(LabeledEditStopVolume->text().toStdString());
    bool read = false;
    RunDeviceWork([this, &read] {
      read = Core->Archive->GetInfoRange(true, Core->StatusStartVolume, Core->StatusStopVolume);
    });
    if (!read) FLog->Add(ReadInfoFailed.toStdString());
  });
}

void TFormMain::ActionStopReadArchiveExecute() {
  Core->Archive->Stop();
}

void TFormMain::ActionStopDevicesSearchExecute() {
  Core->Archive->Stop();
}

void TFormMain::ActionSearchDevicesExecute() {
  // The second press stops the running search.
  if (!SearchIdle) {
    SearchDev->Search();
    return;
  }
  RunDeviceOperation([this] {
    ActionSearchDevices->setEnabled(true);
    SearchDev->Search();
  });
}

void TFormMain::ActionOpenClosePortExecute() {
  if (FBusy) return;
  const bool open = Core->OpenClosePort();
  ActionOpenClosePort->setText(open ? QStringLiteral("Закрыть порт") : QStringLiteral("Открыть порт"));
  if (open)
    EnableDeviceActions();
  else
    DisableDeviceActions();
  ComboBoxPortNumber->setEnabled(!open);
  ActionPortSetup->setEnabled(!open);
  if (!open && !Core->Modbus->Engine->CommPing(Core->PortParam->GetPort()))
    StatusPanel->setText(QString::fromStdString(DiagnosePortOpen(Core->PortParam->GetPort())));
  else
    StatusPanel->clear();
}

void TFormMain::ActionPortSetupExecute() {
  Core->PortParam->SetupPort();
}

void TFormMain::ActionReadFileArchiveExecute() {
  if (FBusy) return;
  QFileDialog dialog(this);
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setNameFilters({QStringLiteral("Файлы графика (*.kiv)"), QStringLiteral("Все файлы (*.*)")});
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  LoadChartFile(dialog.selectedFiles().front());
}

void TFormMain::LoadChartFile(const QString& fileName) {
  FSyncedSpan = {};
  try {
    LoadChartInPlace(Core->Chart.get(), fileName);
  } catch (const std::exception& e) {
    // Not left half-loaded: the last read as its display shows it, and the user told why.
    ShowWarning("%s", LayoutFailedWarning(fileName.toStdString(), e.what()).c_str());
    ShowArchive();
    SyncChartControls();
    return;
  }
  if (!Core->Display->IsDevice(Core->Chart->DeviceID())) {
    Core->Display.reset();
    Core->Display = CreateChartDisplay(Core->Chart->DeviceID(), Core->ChartHost.get(), Core->Archive.get());
  }
  Core->Display->LoadConfig(fileName.toStdString());
  SyncChartControls();
}

void TFormMain::ActionSaveFileArchiveExecute() {
  Core->Chart->UndoZoom();
  SaveChartDialog(Core->Chart.get(), this);
}

void TFormMain::ActionChartSetTimeScaleExecute() {
  const TDateTime start = GetPickerDateTime(DateTimePickerChartStartDate, DateTimePickerChartStartTime);
  const TDateTime stop = GetPickerDateTime(DateTimePickerChartStopDate, DateTimePickerChartStopTime);
  if (!(start < stop)) {
    ShowWarning("Заданное время начала графика > время его окончания!");
    return;
  }
  Core->Chart->BottomAxis()->SetMinMax(start, stop);
}

void TFormMain::ActionChartShowAllExecute() {
  Core->Chart->UndoZoom();
  // A scale set by hand (or kept in a loaded chart or layout) narrows the view as a zoom does.
  Core->Chart->Axes()->Reset();
  Core->Chart->Invalidate();
}

// ---------------------------------------------------------------- other events

void TFormMain::LabeledEditDevNumberChange() {
  Core->DevNumberText = LabeledEditDevNumber->text().toStdString();
  Core->DevNumberChange();
  if (LabeledEditDevNumber->text().toStdString() != Core->DevNumberText)
    LabeledEditDevNumber->setText(QString::fromStdString(Core->DevNumberText));
}

void TFormMain::LabeledEditVolumeChange() {
  Core->VolumeText = LabeledEditVolume->text().toStdString();
  Core->VolumeChange();
  if (LabeledEditVolume->text().toStdString() != Core->VolumeText)
    LabeledEditVolume->setText(QString::fromStdString(Core->VolumeText));
}

void TFormMain::LabeledEditStartAddressChange() {
  SearchDev->ReadStartAddress();
}

void TFormMain::LabeledEditStopAddressChange() {
  SearchDev->ReadStopAddress();
}

void TFormMain::CheckBoxPolarClick() {
  Core->PolarCoordinates = !Core->PolarCoordinates;
  CheckBoxPolar->setChecked(Core->PolarCoordinates);
}

void TFormMain::ComboBoxPortNumberChange() {
  Core->PortParam->SetPort(uint16_t(PortOfListText(ComboBoxPortNumber->currentText())));
}

void TFormMain::ButtonResetChartParamClick() {
  if (FBusy) return;
  Core->Display->RestoreDefaults();
  ShowArchive();
  FSyncedSpan = {};
  SyncChartControls();
}

void TFormMain::SyncChartControls() {
  // The time controls follow what the chart shows, whatever was asked for.
  SetChartTimeControlsEnabled(!Core->PolarShown());
}

void TFormMain::ButtonSaveChartParamClick() {
  Core->Display->SaveConfig();
}

void TFormMain::ChartAfterDraw() {
  SyncChartTimePickers();
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (!FBusy) {
    QMainWindow::closeEvent(event);
    return;
  }
  // The running operation ends at its next page and the window closes then: the work's thread
  // still calls into the window, which must not go before it.
  FCloseWhenIdle = true;
  Core->Archive->Stop();
  if (!SearchIdle) SearchIdle = true;
  event->ignore();
}
