// The filters editor: adding, enabling, moving and deleting filters, the
// option controls each filter builds through the form creator, the region
// page, the preview, and closing with or without OK.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

#include "ChartTexts.h"
#include "KivButtons.h"
#include "KivConst.h"
#include "KivFilters.h"
#include "KivFiltersEditor.h"
#include "KivPanelHost.h"
#include "Kivrussian.h"
#include "ModalDialog.h"
#include "QtTestEnv.h"

namespace {
int ClassIndex(const char* name) {
  for (int i = 0; i < int(FilterClasses->size()); ++i)
    if (std::string((*FilterClasses)[i]->Name) == name) return i;
  return -1;
}

TBitmap Gray(int w, int h, int value) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(QColor(value, value, value));
  return TBitmap(img);
}

int RedAt(const TBitmap* b, int x, int y) {
  return qRed(b->Image().pixel(x, y));
}

// An editor on a list and a 20 x 10 mid-gray picture, shown the way the
// dialog shows itself, without an event loop.
struct Editor {
  TFilterItems list;
  TBitmap picture = Gray(20, 10, 100);
  TFiltersEditor dialog;
  Editor() {
    dialog.FilterItems = &list;
    dialog.Graphic = &picture;
  }
  void Show() { dialog.FormShow(); }
  void Add(const char* cls) { dialog.AddFilter(ClassIndex(cls)); }
  template <class W>
  W* Control(const char* name) {
    return dialog.Properties->findChild<W*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  }
  bool OptionsShown() { return dialog.PageProps->isTabVisible(dialog.PageProps->indexOf(dialog.Properties)); }
  bool RegionShown() { return dialog.PageProps->isTabVisible(dialog.PageProps->indexOf(dialog.TabRegion)); }
  QStringList Lines() {
    QStringList lines;
    for (int i = 0; i < dialog.Filters->count(); ++i) lines << dialog.Filters->item(i)->text();
    return lines;
  }
};
}  // namespace

TEST(PrettyEnumName, DropsPrefixAndSpacesWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"gmEye2", "Eye2"},
      {"mdDown", "Down"},
      {"gmSimple", "Simple"},
      {"ssBestQuality", "Best Quality"},
      {"xxA1B", "A 1B"},
      {"lower", "lower"},
      {"", ""},
  };
  for (auto [in, out] : cases) EXPECT_EQ(KivPrettyEnumName(in), out) << in;
}

TEST(FiltersEditor, AddMenuListsEveryRegisteredFilterByCaption) {
  Editor e;
  e.Show();
  const QList<QAction*> actions = e.dialog.MenuFilters->actions();
  ASSERT_EQ(actions.size(), 21);
  for (int i = 1; i < actions.size(); ++i) EXPECT_LT(actions[i - 1]->text(), actions[i]->text());
  // Each item adds the class it names, whatever its place in the menu.
  for (QAction* a : actions) {
    const int index = a->data().toInt();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 21);
    EXPECT_EQ(a->text(), KivNewFilter((*FilterClasses)[index])->Description());
  }
  actions[0]->trigger();
  ASSERT_EQ(e.list.Count(), 1);
  EXPECT_EQ(e.list.Items(0)->Description(), actions[0]->text());
  EXPECT_EQ(e.dialog.Filters->currentRow(), 0);
}

