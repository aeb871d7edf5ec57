#include "KivFiltersEditor.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFilters.h"
#include "KivPanelHost.h"
#include "KivProcs.h"
#include "ModalDialog.h"
#include "SysUtils.h"

// ---------------------------------------------------------------- names

QString KivPrettyEnumName(const QString& name) {
  auto isCapital = [](QChar c) { return c.isUpper() || c.isDigit(); };
  int start = 0;
  while (start < name.size() && !isCapital(name[start])) ++start;
  const QString rest = name.mid(start);
  QString result;
  for (int i = 0; i < rest.size(); ++i) {
    if (i > 0 && i < rest.size() - 1 && isCapital(rest[i])) result += ' ';
    result += rest[i];
  }
  return result.isEmpty() ? name : result;
}

// ---------------------------------------------------------------- form creator

namespace {
const char* const kItemProperty = "KivFormItem";
}

TFormCreator::TFormCreator(QWidget* parent) : FParent(parent) {}
TFormCreator::~TFormCreator() = default;

TFormItem* TFormCreator::ItemOf(const QWidget* control) {
  if (!control) return nullptr;
  return reinterpret_cast<TFormItem*>(control->property(kItemProperty).value<quintptr>());
}

TFormItem* TFormCreator::NewItem(QWidget* control, const QString& name) {
  FItems.push_back(std::make_unique<TFormItem>(TFormItem{name, {}}));
  TFormItem* item = FItems.back().get();
  control->setObjectName(name);
  control->setProperty(kItemProperty, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
  return item;
}

int TFormCreator::ParentWidth() const {
  return FParent->width();
}

// Integer controls also edit floating-point properties (the rotation angle,
// the zoom percent), rounded for display.
int TFormCreator::ReadInteger(const QString& name) const {
  const std::string prop = name.toStdString();
  const TPropInfo* info = GetPropInfo(Object, prop);
  if (!info) return 0;
  if (info->Kind == TPropKind::Float) return int(Round(double(GetFloatProp(Object, prop))));
  return int(GetOrdProp(Object, prop));
}

void TFormCreator::WriteInteger(QWidget* control, int value) {
  if (Updating || !Object) return;
  const std::string prop = ItemOf(control)->PropertyName.toStdString();
  const TPropInfo* info = GetPropInfo(Object, prop);
  if (!info) return;
  if (info->Kind == TPropKind::Float)
    SetFloatProp(Object, prop, value);
  else
    SetOrdProp(Object, prop, value);
  Written(control);
}

void TFormCreator::Written(QWidget* control) {
  if (TFormItem* item = ItemOf(control); item && item->OnChange) item->OnChange();
  if (OnChange) OnChange(Object);
}

void TFormCreator::AddCheckBox(const QString& name, const QString& caption, TNotifyCallback onChange) {
  auto* check = new QCheckBox(caption, FParent);
  NewItem(check, name)->OnChange = std::move(onChange);
  check->setGeometry(4, Position, 75, 16);
  check->setChecked(Object && GetOrdProp(Object, name.toStdString()) != 0);
  QObject::connect(check, &QCheckBox::toggled, check, [this, check](bool on) {
    if (Updating || !Object) return;
    SetOrdProp(Object, ItemOf(check)->PropertyName.toStdString(), on ? 1 : 0);
    Written(check);
  });
  check->show();
  Position += 16 + 2;
}

void TFormCreator::AddColor(const QString& name, const QString& caption) {
  auto* button = new TButtonColor(FParent);
  NewItem(button, name);
  button->setText(caption);
  button->LinkProperty(Object, name);
  button->setGeometry(4, Position, 75, 25);
  // The button writes the property itself.
  button->OnClick = [this](TKivButton*) {
    if (OnChange) OnChange(Object);
  };
  button->show();
  Position += button->height() + 6;
}

void TFormCreator::AddCombo(const QString& name) {
  auto* combo = new TComboFlat(FParent);
  NewItem(combo, name);
  if (const TPropInfo* info = Object ? GetPropInfo(Object, name.toStdString()) : nullptr; info && info->Enum)
    for (const std::string& ident : info->Enum->Names)
      combo->Add(KivPrettyEnumName(QString::fromStdString(ident)));
  combo->setCurrentIndex(Object ? ReadInteger(name) : -1);
  combo->setGeometry(4, Position, ParentWidth() - 8, 16);
  QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this, combo](int index) {
    if (index >= 0) WriteInteger(combo, index);
  });
  combo->show();
  Position += 16 + 6;
}

