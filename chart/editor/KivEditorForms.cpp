#include "KivEditorForms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <cstdlib>

#include "FloatText.h"
#include "CursorFiles.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "MessageDialog.h"
#include "ScopeGuard.h"

namespace {
const char* const kTagProperty = "KivTag";
const char* const kPixelsPerInchProperty = "PixelsPerInch";
constexpr int kDesignPixelsPerInch = 96;
// Where a confirmation about a control opens: this far right of and below its client origin.
constexpr int kYesNoOffsetX = 20, kYesNoOffsetY = 30;
}  // namespace

// ---------------------------------------------------------------- forms

QWidget* KivOkCancelPanel(QWidget* form, const char* panelName, QPushButton*& ok, QPushButton*& cancel) {
  auto* panel = KivNamed(new QWidget(form), panelName);
  ok = KivNamed(new QPushButton("OK", panel), "BOK");
  cancel = KivNamed(new QPushButton("Cancel", panel), "BCancel");
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout(panel);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  return panel;
}

QWidget* KivFormOwner(QWidget* hint) {
  return hint ? hint->window() : nullptr;
}

void KivSetDialogForm(QWidget* form) {
  form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
  PositionToCenter(form);
}

namespace {
// Centres a form on the area now, and again when it first shows: a form never sized takes the
// size its layout asks for only then, after it was placed, and would show off centre.
class TCentreWhenShown : public QObject {
 public:
  TCentreWhenShown(QWidget* form, std::function<QRect()> area) : QObject(form), FArea(std::move(area)) {
    // The last placing asked for holds: one made earlier (on the owner, say) is dropped.
    for (QObject* earlier : form->findChildren<QObject*>(kName, Qt::FindDirectChildrenOnly)) delete earlier;
    setObjectName(kName);
    Centre(form);
    form->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) {
      Centre(static_cast<QWidget*>(watched));
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  void Centre(QWidget* form) const {
    // A form embedded as a page since is placed by its host's layout.
    if (!form->isWindow()) return;
    const QRect area = FArea();
    if (area.isEmpty()) return;
    form->move(area.left() + (area.width() - form->width()) / 2,
               area.top() + (area.height() - form->height()) / 2);
  }
  static constexpr const char* kName = "KivCentreWhenShown";
  std::function<QRect()> FArea;
};

QRect ScreenArea(QWidget* form) {
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}
}  // namespace

void PositionToCenter(QWidget* form) {
  new TCentreWhenShown(form, [form] {
    if (QWidget* owner = form->parentWidget()) return owner->window()->geometry();
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry();
    return QRect();
  });
}

void PositionToScreenCenter(QWidget* form) {
  new TCentreWhenShown(form, [form] { return ScreenArea(form); });
}

void KivSetFormTag(QWidget* form, TPersistent* object) {
  form->setProperty(kTagProperty, QVariant::fromValue(static_cast<void*>(object)));
}

TPersistent* KivFormTag(const QWidget* form) {
  const QVariant tag = form->property(kTagProperty);
  return tag.isValid() ? static_cast<TPersistent*>(tag.value<void*>()) : nullptr;
}

int KivFormPixelsPerInch(const QWidget* form) {
  const QVariant ppi = form->property(kPixelsPerInchProperty);
  return ppi.isValid() ? ppi.toInt() : kDesignPixelsPerInch;
}

void KivSetFormPixelsPerInch(QWidget* form, int pixelsPerInch) {
  form->setProperty(kPixelsPerInchProperty, pixelsPerInch);
}

namespace {
// The nearest ancestor that is a form: one that carries a resolution, or a window.
QWidget* EnclosingForm(QWidget* form) {
  for (QWidget* w = form->parentWidget(); w; w = w->parentWidget())
    if (w->property(kPixelsPerInchProperty).isValid() || w->isWindow()) return w;
  return nullptr;
}

int Scaled(int value, int numerator, int denominator) {
  return MulDiv(value, numerator, denominator);
}

// ownFont: the widget's font is its own even when it was never set (a window's).
void ScaleFont(QWidget* w, int numerator, int denominator, bool ownFont = false) {
  if (!ownFont && !w->testAttribute(Qt::WA_SetFont)) return;  // inherited fonts follow their parent
  QFont font = w->font();
  if (font.pixelSize() > 0)
    font.setPixelSize(std::max(1, Scaled(font.pixelSize(), numerator, denominator)));
  else if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * numerator / denominator);
  w->setFont(font);
}

// Children placed by hand are moved and sized; those in a layout follow the layout.
void ScaleChildren(QWidget* parent, int numerator, int denominator) {
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow()) continue;
    if (!parent->layout()) {
      const QRect g = child->geometry();
      child->setGeometry(Scaled(g.left(), numerator, denominator), Scaled(g.top(), numerator, denominator),
                         Scaled(g.width(), numerator, denominator),
                         Scaled(g.height(), numerator, denominator));
    }
    ScaleFont(child, numerator, denominator);
    ScaleChildren(child, numerator, denominator);
  }
}
}  // namespace