TEST(FiltersEditor, AddsEnablesMovesAndDeletes) {
  Editor e;
  e.Show();
  EXPECT_TRUE(e.dialog.PageProps->isHidden());
  EXPECT_FALSE(e.dialog.BDelete->isEnabled());
  for (int i = 0; i < int(FilterClasses->size()); ++i) e.dialog.AddFilter(i);
  ASSERT_EQ(e.list.Count(), 21);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(e.list.Items(i)->ClassType(), (*FilterClasses)[i]);
  EXPECT_FALSE(e.dialog.PageProps->isHidden());
  // The last one is selected: down is off, up on.
  EXPECT_EQ(e.dialog.Filters->currentRow(), 20);
  EXPECT_TRUE(e.dialog.BMoveUp->isEnabled());
  EXPECT_FALSE(e.dialog.BMoveDown->isEnabled());
  e.dialog.BMoveDownClick();
  EXPECT_EQ(e.dialog.Filters->currentRow(), 20);
  EXPECT_EQ(std::string(e.list.Items(20)->FilterClassName()), "TZoomFilter");

  // Unchecking a line disables its filter.
  e.dialog.Filters->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(e.list.Items(1)->Enabled);
  EXPECT_TRUE(e.list.Items(0)->Enabled);

  // Moving exchanges the two filters themselves, line and list in step: a filter held
  // from outside is still the one in the list, and no other filter is replaced.
  std::vector<TKivFilter*> before;
  for (int i = 0; i < e.list.Count(); ++i) before.push_back(e.list.Items(i));
  auto* rotate = dynamic_cast<TRotateFilter*>(e.list.Items(16));
  ASSERT_NE(rotate, nullptr);
  rotate->Angle = 33;
  rotate->GetRegion()->Left = 4;
  e.dialog.Filters->setCurrentRow(16);
  e.dialog.BMoveUpClick();
  std::swap(before[15], before[16]);
  for (int i = 0; i < e.list.Count(); ++i) EXPECT_EQ(e.list.Items(i), before[i]) << "position " << i;
  EXPECT_EQ(e.list.Items(15), rotate);
  EXPECT_EQ(rotate->Angle, 33);
  EXPECT_EQ(rotate->GetRegion()->Left, 4);
  EXPECT_EQ(std::string(e.list.Items(16)->FilterClassName()), "TResizeFilter");
  EXPECT_EQ(e.Lines()[15], rotate->Description());
  EXPECT_EQ(e.dialog.Filters->currentRow(), 15);
  EXPECT_TRUE(e.dialog.BMoveUp->isEnabled());
  EXPECT_TRUE(e.dialog.BMoveDown->isEnabled());
  // The pages edit the moved filter.
  EXPECT_EQ(e.dialog.Creator()->Object, rotate);
  ASSERT_NE(e.Control<QScrollBar>("Angle"), nullptr);
  EXPECT_EQ(e.Control<QScrollBar>("Angle")->value(), 33);
  e.Control<QScrollBar>("Angle")->setValue(40);
  EXPECT_EQ(rotate->Angle, 40);
  e.dialog.BMoveDownClick();
  EXPECT_EQ(e.list.Items(16), rotate);
  EXPECT_EQ(e.list.Items(15), before[16]);
  EXPECT_EQ(e.dialog.Filters->currentRow(), 16);
  // A disabled filter stays disabled and unchecked when something moves past it.
  e.dialog.Filters->setCurrentRow(0);
  EXPECT_FALSE(e.dialog.BMoveUp->isEnabled());
  e.dialog.BMoveUpClick();
  e.dialog.BMoveDownClick();
  EXPECT_EQ(std::string(e.list.Items(0)->FilterClassName()), "TGrayScaleFilter");
  EXPECT_FALSE(e.list.Items(0)->Enabled);
  EXPECT_EQ(e.dialog.Filters->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(std::string(e.list.Items(1)->FilterClassName()), "TInvertFilter");

  // Deleting keeps the index, or takes the last line beyond the end.
  e.dialog.Filters->setCurrentRow(1);
  e.dialog.BDeleteClick();
  EXPECT_EQ(e.list.Count(), 20);
  EXPECT_EQ(e.dialog.Filters->count(), 20);
  EXPECT_EQ(e.dialog.Filters->currentRow(), 1);
  EXPECT_EQ(std::string(e.list.Items(1)->FilterClassName()), "TMosaicFilter");
  e.dialog.Filters->setCurrentRow(19);
  e.dialog.BDeleteClick();
  EXPECT_EQ(e.dialog.Filters->currentRow(), 18);
  while (e.list.Count() > 0) e.dialog.BDeleteClick();
  EXPECT_EQ(e.dialog.Filters->count(), 0);
  EXPECT_TRUE(e.dialog.PageProps->isHidden());
  EXPECT_FALSE(e.dialog.BDelete->isEnabled());
  EXPECT_TRUE(e.dialog.Properties->findChildren<QWidget*>().isEmpty());
}

TEST(FiltersEditor, OptionPagesOfEachFilter) {
  struct Expect {
    const char* cls;
    QStringList controls;  // "Type Name min..max" or "Type Name"
    bool region;
  };
  const Expect cases[] = {
      {"TInvertFilter", {}, true},
      {"TGrayScaleFilter", {"Combo Method"}, true},
      {"TMirrorFilter", {"Combo Direction"}, false},
      {"TBrightnessFilter", {"Scroll Amount -100..100", "Check Percent"}, true},
      {"TMosaicFilter", {"Scroll Amount 0..100", "Check Percent"}, true},
      {"TColorFilter", {"Scroll Red -255..255", "Scroll Green -255..255", "Scroll Blue -255..255"}, true},
      {"TResizeFilter", {"Integer Width 0..10000", "Integer Height 0..10000"}, true},
      {"TCropFilter",
       {"Integer Width 0..10000", "Integer Height 0..10000", "Integer Left 0..10000", "Integer Top 0..10000",
        "Check Smooth"},
       true},
      {"TTileFilter", {"Integer NumCols 1..1000", "Integer NumRows 1..1000"}, true},
      {"TRotateFilter", {"Scroll Angle 0..360", "Color BackColor", "Check AutoSize"}, true},
      {"TZoomFilter", {"Scroll Percent 0..100", "Check Smooth"}, true},
      {"TBevelFilter", {"Scroll Bright 1..255", "Scroll Size 1..1000"}, true},
  };
  for (const Expect& c : cases) {
    Editor e;
    e.Show();
    e.Add(c.cls);
    QStringList seen;
    int lastY = -1;
    for (QWidget* w : e.dialog.Properties->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      TFormItem* item = TFormCreator::ItemOf(w);
      if (!item) continue;
      EXPECT_GT(w->y(), lastY) << c.cls << " controls go downwards";
      lastY = w->y();
      if (auto* s = qobject_cast<QScrollBar*>(w))
        seen << QString("Scroll %1 %2..%3").arg(item->PropertyName).arg(s->minimum()).arg(s->maximum());
      else if (auto* s = qobject_cast<QSpinBox*>(w))
        seen << QString("Integer %1 %2..%3").arg(item->PropertyName).arg(s->minimum()).arg(s->maximum());
      else if (qobject_cast<QCheckBox*>(w))
        seen << QString("Check %1").arg(item->PropertyName);
      else if (dynamic_cast<TButtonColor*>(w))
        seen << QString("Color %1").arg(item->PropertyName);
      else if (dynamic_cast<TComboFlat*>(w))
        seen << QString("Combo %1").arg(item->PropertyName);
    }
    EXPECT_EQ(seen, c.controls) << c.cls;
    EXPECT_EQ(e.OptionsShown(), !c.controls.isEmpty()) << c.cls;
    EXPECT_EQ(e.RegionShown(), c.region) << c.cls;
    EXPECT_EQ(e.dialog.PageProps->currentWidget(),
              c.controls.isEmpty() ? e.dialog.TabRegion : e.dialog.Properties)
        << c.cls;
  }
}

TEST(FiltersEditor, ControlsShowCaptionsAndCurrentValues) {
  Editor e;
  e.Show();
  e.Add("TTileFilter");
  auto* tile = static_cast<TTileFilter*>(e.list.Items(0));
  EXPECT_EQ(e.Control<QLabel>("LabelNumCols")->text(), "&Columns");
  EXPECT_EQ(e.Control<QSpinBox>("NumCols")->value(), 3);
  e.Add("TResizeFilter");
  EXPECT_EQ(e.Control<QLabel>("LabelWidth")->text(), "&Width");

  e.Add("TMirrorFilter");
  auto* mirror = static_cast<TMirrorFilter*>(e.list.Items(2));
  mirror->Direction = mdRight;
  e.dialog.FiltersClick();
  auto* combo = e.Control<TComboFlat>("Direction");
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  EXPECT_EQ(items, QStringList({"Down", "Up", "Right", "Left"}));
  EXPECT_EQ(combo->currentIndex(), int(mdRight));
  combo->setCurrentIndex(int(mdLeft));
  EXPECT_EQ(mirror->Direction, mdLeft);

  e.Add("TRotateFilter");
  auto* rotate = static_cast<TRotateFilter*>(e.list.Items(3));
  rotate->Angle = 89.6;
  rotate->AutoSize = false;
  e.dialog.FiltersClick();
  EXPECT_EQ(e.Control<QScrollBar>("Angle")->value(), 90);
  EXPECT_FALSE(e.Control<QCheckBox>("AutoSize")->isChecked());
  EXPECT_EQ(e.Control<QCheckBox>("AutoSize")->text(), "Autosize");
  EXPECT_EQ(e.Control<TButtonColor>("BackColor")->text(), "Back");
  EXPECT_EQ(e.Control<TButtonColor>("BackColor")->GetSymbolColor(), ColorToRGB(clWhite));
  e.Control<QCheckBox>("AutoSize")->setChecked(true);
  EXPECT_TRUE(rotate->AutoSize);
  e.Control<QScrollBar>("Angle")->setValue(45);
  EXPECT_EQ(rotate->Angle, 45);
  (void)tile;
}

TEST(FiltersEditor, ControlsWriteLiveAndThePreviewFollows) {
  Editor e;
  e.Show();
  // Without filters there is nothing to preview yet.
  EXPECT_EQ(e.dialog.PreviewBitmap(), nullptr);
  EXPECT_FALSE(e.dialog.Image()->HasBackImage());
  e.Add("TBrightnessFilter");
  auto* bright = static_cast<TBrightnessFilter*>(e.list.Items(0));
  bright->Amount = 0;
  e.dialog.FiltersClick();
  e.dialog.CBScaled->setChecked(false);
  e.dialog.Preview();
  EXPECT_EQ(RedAt(e.dialog.PreviewBitmap(), 5, 5), 100);
  e.Control<QScrollBar>("Amount")->setValue(20);  // 20 % of 255 = 51
  EXPECT_EQ(bright->Amount, 20);
  EXPECT_EQ(RedAt(e.dialog.PreviewBitmap(), 5, 5), 151);
  // The preview panel shows the result.
  ASSERT_TRUE(e.dialog.Image()->HasBackImage());
  EXPECT_EQ(qRed(e.dialog.Image()->GetBackImage()->Graphic()->Image().pixel(5, 5)), 151);

  // A disabled filter leaves the preview alone.
  e.dialog.Filters->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(RedAt(e.dialog.PreviewBitmap(), 5, 5), 100);
  e.dialog.Filters->item(0)->setCheckState(Qt::Checked);

  // Without "Preview" nothing is filtered and the panel shows nothing.
  e.dialog.CBPreview->setChecked(false);
  EXPECT_FALSE(e.dialog.CBScaled->isEnabled());
  EXPECT_FALSE(e.dialog.Image()->HasBackImage());
  e.dialog.CBPreview->setChecked(true);
  EXPECT_TRUE(e.dialog.CBScaled->isEnabled());
  EXPECT_TRUE(e.dialog.Image()->HasBackImage());

  // The check box and the menu item mirror each other.
  e.dialog.Scaled1->setChecked(true);
  EXPECT_TRUE(e.dialog.CBScaled->isChecked());
  e.dialog.CBScaled->setChecked(false);
  EXPECT_FALSE(e.dialog.Scaled1->isChecked());

  // Deleting the only filter shows the unfiltered picture again.
  e.dialog.BDeleteClick();
  EXPECT_EQ(RedAt(e.dialog.PreviewBitmap(), 5, 5), 100);
}

TEST(FiltersEditor, ScaledPreviewFitsThePanel) {
  Editor e;
  e.dialog.ImageHost->resize(60, 30);
  e.Show();
  e.Add("TInvertFilter");
  const TGraphic* shown = e.dialog.Image()->GetBackImage()->Graphic();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Width(), 60);
  EXPECT_EQ(shown->Height(), 30);
  EXPECT_NEAR(qRed(shown->Image().pixel(30, 15)), 155, 3);  // integer resampling weights
  EXPECT_EQ(e.dialog.PreviewBitmap()->Width(), 20);

  // Shown and resized, the preview follows the panel.
  e.dialog.show();
  e.dialog.resize(600, 450);
  // The preview follows on the resize event; give a loaded machine time to deliver it.
  (void)QTest::qWaitFor([&] {
    const auto* g = e.dialog.Image()->GetBackImage()->Graphic();
    return g != nullptr && g->Width() == e.dialog.ImageHost->width();
  }, 5000);
  shown = e.dialog.Image()->GetBackImage()->Graphic();
  ASSERT_NE(shown, nullptr);
  EXPECT_GT(e.dialog.ImageHost->width(), 60);
  EXPECT_EQ(shown->Width(), e.dialog.ImageHost->width());
  EXPECT_EQ(shown->Height(), e.dialog.ImageHost->height());
  e.dialog.hide();
}