void TFormCreator::AddInteger(const QString& name, const QString& caption, int minimum, int maximum) {
  QString text = caption.isEmpty() ? name : caption;
  if (!text.contains('&')) text.prepend('&');
  auto* label = new QLabel(text, FParent);
  label->setObjectName(QStringLiteral("Label") + name);
  label->adjustSize();
  label->move(4, Position + 4);
  auto* edit = new QSpinBox(FParent);
  NewItem(edit, name);
  edit->setRange(minimum, maximum);
  if (Object) edit->setValue(ReadInteger(name));
  edit->setGeometry(44, Position, ParentWidth() - 68, 21);
  label->setBuddy(edit);
  QObject::connect(edit, &QSpinBox::valueChanged, edit,
                   [this, edit](int value) { WriteInteger(edit, value); });
  label->show();
  edit->show();
  Position += edit->height() + 6;
}

void TFormCreator::AddScroll(const QString& name, int minimum, int maximum) {
  auto* scroll = new QScrollBar(Qt::Horizontal, FParent);
  NewItem(scroll, name);
  scroll->setRange(minimum, maximum);
  if (Object) scroll->setValue(ReadInteger(name));
  scroll->setGeometry(4, Position, ParentWidth() - 8, 16);
  QObject::connect(scroll, &QScrollBar::valueChanged, scroll,
                   [this, scroll](int value) { WriteInteger(scroll, value); });
  scroll->show();
  Position += 16 + 6;
}

// The controls keep the places the Add operations gave them. The page is translated after they
// were placed, and a longer caption would then be cut: a check box or colour button widens to its
// text, an edit moves right of a label that reaches under it, or below the label when the page
// has no room beside it, and the controls after such an edit move down by what it took.
void TFormCreator::Arrange() {
  constexpr int kLeft = 4, kGap = 4, kRightMargin = 24, kMinEditWidth = 40;
  const int width = ParentWidth();
  const QList<QLabel*> labels = FParent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  auto labelOf = [&labels](const QWidget* edit) -> QLabel* {
    for (QLabel* label : labels)
      if (label->buddy() == edit) return label;
    return nullptr;
  };
  int shift = 0;
  for (QObject* object : FParent->children()) {
    auto* control = qobject_cast<QWidget*>(object);
    if (!control || !ItemOf(control)) continue;  // a label goes with its edit
    control->move(control->x(), control->y() + shift);
    if (qobject_cast<QCheckBox*>(control) || dynamic_cast<TButtonColor*>(control)) {
      const int needed = control->sizeHint().width();
      if (needed > control->width()) control->resize(needed, control->height());
    } else if (auto* edit = qobject_cast<QSpinBox*>(control)) {
      QLabel* label = labelOf(edit);
      if (!label) continue;
      label->adjustSize();
      label->move(label->x(), label->y() + shift);
      const int right = label->x() + label->width() + kGap;
      if (right <= edit->x()) continue;
      if (width - kRightMargin - right >= kMinEditWidth) {
        edit->setGeometry(right, edit->y(), width - kRightMargin - right, edit->height());
      } else {
        const int below = label->height() + 2;
        label->move(kLeft, edit->y());
        edit->setGeometry(kLeft, edit->y() + below, std::max(width - kRightMargin - kLeft, kMinEditWidth),
                          edit->height());
        shift += below;
      }
    }
  }
  Position += shift;
  // The page asks for the room of all its controls; the dialog grows rather than hide one.
  FParent->setMinimumHeight(Position);
}