void KivScaleForm(QWidget* form, int pixelsPerInch) {
  const int ownPpi = KivFormPixelsPerInch(form);
  if (pixelsPerInch == ownPpi || ownPpi <= 0 || pixelsPerInch <= 0) return;
  ScaleChildren(form, pixelsPerInch, ownPpi);
  // A window has no form around it to take its font from: the font it shows is its own.
  ScaleFont(form, pixelsPerInch, ownPpi, form->isWindow());
  form->resize(Scaled(form->width(), pixelsPerInch, ownPpi), Scaled(form->height(), pixelsPerInch, ownPpi));
  KivSetFormPixelsPerInch(form, pixelsPerInch);
}

void KivScaleForm(QWidget* form) {
  if (QWidget* outer = EnclosingForm(form)) KivScaleForm(form, KivFormPixelsPerInch(outer));
}

namespace {
class TEscapeGuard : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
      return false;
    auto* form = static_cast<QWidget*>(watched);
    if (form->isWindow()) return false;  // run on its own again: its Escape is its Cancel
    // Handled here, but left unaccepted: the key goes on to the enclosing widgets.
    event->ignore();
    return true;
  }
};
const char* const kEscapeGuardName = "KivEscapeGuard";
}  // namespace

void KivGuardEscape(QWidget* form) {
  if (form->findChild<QObject*>(QLatin1String(kEscapeGuardName), Qt::FindDirectChildrenOnly)) return;
  auto* guard = new TEscapeGuard(form);
  guard->setObjectName(QLatin1String(kEscapeGuardName));
  form->installEventFilter(guard);
}

void KivShowAllTabs(QTabWidget* pages) {
  pages->setUsesScrollButtons(false);
  pages->setElideMode(Qt::ElideNone);
}

int KivListFitWidth(const QListWidget* list) {
  const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  return list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar + 4;
}

void KivPlaceOnPage(QWidget* form, QWidget* tabSheet) {
  KivGuardEscape(form);
  form->setParent(tabSheet, Qt::Widget);
  auto* layout = tabSheet->layout() ? tabSheet->layout() : new QVBoxLayout(tabSheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form);
}

void KivDefaultCursor() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

bool KivFormCanClose(QWidget* form) {
  if (!form) return true;
  QCloseEvent query;
  QCoreApplication::sendEvent(form, &query);
  return query.isAccepted();
}

void AddFormTo(QWidget* form, QWidget* parent, TPersistent* object) {
  // The parent is shown while the page goes in, so that the page is shown, and reads its object,
  // now, even on a tab that is not on top. Nothing is painted before the parent is put back.
  // A window is left as it is: showing it would put it on the screen.
  const bool parentHidden = parent->isHidden() && !parent->isWindow();
  const bool parentExplicit = parent->testAttribute(Qt::WA_WState_ExplicitShowHide);
  if (parentHidden) parent->setVisible(true);
  const sysutils::ScopeGuard restoreParent([parent, parentHidden, parentExplicit] {
    if (parentHidden) parent->setVisible(false);
    // A parent nobody had shown or hidden goes on following its own parent.
    parent->setAttribute(Qt::WA_WState_ExplicitShowHide, parentExplicit);
  });
  // A page: no border and no border icons, the parent's colour, at its designed place.
  KivGuardEscape(form);
  form->setParent(parent, Qt::Widget);
  form->setBackgroundRole(parent->backgroundRole());
  form->setAutoFillBackground(false);
  KivSetFormTag(form, object);
  const int top = std::min(4, std::abs(parent->height() - form->height()) / 2);
  form->move(4, top);
  KivScaleForm(form);
  form->show();
}