TEST(FiltersEditor, PercentToggleResetsTheAmountRange) {
  Editor e;
  e.Show();
  e.Add("TContrastFilter");
  auto* contrast = static_cast<TContrastFilter*>(e.list.Items(0));
  auto* amount = e.Control<QScrollBar>("Amount");
  auto* percent = e.Control<QCheckBox>("Percent");
  ASSERT_TRUE(amount && percent);
  EXPECT_TRUE(percent->isChecked());
  percent->setChecked(false);
  EXPECT_FALSE(contrast->Percent);
  EXPECT_EQ(amount->minimum(), -255);
  EXPECT_EQ(amount->maximum(), 255);
  amount->setValue(200);
  EXPECT_EQ(contrast->Amount, 200);
  // Back to percent: the amount is pulled into the smaller range.
  percent->setChecked(true);
  EXPECT_EQ(amount->maximum(), 100);
  EXPECT_EQ(contrast->Amount, 100);

  // Only-positive filters keep 0 as the lower bound either way.
  e.Add("TMosaicFilter");
  e.Control<QCheckBox>("Percent")->setChecked(false);
  EXPECT_EQ(e.Control<QScrollBar>("Amount")->minimum(), 0);
  EXPECT_EQ(e.Control<QScrollBar>("Amount")->maximum(), 255);
}