void TFormCreator::SetScrollRange(const QString& name, int minimum, int maximum) {
  for (QScrollBar* scroll : FParent->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
    if (TFormItem* item = ItemOf(scroll); item && item->PropertyName == name) {
      // A position outside the new range is pulled in, and written.
      scroll->setRange(minimum, maximum);
      return;
    }
}

// ---------------------------------------------------------------- dialog

namespace {
constexpr int kLeftWidth = 126;  // the filter list and the property pages

QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = KivNamed(new QToolButton(parent), name);
  button->setText(text);
  button->setAutoRaise(true);
  button->setFixedSize(25, 25);
  return button;
}
}  // namespace

TFiltersEditor::TFiltersEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("FiltersEditor");
  setWindowTitle("Filters");
  resize(476, 389);

  auto* left = KivNamed(new QWidget(this), "Panel1");
  left->setFixedWidth(kLeftWidth);
  BAdd = SpeedButton(left, "BAdd", "+");
  BDelete = SpeedButton(left, "BDelete", "-");
  BDelete->setEnabled(false);
  BMoveUp = SpeedButton(left, "BMoveUp", QString());
  BMoveUp->setEnabled(false);
  BMoveDown = SpeedButton(left, "BMoveDown", QString());
  BMoveDown->setEnabled(false);
  KivSetArrowGlyphs(BMoveUp, BMoveDown);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(1);
  for (QToolButton* b : {BAdd, BDelete, BMoveUp, BMoveDown}) bar->addWidget(b);
  bar->addStretch();

  Splitter1 = KivNamed(new QSplitter(Qt::Vertical, left), "Splitter1");
  Filters = KivNamed(new QListWidget(Splitter1), "Filters");
  PageProps = KivNamed(new QTabWidget(Splitter1), "PageProps");
  KivShowAllTabs(PageProps);
  Properties = KivAddSheet(PageProps, "Properties", "Options");
  TabRegion = KivAddSheet(PageProps, "TabRegion", "Region");
  Splitter1->addWidget(Filters);
  Splitter1->addWidget(PageProps);
  Splitter1->setChildrenCollapsible(false);

  auto regionEdit = [this](const char* labelName, const QString& caption, const char* editName,
                           QLabel*& label, QSpinBox*& edit) {
    label = KivNamed(new QLabel(caption, TabRegion), labelName);
    edit = KivNamed(new QSpinBox(TabRegion), editName);
    edit->setRange(0, 11100);
    label->setBuddy(edit);
  };
  regionEdit("LLeft", "&Left:", "ELeft", LLeft, ELeft);
  regionEdit("LTop", "&Top:", "ETop", LTop, ETop);
  regionEdit("LWidth", "&Width:", "EWidth", LWidth, EWidth);
  regionEdit("LHeight", "&Height:", "EHeight", LHeight, EHeight);
  auto* region = new QGridLayout(TabRegion);
  region->setContentsMargins(4, 4, 4, 4);
  int row = 0;
  for (auto [label, edit] : {std::pair{LLeft, ELeft}, {LTop, ETop}, {LWidth, EWidth}, {LHeight, EHeight}}) {
    region->addWidget(label, row, 0);
    region->addWidget(edit, row++, 1);
  }
  region->setRowStretch(row, 1);

  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addLayout(bar);
  leftLayout->addWidget(Splitter1, 1);

  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabPreview = KivAddSheet(PageControl1, "TabPreview", "Preview");
  FImage = std::make_unique<TDraw3D>(nullptr);
  ImageHost = new TKivPanelHost(FImage.get(), TabPreview);
  ImageHost->setObjectName("Image");
  ImageHost->installEventFilter(this);
  auto* previewLayout = new QVBoxLayout(TabPreview);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  previewLayout->addWidget(ImageHost);
  PopupImage = KivNamed(new QMenu(this), "PopupImage");
  Scaled1 = PopupImage->addAction("&Scaled");
  Scaled1->setObjectName("Scaled1");
  Scaled1->setCheckable(true);
  Scaled1->setChecked(true);
  ImageHost->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ImageHost, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupImage->popup(ImageHost->mapToGlobal(at)); });

  BOK = KivNamed(new QPushButton("OK", this), "BOK");
  BOK->setDefault(true);
  CBPreview = KivCheckBox(this, "CBPreview", "&Preview");
  CBPreview->setChecked(true);
  CBScaled = KivCheckBox(this, "CBScaled", "&Scaled");
  CBScaled->setChecked(true);

  auto* body = new QHBoxLayout;
  body->addWidget(left);
  body->addWidget(PageControl1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(CBPreview);
  bottom->addWidget(CBScaled);
  bottom->addStretch();
  bottom->addWidget(BOK);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(bottom);

  MenuFilters = KivNamed(new QMenu(this), "MenuFilters");
  connect(MenuFilters, &QMenu::triggered, this, [this](QAction* a) { AddFilter(a->data().toInt()); });

  Timer1 = KivNamed(new QTimer(this), "Timer1");
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);
  // Once the dialog has its final size, the option controls are laid out again.
  connect(Timer1, &QTimer::timeout, this, [this] { FiltersClick(); });

  FCreator = std::make_unique<TFormCreator>(Properties);
  FCreator->OnChange = [this](TPersistent*) { PropertyChanged(); };

  connect(BAdd, &QToolButton::clicked, this, [this] { BAddClick(); });
  connect(BDelete, &QToolButton::clicked, this, [this] { BDeleteClick(); });
  connect(BMoveUp, &QToolButton::clicked, this, [this] { BMoveUpClick(); });
  connect(BMoveDown, &QToolButton::clicked, this, [this] { BMoveDownClick(); });
  connect(Filters, &QListWidget::currentRowChanged, this, [this] { FiltersClick(); });
  connect(Filters, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { FilterChecked(item); });
  for (QSpinBox* edit : {ELeft, ETop, EWidth, EHeight})
    connect(edit, &QSpinBox::valueChanged, this, [this, edit] { RegionChanged(edit); });
  connect(CBPreview, &QCheckBox::toggled, this, [this] { PreviewClick(); });
  connect(CBScaled, &QCheckBox::toggled, this, [this](bool on) { SetScaled(on); });
  connect(Scaled1, &QAction::toggled, this, [this](bool on) { SetScaled(on); });
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
}