void ShowControls(bool visible, std::span<QWidget* const> controls) {
  for (QWidget* control : controls)
    if (control) control->setVisible(visible);
}

// ---------------------------------------------------------------- controls

QSpinBox* KivSpinEdit(QWidget* parent, const char* name, int minimum, int maximum, int step) {
  auto* spin = KivNamed(new QSpinBox(parent), name);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  return spin;
}

QSpinBox* KivSpinEdit(QWidget* parent, const char* editName, const char* upDownName, int minimum, int maximum,
                      int step) {
  QSpinBox* spin = KivSpinEdit(parent, upDownName, minimum, maximum, step);
  // The box's own line edit: its only direct child of that kind (the accessor is protected).
  if (auto* edit = spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) KivNamed(edit, editName);
  return spin;
}

QCheckBox* KivCheckBox(QWidget* parent, const char* name, const char* text) {
  return KivNamed(new QCheckBox(QString::fromUtf8(text), parent), name);
}

TComboFlat* KivComboFlat(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* combo = KivNamed(new TComboFlat(parent), name);
  for (const char* item : items) combo->Add(QString::fromUtf8(item));
  return combo;
}

QWidget* KivAddSheet(QTabWidget* pages, const char* name, const char* caption) {
  auto* sheet = KivNamed(new QWidget(pages), name);
  pages->addTab(sheet, QString::fromUtf8(caption));
  return sheet;
}

QGroupBox* KivRadioGroup(QWidget* parent, const char* name, const char* caption, QButtonGroup*& buttons,
                         std::initializer_list<const char*> items) {
  auto* box = KivNamed(new QGroupBox(QString::fromUtf8(caption), parent), name);
  buttons = new QButtonGroup(box);
  auto* layout = new QVBoxLayout(box);
  int id = 0;
  for (const char* item : items) {
    auto* radio = new QRadioButton(QString::fromUtf8(item), box);
    buttons->addButton(radio, id++);
    layout->addWidget(radio);
  }
  return box;
}

QLabel* KivBuddyLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
  auto* label = KivNamed(new QLabel(QString::fromUtf8(text), parent), name);
  label->setBuddy(buddy);
  return label;
}

QLabel* KivAddBuddyRow(QGridLayout* grid, int row, int column, const char* name, const char* text, QWidget* control) {
  QLabel* label = KivBuddyLabel(control->parentWidget(), name, text, control);
  grid->addWidget(label, row, column);
  grid->addWidget(control, row, column + 1);
  return label;
}

void KivRoomForSample(QPushButton* button) {
  button->setMinimumWidth(button->sizeHint().width() + 20);
}

// ---------------------------------------------------------------- confirmations

bool KivYesNo(const QString& message, QWidget* control) {
  // A busy cursor left by the caller would hide that an answer is expected.
  KivDefaultCursor();
  ui::TMessageBox box{ui::mtConfirmation,
                      QApplication::applicationDisplayName().toStdString(),
                      message.toStdString(),
                      ui::mbYesNo,
                      {}};
  if (control) {
    const QPoint at = control->mapToGlobal(QPoint(kYesNoOffsetX, kYesNoOffsetY));
    box.Pos = {at.x(), at.y()};
  }
  return ui::ShowMessageBox(box) == ui::mrYes;
}

bool KivYesNoDelete(const QString& name, QWidget* control) {
  QString text = KivMsg_SureToDelete;
  return KivYesNo(text.replace(QStringLiteral("%s"), name), control);
}

// ---------------------------------------------------------------- lists