TEST(FiltersEditor, NothingIsWrittenWhileTheCreatorIsUpdating) {
  Editor e;
  e.Show();
  e.Add("TBevelFilter");
  auto* bevel = static_cast<TBevelFilter*>(e.list.Items(0));
  int changes = 0;
  e.dialog.Creator()->OnChange = [&](TPersistent* object) {
    EXPECT_EQ(object, bevel);
    ++changes;
  };
  e.dialog.Creator()->Updating = true;
  e.Control<QScrollBar>("Size")->setValue(40);
  EXPECT_EQ(bevel->Size, 15);
  EXPECT_EQ(changes, 0);
  e.dialog.Creator()->Updating = false;
  e.Control<QScrollBar>("Size")->setValue(41);
  EXPECT_EQ(bevel->Size, 41);
  EXPECT_EQ(changes, 1);
}

TEST(FiltersEditor, RegionEditsWriteTheSelectedFiltersRegion) {
  Editor e;
  e.Show();
  e.dialog.CBScaled->setChecked(false);
  e.Add("TInvertFilter");
  EXPECT_FALSE(e.OptionsShown());
  EXPECT_TRUE(e.RegionShown());
  EXPECT_EQ(e.dialog.ELeft->maximum(), 11100);
  e.dialog.ELeft->setValue(10);
  e.dialog.EWidth->setValue(5);
  TFilterRegion* r = e.list.Items(0)->GetRegion();
  EXPECT_EQ(r->Left, 10);
  EXPECT_EQ(r->Width, 5);
  EXPECT_EQ(r->Top, 0);
  // Columns 10..15 are inverted, the rest not.
  EXPECT_EQ(RedAt(e.dialog.PreviewBitmap(), 9, 3), 100);
  EXPECT_EQ(RedAt(e.dialog.PreviewBitmap(), 12, 3), 155);
  EXPECT_EQ(RedAt(e.dialog.PreviewBitmap(), 16, 3), 100);

  // Selecting another filter shows its region, and does not write it into the first.
  e.Add("TFlipFilter");
  EXPECT_EQ(e.dialog.ELeft->value(), 0);
  EXPECT_EQ(e.list.Items(1)->RegionIfAny(), nullptr);
  e.dialog.Filters->setCurrentRow(0);
  EXPECT_EQ(e.dialog.ELeft->value(), 10);
  EXPECT_EQ(e.dialog.EWidth->value(), 5);
  EXPECT_EQ(r->Left, 10);

  // The active page stays while the next filter has it.
  e.Add("TColorFilter");
  EXPECT_EQ(e.dialog.PageProps->currentWidget(), e.dialog.TabRegion);
  e.Add("TMirrorFilter");
  EXPECT_EQ(e.dialog.PageProps->currentWidget(), e.dialog.Properties);
  e.Add("TColorFilter");
  EXPECT_EQ(e.dialog.PageProps->currentWidget(), e.dialog.Properties);
}