TFiltersEditor::~TFiltersEditor() {
  // The option controls call into the creator; they go first.
  qDeleteAll(Properties->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  // The filters keep the change callback their editor got, which points here.
  if (FilterItems)
    for (int i = 0; i < FilterItems->Count(); ++i) FilterItems->Items(i)->CreateEditor(nullptr, {});
  ImageHost->Detach();
}

TKivFilter* TFiltersEditor::SelectedFilter() const {
  const int row = Filters->currentRow();
  if (!FilterItems || row < 0 || row >= FilterItems->Count()) return nullptr;
  return FilterItems->Items(row);
}

QListWidgetItem* TFiltersEditor::AddLine(TKivFilter* filter) {
  const QSignalBlocker block(Filters);
  auto* item = new QListWidgetItem(filter->Description(), Filters);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(filter->Enabled ? Qt::Checked : Qt::Unchecked);
  return item;
}

void TFiltersEditor::FormShow() {
  FUpdating = true;
  FOldItems = std::make_unique<TFilterItems>();
  FOldItems->Assign(FilterItems);
  {
    const QSignalBlocker block(Filters);
    Filters->clear();
  }
  const int count = FilterItems ? FilterItems->Count() : 0;
  for (int i = 0; i < count; ++i) AddLine(FilterItems->Items(i));
  PageProps->setCurrentWidget(Properties);
  if (count > 0) {
    {
      const QSignalBlocker block(Filters);
      Filters->setCurrentRow(0);
    }
    FiltersClick();
    Preview();
  }
  PageProps->setVisible(count > 0);

  MenuFilters->clear();
  if (FilterClasses)
    for (int i = 0; i < int(FilterClasses->size()); ++i) {
      const TClassInfo* cls = (*FilterClasses)[i];
      QString caption;
      if (auto filter = KivNewFilter(cls)) caption = filter->Description();
      if (caption.isEmpty()) caption = QString::fromLatin1(cls->Name);
      QAction* action = MenuFilters->addAction(caption);
      action->setData(i);
    }
  KivTranslateControl(this);
  // The designed width, or what the translated tab names need.
  Splitter1->parentWidget()->setFixedWidth(std::max(kLeftWidth, PageProps->minimumSizeHint().width()));
  QList<QAction*> actions = MenuFilters->actions();
  std::stable_sort(actions.begin(), actions.end(),
                   [](const QAction* a, const QAction* b) { return a->text() < b->text(); });
  for (QAction* a : actions) MenuFilters->removeAction(a);
  MenuFilters->addActions(actions);
  FUpdating = false;
}

void TFiltersEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  if (!FOldItems) FormShow();
  Timer1->start();
}

