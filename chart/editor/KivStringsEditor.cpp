#include "KivStringsEditor.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextCursor>
#include <QVBoxLayout>

#include "Classes.h"
#include "Cp1251.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivExportFormat.h"
#include "KivProcs.h"
#include "Kivtranslate.h"
#include "MessageDialog.h"

// ---------------------------------------------------------------- text editor

namespace {
// The entry reads as its name only; the pattern still picks the files.
void SetTextFileFilter(QFileDialog& dialog) {
  dialog.setNameFilters(KivFilterToNameFilters(KivMsg_TextFile + QStringLiteral("|*.txt")));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
}

// Bytes that are not UTF-8 are taken as Windows-1251, the code page old text files were
// written in (as the settings file does).
QString KivDecodeText(QByteArray bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  const std::string_view view(bytes.constData(), size_t(bytes.size()));
  if (IsValidUtf8(view)) return QString::fromUtf8(bytes);
  return QString::fromStdString(Cp1251ToUtf8(view));
}

void ReportFileError(const QString& fileName, const QString& reason) {
  ui::ShowMessageBox(ui::mtError, KivTranslateText(QStringLiteral("Text Editor")).toStdString(),
                     QStringLiteral("%1\n%2").arg(fileName, reason).toStdString());
}
}  // namespace