TEST(FiltersEditor, ShowLoadsTheListAndSelectsTheFirst) {
  Editor e;
  e.list.Add<TGrayScaleFilter>();
  e.list.Add<TInvertFilter>()->Enabled = false;
  e.Show();
  EXPECT_EQ(e.Lines(), QStringList({KivMsg_GrayScale, KivMsg_Invert}));
  EXPECT_EQ(e.dialog.Filters->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(e.dialog.Filters->currentRow(), 0);
  EXPECT_FALSE(e.dialog.PageProps->isHidden());
  EXPECT_NE(e.Control<TComboFlat>("Method"), nullptr);
  EXPECT_EQ(e.dialog.windowTitle(), "Filters");
}

// Every change goes to the list at once: OK only tells the caller so. Closed any other way, the
// dialog answers false and the changes stay.
TEST(FiltersEditor, ChangesStayOnTheListHoweverTheDialogCloses) {
  TFilterItems list;
  auto* gamma = list.Add<TGammaCorrectionFilter>();
  gamma->Amount = 50;
  TBitmap picture = Gray(8, 8, 60);

  for (int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
    TFilterItems edited;
    edited.Assign(&list);
    QStringList buttons;
    ui::ModalHook = [&](QDialog* d) {
      auto* dialog = dynamic_cast<TFiltersEditor*>(d);
      EXPECT_NE(dialog, nullptr);
      if (!dialog) return int(QDialog::Rejected);
      for (QPushButton* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
      dialog->findChild<QScrollBar*>("Amount")->setValue(90);
      dialog->AddFilter(ClassIndex("TTileFilter"));
      dialog->Filters->item(0)->setCheckState(Qt::Unchecked);
      dialog->done(result);
      return result;
    };
    EXPECT_EQ(ShowFiltersEditor(nullptr, &picture, &edited), result == QDialog::Accepted);
    ui::ModalHook = nullptr;
    EXPECT_EQ(buttons, QStringList{"OK"});
    ASSERT_EQ(edited.Count(), 2);
    EXPECT_EQ(static_cast<TGammaCorrectionFilter*>(edited.Items(0))->Amount, 90);
    EXPECT_FALSE(edited.Items(0)->Enabled);
    EXPECT_EQ(std::string(edited.Items(1)->FilterClassName()), "TTileFilter");
  }
}

// The dialog stands in the middle of the screen, also when a small window at its corner opens it.
TEST(FiltersEditor, CentredOnTheScreenNotOnItsOwner) {
  QWidget owner;
  owner.setGeometry(0, 0, 300, 200);
  owner.show();
  TBitmap picture = Gray(8, 8, 60);
  TFilterItems filters;
  QPoint centre;
  ui::ModalHook = [&](QDialog* d) {
    centre = d->geometry().center();
    return int(QDialog::Rejected);
  };
  ShowFiltersEditor(&owner, &picture, &filters);
  ui::ModalHook = nullptr;
  const QPoint screen = owner.screen()->geometry().center();
  EXPECT_LE(std::abs(centre.x() - screen.x()), 1);
  EXPECT_LE(std::abs(centre.y() - screen.y()), 1);
}

TEST(FiltersEditor, PictureRepaintsOnlyAfterOk) {
  TKivPicture picture;
  TBitmap bitmap = Gray(4, 4, 10);
  picture.SetGraphic(&bitmap);
  int repaints = 0;
  picture.OnChange = [&] { ++repaints; };
  ui::ModalHook = [](QDialog* d) {
    static_cast<TFiltersEditor*>(d)->AddFilter(0);
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(ShowFiltersEditor(nullptr, &picture));
  EXPECT_EQ(repaints, 1);
  ASSERT_NE(picture.FiltersIfAny(), nullptr);
  EXPECT_EQ(picture.FiltersIfAny()->Count(), 1);
  ui::ModalHook = [](QDialog*) { return int(QDialog::Rejected); };
  EXPECT_FALSE(ShowFiltersEditor(nullptr, &picture));
  EXPECT_EQ(repaints, 1);
  ui::ModalHook = nullptr;
  EXPECT_FALSE(ShowFiltersEditor(nullptr, nullptr, nullptr));
}

TEST(FiltersEditor, ColourButtonEditsThePropertyAndRefreshesThePreview) {
  Editor e;
  e.Show();
  e.dialog.CBScaled->setChecked(false);
  e.Add("TRotateFilter");
  auto* rotate = static_cast<TRotateFilter*>(e.list.Items(0));
  e.Control<QScrollBar>("Angle")->setValue(45);
  // The corners of a turned picture show the back colour.
  EXPECT_EQ(e.dialog.PreviewBitmap()->Image().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  ui::ModalHook = [](QDialog* d) {
    auto* colors = qobject_cast<QColorDialog*>(d);
    EXPECT_NE(colors, nullptr);
    if (!colors) return int(QDialog::Rejected);
    colors->setCurrentColor(QColor(255, 0, 0));
    return int(QDialog::Accepted);
  };
  e.Control<TButtonColor>("BackColor")->click();
  ui::ModalHook = nullptr;
  EXPECT_EQ(rotate->BackColor, clRed);
  EXPECT_EQ(e.dialog.PreviewBitmap()->Image().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
}

// The creator places each control where its kind goes, one below the other on a page 200 wide.
TEST(FormCreator, PlacesEachKindOfControl) {
  struct Case {
    const char* cls;
    std::vector<std::pair<const char*, QRect>> controls;  // by property name
    std::vector<std::pair<const char*, QPoint>> labels;   // of the integer edits
    int next;                                             // where a further control would go
  };
  const Case cases[] = {
      {"TCropFilter",
       {{"Width", {44, 8, 132, 21}},
        {"Height", {44, 35, 132, 21}},
        {"Left", {44, 62, 132, 21}},
        {"Top", {44, 89, 132, 21}},
        {"Smooth", {4, 116, 75, 16}}},
       {{"Width", {4, 12}}, {"Height", {4, 39}}, {"Left", {4, 66}}, {"Top", {4, 93}}},
       134},
      {"TRotateFilter", {{"Angle", {4, 8, 192, 16}}, {"BackColor", {4, 30, 75, 25}}, {"AutoSize", {4, 61, 75, 16}}},
       {},
       79},
      {"TGrayScaleFilter", {{"Method", {4, 8, 192, 16}}}, {}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    QWidget page;
    page.resize(200, 300);
    TFormCreator creator(&page);
    auto filter = KivNewFilter((*FilterClasses)[ClassIndex(c.cls)]);
    ASSERT_NE(filter, nullptr);
    creator.Object = filter.get();
    filter->CreateEditor(&creator, {});
    EXPECT_EQ(creator.Position, c.next);
    for (const auto& [name, rect] : c.controls) {
      const QWidget* w = page.findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
      ASSERT_NE(w, nullptr) << name;
      EXPECT_EQ(w->geometry(), rect) << name;
    }
    for (const auto& [name, at] : c.labels) {
      const QLabel* label =
          page.findChild<QLabel*>(QStringLiteral("Label") + QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_EQ(label->pos(), at) << name;
    }
    // Fitting to the captions moves only what they would not fit in.
    creator.Arrange();
    for (const auto& [name, rect] : c.controls) {
      const QWidget* w = page.findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
      const QLabel* label = qobject_cast<const QLabel*>(
          page.findChild<QLabel*>(QStringLiteral("Label") + QString::fromLatin1(name), Qt::FindDirectChildrenOnly));
      const bool fits = label ? label->x() + label->width() + 4 <= 44 : w->sizeHint().width() <= rect.width() ||
                                                                           qobject_cast<const QScrollBar*>(w) ||
                                                                           dynamic_cast<const TComboFlat*>(w);
      if (fits) {
        EXPECT_EQ(w->geometry(), rect) << name;
      } else {
        EXPECT_EQ(w->y(), rect.y()) << name << " keeps its row";
      }
    }
  }
}

// Each filter's option controls, in English and in Russian: a caption is never drawn under
// its field or cut by the width the control was given.
TEST(FiltersEditor, OptionCaptionsStayClearOfTheirFields) {
  for (bool russian : {false, true}) {
    SCOPED_TRACE(russian ? "Russian" : "English");
    if (russian) KivSetRussian();
    Editor e;
    e.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.dialog));
    for (int i = 0; i < int(FilterClasses->size()); ++i) {
      SCOPED_TRACE((*FilterClasses)[i]->Name);
      e.dialog.AddFilter(i);
      const QWidget* page = e.dialog.Properties;
      for (QLabel* label : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        ASSERT_NE(label->buddy(), nullptr);
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_FALSE(label->geometry().intersects(label->buddy()->geometry())) << label->text().toStdString();
      }
      for (QCheckBox* check : page->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
        EXPECT_GE(check->width(), check->sizeHint().width()) << check->text().toStdString();
      QTabBar* tabs = e.dialog.PageProps->tabBar();
      for (int t = 0; t < tabs->count(); ++t)
        if (tabs->isTabVisible(t)) { EXPECT_LT(tabs->tabRect(t).right(), tabs->width()) << t; }
      // All of them within the page.
      QApplication::processEvents();
      for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_LE(w->geometry().bottom(), page->height()) << w->objectName().toStdString();
      // One below the other, nothing on top of another.
      const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      for (QWidget* a : controls)
        for (QWidget* b : controls)
          if (a != b && a->isVisible() && b->isVisible()) {
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString() << " / " << b->objectName().toStdString();
          }
    }
    KivSetEnglish();
  }
}