void AddDefaultValueFormats(QStringList& list) {
  list << KivMsg_DefValueFormat << QStringLiteral("0") << QStringLiteral("0.0") << QStringLiteral("0.#")
       << QStringLiteral("#.#") << QStringLiteral("#,##0.00;(#,##0.00)") << QStringLiteral("00e-0")
       << QStringLiteral("#.0 \"x10\" E+0") << QStringLiteral("#.# x10E-#");
}

void AddDefaultValueFormats(QComboBox* combo) {
  QStringList list;
  AddDefaultValueFormats(list);
  combo->addItems(list);
}

void* KivListObject(const QListWidget* list, int index) {
  const QListWidgetItem* item = list->item(index);
  return item ? item->data(Qt::UserRole).value<void*>() : nullptr;
}

void KivListAddObject(QListWidget* list, const QString& text, void* object) {
  auto* item = new QListWidgetItem(text, list);
  item->setData(Qt::UserRole, QVariant::fromValue(object));
}

void MoveList(QListWidget* source, QListWidget* dest) {
  for (int i = 0; i < source->count(); ++i) {
    const QListWidgetItem* item = source->item(i);
    if (item->isSelected()) KivListAddObject(dest, item->text(), KivListObject(source, i));
  }
  for (int i = source->count() - 1; i >= 0; --i)
    if (source->item(i)->isSelected()) delete source->takeItem(i);
}

void MoveListAll(QListWidget* source, QListWidget* dest) {
  for (int i = 0; i < source->count(); ++i)
    KivListAddObject(dest, source->item(i)->text(), KivListObject(source, i));
  source->clear();
}

void KivLoadArrowBitmaps(TBitmap* up, TBitmap* down) {
  KivLoadBitmap(up, QStringLiteral("KivArrowUp"), QString());
  KivLoadBitmap(down, QStringLiteral("KivArrowDown"), QString());
}

void KivSetArrowGlyphs(QAbstractButton* up, QAbstractButton* down) {
  TBitmap upGlyph, downGlyph;
  KivLoadArrowBitmaps(&upGlyph, &downGlyph);
  up->setIcon(QPixmap::fromImage(upGlyph.Image()));
  down->setIcon(QPixmap::fromImage(downGlyph.Image()));
}

// ---------------------------------------------------------------- cursors

namespace {
// The chart library's own cursor beside the platform's named ones.
const QString kKivHandName = QStringLiteral("crKivHand");

QString StripCr(const QString& name) {
  return name.startsWith(QStringLiteral("cr"), Qt::CaseInsensitive) ? name.mid(2) : name;
}
}  // namespace

bool KivIdentToCursor(const QString& name, TCursor& cursor) {
  if (name.compare(kKivHandName, Qt::CaseInsensitive) == 0) {
    cursor = crKivHand;
    return true;
  }
  return IdentToCursor(name, cursor);
}

bool KivCursorToIdent(TCursor cursor, QString& name) {
  if (cursor == crKivHand) {
    name = kKivHandName;
    return true;
  }
  return CursorToIdent(cursor, name);
}

TCursor KivSetCursor(TCursor defaultCursor, const QString& name) {
  TCursor cursor = defaultCursor;
  return KivIdentToCursor(QStringLiteral("cr") + name, cursor) ? cursor : defaultCursor;
}

QString KivFloatText(double value) {
  return QString::fromStdString(FloatToStr(value));
}

void KivSortComboItems(QComboBox* combo) {
  const QSignalBlocker blocker(combo);
  const bool selected = combo->currentIndex() >= 0;
  const QString current = combo->currentText();
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  std::stable_sort(items.begin(), items.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(selected ? combo->findText(current) : -1);
}

void KivFillCursors(QComboBox* combo, TCursor current) {
  const QSignalBlocker blocker(combo);
  combo->setUpdatesEnabled(false);
  combo->clear();
  GetCursorValues([combo](const QString& ident) { combo->addItem(StripCr(ident)); });
  combo->addItem(StripCr(kKivHandName));
  QString name;
  combo->setCurrentIndex(KivCursorToIdent(current, name) ? combo->findText(StripCr(name)) : -1);
  combo->setUpdatesEnabled(true);
}

QCursor KivQtCursor(TCursor cursor) {
  return ScreenCursor(cursor);
}