TStringsEditor::TStringsEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("StringsEditor");
  setWindowTitle("Text Editor");
  resize(480, 360);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabChangesFocus(true);
  BCopy = new QPushButton("&Copy", this);
  BCopy->setObjectName("BCopy");
  BLoad = new QPushButton("&Load..", this);
  BLoad->setObjectName("BLoad");
  BSave = new QPushButton("&Save...", this);
  BSave->setObjectName("BSave");
  BOK = new QPushButton("OK", this);
  BOK->setObjectName("BOK");
  BCancel = new QPushButton("Cancel", this);
  BCancel->setObjectName("BCancel");
  // Enter in the memo is a new line, not OK.
  BOK->setAutoDefault(false);
  for (QPushButton* b : {BCopy, BLoad, BSave, BCancel}) b->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BCopy);
  buttons->addWidget(BLoad);
  buttons->addWidget(BSave);
  buttons->addStretch();
  buttons->addWidget(BOK);
  buttons->addWidget(BCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1);
  layout->addLayout(buttons);

  connect(BCopy, &QPushButton::clicked, this, [this] { CopyClick(); });
  connect(BLoad, &QPushButton::clicked, this, [this] { LoadClick(); });
  connect(BSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TStringsEditor::SetReadOnly(bool readOnly) {
  Memo1->setReadOnly(readOnly);
}

void TStringsEditor::CopyClick() {
  const QTextCursor cursor = Memo1->textCursor();
  QString text = cursor.hasSelection() ? cursor.selectedText() : Memo1->toPlainText();
  text.replace(QChar::ParagraphSeparator, '\n');
  QGuiApplication::clipboard()->setText(text);
}

bool TStringsEditor::LoadClick() {
  QFileDialog dialog(this, KivMsg_SelectTextFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  SetTextFileFilter(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString fileName = dialog.selectedFiles().constFirst();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ReportFileError(fileName, file.errorString());
    return false;
  }
  Memo1->setPlainText(KivDecodeText(file.readAll()));
  return true;
}

bool TStringsEditor::SaveClick() {
  QFileDialog dialog(this, KivMsg_SaveTextFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  SetTextFileFilter(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString fileName = dialog.selectedFiles().constFirst();
  QFile file(fileName);
  const QByteArray data = Memo1->toPlainText().toUtf8();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() ||
      !file.flush()) {
    ReportFileError(fileName, file.errorString());
    return false;
  }
  return true;
}

namespace {
bool RunStringsEditor(QWidget* parent, QString& text, bool readOnly) {
  TStringsEditor dialog(parent);
  PositionToCenter(&dialog);  // on the parent, else on the screen
  dialog.SetReadOnly(readOnly);
  dialog.Memo1->setPlainText(text);
  KivTranslateControl(&dialog);
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return false;
  text = dialog.Memo1->toPlainText();
  return true;
}
}  // namespace

bool KivEditStrings(QWidget* owner, TStrings* list, bool readOnly) {
  // Only a top-level owner centres the dialog; inside a form it opens in the screen's centre.
  QWidget* parent = owner && !owner->parentWidget() ? owner : nullptr;
  QStringList lines;
  for (int i = 0; i < list->Count(); ++i) lines << QString::fromStdString(list->Get(i));
  QString text = lines.join('\n');
  if (!RunStringsEditor(parent, text, readOnly)) return false;
  if (!readOnly) list->SetText(text.toStdString());
  return true;
}

bool KivEditStrings(QWidget* owner, QString& text, bool readOnly) {
  QString edited = text;
  if (!RunStringsEditor(owner ? owner->window() : nullptr, edited, readOnly)) return false;
  if (!readOnly) text = edited;
  return true;
}

// ---------------------------------------------------------------- two-list selector

namespace {
QPushButton* MoveButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setFixedWidth(32);
  return button;
}
}  // namespace

TSelectListForm::TSelectListForm(QWidget* parent) : QWidget(parent) {
  setObjectName("SelectListForm");
  LFrom = new QLabel("A&vailable:", this);
  LFrom->setObjectName("LFrom");
  FromList = new QListWidget(this);
  FromList->setObjectName("FromList");
  FromList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LFrom->setBuddy(FromList);
  LTo = new QLabel("&Selected: ", this);
  LTo->setObjectName("LTo");
  ToList = new QListWidget(this);
  ToList->setObjectName("ToList");
  ToList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LTo->setBuddy(ToList);
  BMoveOne = MoveButton(this, "BMoveOne", ">");
  BMoveAll = MoveButton(this, "BMoveAll", ">>");
  BBackOne = MoveButton(this, "BBackOne", "<");
  BBackAll = MoveButton(this, "BBackAll", "<<");
  BUp = MoveButton(this, "BUp", QString());
  BDown = MoveButton(this, "BDown", QString());
  KivSetArrowGlyphs(BUp, BDown);

  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (QPushButton* b : {BMoveOne, BMoveAll, BBackOne, BBackAll}) moves->addWidget(b);
  moves->addStretch();
  auto* order = new QVBoxLayout;
  order->addStretch();
  order->addWidget(BUp);
  order->addWidget(BDown);
  order->addStretch();
  auto* layout = new QGridLayout(this);
  layout->addWidget(LFrom, 0, 0);
  layout->addWidget(LTo, 0, 2);
  layout->addWidget(FromList, 1, 0);
  layout->addLayout(moves, 1, 1);
  layout->addWidget(ToList, 1, 2);
  layout->addLayout(order, 1, 3);

  connect(BMoveOne, &QPushButton::clicked, this, [this] { MoveOneClick(); });
  connect(BMoveAll, &QPushButton::clicked, this, [this] { MoveAllClick(); });
  connect(BBackOne, &QPushButton::clicked, this, [this] { BackOneClick(); });
  connect(BBackAll, &QPushButton::clicked, this, [this] { BackAllClick(); });
  connect(BUp, &QPushButton::clicked, this, [this] { UpClick(); });
  connect(BDown, &QPushButton::clicked, this, [this] { DownClick(); });
  connect(FromList, &QListWidget::itemDoubleClicked, this, [this] { FromListDblClick(); });
  connect(ToList, &QListWidget::itemDoubleClicked, this, [this] { ToListDblClick(); });
  connect(FromList, &QListWidget::itemSelectionChanged, this, [this] { EnableButtons(); });
  connect(ToList, &QListWidget::currentRowChanged, this, [this] { EnableButtons(); });
  EnableButtons();
  KivTranslateControl(this);
}

void TSelectListForm::EnableButtons() {
  const bool available = FromList->count() > 0, selected = ToList->count() > 0;
  BMoveOne->setEnabled(available);
  BMoveAll->setEnabled(available);
  BBackOne->setEnabled(selected);
  BBackAll->setEnabled(selected);
  const int current = ToList->currentRow();
  BUp->setEnabled(current > 0);
  BDown->setEnabled(current >= 0 && current < ToList->count() - 1);
}

void TSelectListForm::Changed() {
  EnableButtons();
  if (OnChange) OnChange(this);
}

void TSelectListForm::MoveOneClick() {
  MoveList(FromList, ToList);
  if (FromList->count() == 0) ToList->setFocus();
  Changed();
}

void TSelectListForm::MoveAllClick() {
  MoveListAll(FromList, ToList);
  ToList->setFocus();
  Changed();
}

void TSelectListForm::BackOneClick() {
  MoveList(ToList, FromList);
  if (ToList->count() == 0) FromList->setFocus();
  Changed();
}

void TSelectListForm::BackAllClick() {
  MoveListAll(ToList, FromList);
  FromList->setFocus();
  Changed();
}

void TSelectListForm::FromListDblClick() {
  MoveOneClick();
  ToList->setCurrentRow(ToList->count() - 1);
  EnableButtons();
}

void TSelectListForm::ToListDblClick() {
  BackOneClick();
}

void TSelectListForm::Exchange(int delta) {
  const int current = ToList->currentRow(), other = current + delta;
  if (current < 0 || other < 0 || other >= ToList->count()) return;
  const int low = std::min(current, other);
  // Taking the lower item out and putting it back below the upper swaps them.
  QListWidgetItem* item = ToList->takeItem(low);
  ToList->insertItem(low + 1, item);
  ToList->setCurrentRow(other);
  ToList->setFocus();
  Changed();
}

void TSelectListForm::UpClick() {
  Exchange(-1);
}

void TSelectListForm::DownClick() {
  Exchange(1);
}

void TSelectListForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (QWidget* parent = parentWidget(); parent && !isWindow()) {
    parent->removeEventFilter(this);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
  }
  EnableButtons();
  if (FromList->count() > 0)
    FromList->setFocus();
  else
    ToList->setFocus();
}

bool TSelectListForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    setGeometry(QRect(QPoint(0, 0), static_cast<QResizeEvent*>(event)->size()));
  return QWidget::eventFilter(watched, event);
}