void TFiltersEditor::BAddClick() {
  MenuFilters->popup(BAdd->mapToGlobal(QPoint(BAdd->width(), BAdd->height())));
}

void TFiltersEditor::AddFilter(int classIndex) {
  if (!FilterItems || !FilterClasses || classIndex < 0 || classIndex >= int(FilterClasses->size())) return;
  auto filter = KivNewFilter((*FilterClasses)[classIndex]);
  if (!filter) return;
  AddLine(FilterItems->Add(std::move(filter)));
  {
    const QSignalBlocker block(Filters);
    Filters->setCurrentRow(Filters->count() - 1);
  }
  FiltersClick();
  Preview();
  KivTranslateControl(this);
}

void TFiltersEditor::EnableButtons() {
  const int row = Filters->currentRow(), count = Filters->count();
  BDelete->setEnabled(row >= 0);
  BMoveUp->setEnabled(row > 0);
  BMoveDown->setEnabled(row >= 0 && row < count - 1);
}

void TFiltersEditor::FiltersClick() {
  const bool oldUpdating = FUpdating;
  FUpdating = true;
  EnableButtons();
  qDeleteAll(Properties->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  TKivFilter* filter = SelectedFilter();
  bool options = false, region = false;
  if (filter) {
    FCreator->ClearItems();
    FCreator->Position = 8;
    FCreator->Object = filter;
    FCreator->Updating = true;
    filter->CreateEditor(FCreator.get(), [this] { PropertyChanged(); });
    FCreator->Updating = false;
    options = !Properties->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    region = filter->UsesRegion;
    QWidget* active = PageProps->currentWidget();
    PageProps->setTabVisible(PageProps->indexOf(Properties), options);
    PageProps->setTabVisible(PageProps->indexOf(TabRegion), region);
    if (options || region) KivTranslateControl(Properties);
    FCreator->Arrange();
    if (!options && region)
      active = TabRegion;
    else if (options && !region)
      active = Properties;
    PageProps->setCurrentWidget(active);
    const TFilterRegion* r = filter->RegionIfAny();
    ELeft->setValue(r ? r->Left : 0);
    ETop->setValue(r ? r->Top : 0);
    EWidth->setValue(r ? r->Width : 0);
    EHeight->setValue(r ? r->Height : 0);
  } else {
    FCreator->ClearItems();
    FCreator->Object = nullptr;
  }
  PageProps->setVisible(filter && (options || region));
  FUpdating = oldUpdating;
}

void TFiltersEditor::FilterChecked(QListWidgetItem* item) {
  const int row = Filters->row(item);
  if (!FilterItems || row < 0 || row >= FilterItems->Count()) return;
  FilterItems->Items(row)->Enabled = item->checkState() == Qt::Checked;
  Preview();
}

void TFiltersEditor::BDeleteClick() {
  const int row = Filters->currentRow();
  if (!FilterItems || row < 0 || row >= FilterItems->Count()) return;
  FCreator->Object = nullptr;
  qDeleteAll(Properties->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  FilterItems->Delete(row);
  {
    const QSignalBlocker block(Filters);
    delete Filters->takeItem(row);
    Filters->setCurrentRow(std::min(row, Filters->count() - 1));
  }
  FiltersClick();
  Preview();
}

void TFiltersEditor::Exchange(int from, int to) {
  if (!FilterItems || from < 0 || to < 0 || from >= Filters->count() || to >= Filters->count()) return;
  FilterItems->Exchange(from, to);
  {
    const QSignalBlocker block(Filters);
    QListWidgetItem* item = Filters->takeItem(from);
    Filters->insertItem(to, item);
    Filters->setCurrentRow(to);
  }
  // The selected filter is the same object at its new place: its pages stay as they are.
  EnableButtons();
  Preview();
}

void TFiltersEditor::BMoveUpClick() {
  const int row = Filters->currentRow();
  if (row > 0) Exchange(row, row - 1);
}

void TFiltersEditor::BMoveDownClick() {
  const int row = Filters->currentRow();
  if (row >= 0 && row < Filters->count() - 1) Exchange(row, row + 1);
}

void TFiltersEditor::RegionChanged(QSpinBox* edit) {
  if (FUpdating) return;
  TKivFilter* filter = SelectedFilter();
  if (!filter) return;
  TFilterRegion* r = filter->GetRegion();
  if (edit == ELeft)
    r->Left = edit->value();
  else if (edit == ETop)
    r->Top = edit->value();
  else if (edit == EWidth)
    r->Width = edit->value();
  else
    r->Height = edit->value();
  Preview();
}

void TFiltersEditor::PropertyChanged() {
  Preview();
}

void TFiltersEditor::Preview() {
  if (!CBPreview->isChecked()) return;
  if (!Graphic || Graphic->Empty()) {
    FBitmap.reset();
    FImage->SetBackImage(nullptr);
    FImage->Invalidate();
    return;
  }
  FBitmap = std::make_unique<TBitmap>(Graphic->Image());
  if (FilterItems) FilterItems->ApplyTo(FBitmap.get());
  ShowResult();
}

void TFiltersEditor::ShowResult() {
  if (!FBitmap || !CBPreview->isChecked()) return;
  TBackImage* back = FImage->GetBackImage();
  const int w = ImageHost->width(), h = ImageHost->height();
  if (CBScaled->isChecked() && w > 1 && h > 1 && FBitmap->Width() > 1 && FBitmap->Height() > 1) {
    TBitmap scaled(w, h);
    SmoothStretch(FBitmap.get(), &scaled);
    back->SetMode(pbmStretch);
    back->SetGraphic(&scaled);
  } else {
    back->SetMode(pbmCenter);
    back->SetGraphic(FBitmap.get());
  }
  FImage->Invalidate();
}

void TFiltersEditor::PreviewClick() {
  CBScaled->setEnabled(CBPreview->isChecked());
  Scaled1->setEnabled(CBPreview->isChecked());
  if (CBPreview->isChecked()) {
    Preview();
  } else {
    FImage->SetBackImage(nullptr);
    FImage->Invalidate();
  }
}

void TFiltersEditor::SetScaled(bool scaled) {
  {
    const QSignalBlocker b1(CBScaled), b2(Scaled1);
    CBScaled->setChecked(scaled);
    Scaled1->setChecked(scaled);
  }
  ShowResult();
}

bool TFiltersEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ImageHost && event->type() == QEvent::Resize && CBScaled->isChecked())
    // The filtered result is kept: only its fit to the new size is redone.
    QTimer::singleShot(0, this, [this] { ShowResult(); });
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- entry points

bool ShowFiltersEditor(QWidget* owner, const TGraphic* graphic, TFilterItems* filters) {
  if (!filters) return false;
  std::unique_ptr<TFiltersEditor> dialog(KivCreateForm<TFiltersEditor>(owner));
  dialog->FilterItems = filters;
  dialog->Graphic = graphic;
  dialog->FormShow();
  // Centred on the screen, not on the window that opened it.
  PositionToScreenCenter(dialog.get());
  return ui::ShowModal(dialog.get()) == QDialog::Accepted;
}

bool ShowFiltersEditor(QWidget* owner, TKivPicture* picture) {
  if (!picture) return false;
  const bool ok = ShowFiltersEditor(owner, picture->Graphic(), picture->GetFilters());
  if (ok) picture->Repaint();
  return ok;
}
