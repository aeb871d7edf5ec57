// The series list box: filling from a chart and following its series events, switching series
// on and off (check and radio style), reordering by dragging, deleting, renaming in a dialog and
// in place, and letting go of a chart that is freed; the list box in a form file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComponentText.h"
#include "KivBar.h"
#include "KivConst.h"
#include "KivLisB.h"
#include "KivSeries.h"
#include "MessageDialog.h"
#include "NamedHandler.h"
#include "PropTable.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "StringList.h"

namespace {

struct ListBox : ::testing::Test {
  std::unique_ptr<TChart> chart = std::make_unique<TChart>(nullptr);
  std::unique_ptr<TChartListBox> list = std::make_unique<TChartListBox>();
  TStringList other;
  QStringList log;

  ListBox() {
    for (const char* name : {"Series1", "Series2", "Series3"}) {
      auto* s = new TLineSeries(chart.get());
      s->SetName(name);
      chart->AddSeries(s);
    }
    chart->Series(1)->SetTitle(QStringLiteral("Давление"));
    list->resize(300, 200);
    list->OtherItems = &other;
    list->OnRefresh = [this] { log << "refresh"; };
    list->OnRemovedSeries = [this](TCustomChartSeries* s) { log << "removed " + QString::fromStdString(s->Name()); };
    list->OnChangeOrder = [this](TCustomChartSeries* a, TCustomChartSeries* b) {
      log << "order " + QString::fromStdString(a->Name()) + " " + QString::fromStdString(b->Name());
    };
    list->SetChart(chart.get());
    log.clear();
  }
  QStringList Rows() const {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  QStringList ChartOrder() const {
    QStringList out;
    for (int i = 0; i < chart->SeriesCount(); ++i) out << QString::fromStdString(chart->Series(i)->Name());
    return out;
  }
  QStringList Other() const {
    QStringList out;
    for (int i = 0; i < other.Count(); ++i) out << QString::fromStdString(other.Get(i));
    return out;
  }
  QPoint At(TChartListBox::TSection section, int row) const {
    const QRect r = list->visualItemRect(list->item(row));
    return {list->SectionLeft(section) + 5, r.center().y()};
  }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons) const {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), QPointF(list->viewport()->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &e);
  }
  // A double-click as Qt delivers it: the second press comes before the double-click event.
  // The last release may land elsewhere, as when the mouse moves while the button is held.
  void DoubleClick(QPoint p, QPoint releaseAt) const {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
    Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
    Mouse(QEvent::MouseMove, releaseAt, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, releaseAt, Qt::NoButton);
  }
  void Drag(int from, int to) const {
    Mouse(QEvent::MouseButtonPress, At(TChartListBox::sTitle, from), Qt::LeftButton);
    Mouse(QEvent::MouseMove, At(TChartListBox::sTitle, to), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(TChartListBox::sTitle, to), Qt::NoButton);
  }
};

TEST_F(ListBox, ListsTitlesAndFollowsAddTitleAndRemove) {
  EXPECT_EQ(Rows(), (QStringList{"Series1", "Давление", "Series3"}));
  EXPECT_EQ(Other(), Rows());
  EXPECT_EQ(list->GetSeries(1), chart->Series(1));
  EXPECT_EQ(list->GetSeries(-1), nullptr);
  EXPECT_EQ(list->GetSeries(3), nullptr);
  EXPECT_EQ(list->ItemIndex(), 0);

  chart->Series(2)->SetTitle("Ток");
  EXPECT_EQ(Rows(), (QStringList{"Series1", "Давление", "Ток"}));
  EXPECT_EQ(Other(), Rows());

  // Removing takes the row out without refilling the list.
  QListWidgetItem* kept = list->item(0);
  TChartSeries* second = chart->Series(1);
  chart->RemoveSeries(second);
  EXPECT_EQ(Rows(), (QStringList{"Series1", "Ток"}));
  EXPECT_EQ(Other(), Rows());
  EXPECT_EQ(list->item(0), kept);
  EXPECT_EQ(log, (QStringList{"removed Series2"}));
  delete second;

  auto* added = new TLineSeries(chart.get());
  added->SetName("Series4");
  chart->AddSeries(added);
  EXPECT_EQ(Rows(), (QStringList{"Series1", "Ток", "Series4"}));

  list->SetNames(true);
  EXPECT_EQ(Rows(), (QStringList{"Series1", "Series3", "Series4"}));
}

// The hand shows over the icon and colour sections where a double-click changes them, and
// nowhere on a list being designed.
TEST_F(ListBox, TheHandShowsOverTheSectionsADoubleClickChanges) {
  struct Case {
    TChartListBox::TSection section;
    bool designing;
    Qt::CursorShape shape;
  };
  for (const Case c : {Case{TChartListBox::sIcon, false, Qt::PointingHandCursor},
                       Case{TChartListBox::sColor, false, Qt::PointingHandCursor},
                       Case{TChartListBox::sTitle, false, Qt::ArrowCursor},
                       Case{TChartListBox::sIcon, true, Qt::ArrowCursor},
                       Case{TChartListBox::sColor, true, Qt::ArrowCursor}}) {
    list->SetDesigning(c.designing);
    Mouse(QEvent::MouseMove, At(c.section, 0), Qt::NoButton);
    EXPECT_EQ(list->viewport()->cursor().shape(), c.shape) << c.section << " " << c.designing;
  }
  list->SetDesigning(false);
}

TEST_F(ListBox, CheckSectionSwitchesSeriesAndRadioStyleKeepsOne) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, At(TChartListBox::sCheck, 1));
  EXPECT_TRUE(chart->Series(0)->Active());
  EXPECT_FALSE(chart->Series(1)->Active());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, At(TChartListBox::sCheck, 1));
  EXPECT_TRUE(chart->Series(1)->Active());

  // Three active series: radio style leaves the first one.
  list->show();
  list->SetCheckStyle(cbsRadio);
  EXPECT_EQ(chart->CountActiveSeries(), 1);
  EXPECT_TRUE(chart->Series(0)->Active());
  // A click in radio style activates that series alone.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, At(TChartListBox::sCheck, 2));
  EXPECT_FALSE(chart->Series(0)->Active());
  EXPECT_TRUE(chart->Series(2)->Active());
  EXPECT_EQ(chart->CountActiveSeries(), 1);
}

// Only a list on screen switches series off for radio style: a hidden one (still being set
// up, say) takes the style and leaves the chart's series as they are.
TEST_F(ListBox, RadioStyleOfAHiddenListLeavesTheSeries) {
  ASSERT_FALSE(list->isVisible());
  list->SetCheckStyle(cbsRadio);
  EXPECT_EQ(list->CheckStyle(), cbsRadio);
  EXPECT_EQ(chart->CountActiveSeries(), 3);
  list->SetCheckStyle(cbsCheck);
  list->show();
  list->SetCheckStyle(cbsRadio);
  EXPECT_EQ(chart->CountActiveSeries(), 1);
  EXPECT_TRUE(chart->Series(0)->Active());
}

TEST_F(ListBox, LegendCheckBoxesSetTheStyle) {
  chart->Legend()->SetCheckBoxes(true);
  chart->Legend()->SetCheckBoxesStyle(cbsRadio);
  list->FillSeries(nullptr);
  EXPECT_EQ(list->CheckStyle(), cbsRadio);
  EXPECT_EQ(chart->CountActiveSeries(), 1);
}

TEST_F(ListBox, DroppingTheFirstRowOnTheThirdExchangesTheSeries) {
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, At(TChartListBox::sTitle, 0));
  QTest::mouseMove(list->viewport(), At(TChartListBox::sTitle, 1));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, At(TChartListBox::sTitle, 2));
  EXPECT_EQ(ChartOrder(), (QStringList{"Series3", "Series2", "Series1"}));
  EXPECT_EQ(Rows(), (QStringList{"Series3", "Давление", "Series1"}));
  EXPECT_EQ(Other(), Rows());
  EXPECT_TRUE(log.contains("order Series1 Series3"));
  EXPECT_EQ(list->GetSelectedSeries(), chart->Series(2));

  // Moving with the keyboard's operations, within the ends.
  list->setCurrentRow(0);
  list->MoveCurrentUp();
  EXPECT_EQ(ChartOrder(), (QStringList{"Series3", "Series2", "Series1"}));
  list->MoveCurrentDown();
  EXPECT_EQ(ChartOrder(), (QStringList{"Series2", "Series3", "Series1"}));
}

TEST_F(ListBox, DragIsOffWhenDisabledOrShiftHeld) {
  list->EnableDragSeries = false;
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, At(TChartListBox::sTitle, 0));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, At(TChartListBox::sTitle, 2));
  list->EnableDragSeries = true;
  QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, At(TChartListBox::sTitle, 0));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, At(TChartListBox::sTitle, 2));
  EXPECT_EQ(ChartOrder(), (QStringList{"Series1", "Series2", "Series3"}));
}

TEST_F(ListBox, OnlyTheDoubleClicksOwnPressIsKeptFromDragging) {
  QList<int> opened;
  list->OnDblClickSeries = [&](int index) { opened << index; };
  // The second press of the double-click on row 0 must not carry the title to row 2.
  DoubleClick(At(TChartListBox::sTitle, 0), At(TChartListBox::sTitle, 2));
  EXPECT_EQ(opened, QList<int>{0});
  EXPECT_EQ(ChartOrder(), (QStringList{"Series1", "Series2", "Series3"}));
  // The user's next, separate drag reorders at once.
  Drag(0, 2);
  EXPECT_EQ(ChartOrder(), (QStringList{"Series3", "Series2", "Series1"}));
  EXPECT_TRUE(log.contains("order Series1 Series3"));
}

TEST_F(ListBox, DeletingTwoSelectedAsksOnceNamingTheSelection) {
  std::vector<ui::TMessageBox> asked;
  int answer = ui::mrNo;
  ui::TMessageBoxProc before = ui::SetMessageBoxProc([&](const ui::TMessageBox& box) {
    asked.push_back(box);
    return answer;
  });
  sysutils::ScopeGuard restore([&] { ui::SetMessageBoxProc(before); });
  list->clearSelection();
  list->item(0)->setSelected(true);
  list->item(2)->setSelected(true);

  EXPECT_FALSE(list->DeleteSeries());
  EXPECT_EQ(chart->SeriesCount(), 3);
  answer = ui::mrYes;
  EXPECT_TRUE(list->DeleteSeries());
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(QString::fromStdString(asked[1].Text).indexOf(KivMsg_SelectedSeries), -1);
  EXPECT_EQ(ChartOrder(), (QStringList{"Series2"}));
  EXPECT_EQ(Rows(), (QStringList{"Давление"}));

  // One series: asked by its title; without AskDelete nothing is asked.
  list->setCurrentRow(0);
  list->AskDelete = false;
  EXPECT_TRUE(list->DeleteSeries());
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_FALSE(list->DeleteSeries());
}

TEST_F(ListBox, RenamingToTheComponentNameClearsTheTitle) {
  QString typed;
  ui::TModalHook before = ui::ModalHook;
  sysutils::ScopeGuard restore([&] { ui::ModalHook = before; });
  QString shown;
  ui::ModalHook = [&](QDialog* d) {
    auto* input = static_cast<QInputDialog*>(d);
    shown = input->textValue();
    input->setTextValue(typed);
    return int(QDialog::Accepted);
  };
  list->setCurrentRow(1);
  typed = "Series2";
  EXPECT_TRUE(list->RenameSeries());
  EXPECT_EQ(shown, "Давление");
  EXPECT_EQ(chart->Series(1)->Title(), "");
  EXPECT_EQ(list->item(1)->text(), "Series2");

  typed = "Напряжение";
  EXPECT_TRUE(list->RenameSeries());
  EXPECT_EQ(chart->Series(1)->Title(), "Напряжение");
  typed = "";
  EXPECT_FALSE(list->RenameSeries());
  EXPECT_EQ(chart->Series(1)->Title(), "Напряжение");

  // In names mode the component is renamed.
  list->SetNames(true);
  list->setCurrentRow(2);
  typed = "Current";
  EXPECT_TRUE(list->RenameSeries());
  EXPECT_EQ(chart->Series(2)->Name(), "Current");
  EXPECT_EQ(list->item(2)->text(), "Current");
}

TEST_F(ListBox, InPlaceEditorStoresOnEnterAndDropsOnEscape) {
  list->show();
  list->setCurrentRow(0);
  list->ShowEditor();
  ASSERT_NE(list->Editor(), nullptr);
  EXPECT_EQ(list->Editor()->x(), list->SectionLeft(TChartListBox::sTitle) - 2);
  list->Editor()->setText("Температура");
  QTest::keyClick(list->Editor(), Qt::Key_Escape);
  EXPECT_FALSE(list->Editor()->isVisible());
  EXPECT_EQ(chart->Series(0)->Title(), "");

  QTest::keyClick(list.get(), Qt::Key_F2);
  ASSERT_TRUE(list->Editor()->isVisible());
  list->Editor()->setText("Температура");
  QTest::keyClick(list->Editor(), Qt::Key_Return);
  EXPECT_FALSE(list->Editor()->isVisible());
  EXPECT_EQ(chart->Series(0)->Title(), "Температура");
  EXPECT_EQ(list->item(0)->text(), "Температура");
}

TEST_F(ListBox, F2InTheEditorStoresTheTitleAndLeavesTheEditorClosed) {
  list->show();
  QApplication::setActiveWindow(list.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
  list->setCurrentRow(1);
  list->setFocus();
  QTest::keyClick(list.get(), Qt::Key_F2);
  ASSERT_NE(list->Editor(), nullptr);
  ASSERT_TRUE(list->Editor()->isVisible());
  list->Editor()->setText("Flow");
  // The press goes to the editor; the release to the list, which has the focus by then.
  QTest::keyPress(list->Editor(), Qt::Key_F2);
  QTest::keyRelease(list.get(), Qt::Key_F2);
  EXPECT_EQ(chart->Series(1)->Title(), "Flow");
  EXPECT_FALSE(list->Editor()->isVisible());

  // The next F2 on the list opens it again, also when the closing key's release went elsewhere.
  QTest::keyClick(list.get(), Qt::Key_F2);
  ASSERT_TRUE(list->Editor()->isVisible());
  QTest::keyPress(list->Editor(), Qt::Key_F2);
  EXPECT_FALSE(list->Editor()->isVisible());
  EXPECT_TRUE(list->hasFocus());
  list->clearFocus();
  list->setFocus();
  QTest::keyClick(list.get(), Qt::Key_F2);
  EXPECT_TRUE(list->Editor()->isVisible());
  EXPECT_EQ(list->Editor()->text(), "Flow");

  // Every closing key leaves the next F2 on the list opening the editor.
  for (const Qt::Key closing : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_F2}) {
    SCOPED_TRACE(int(closing));
    if (!list->Editor()->isVisible()) QTest::keyClick(list.get(), Qt::Key_F2);
    ASSERT_TRUE(list->Editor()->isVisible());
    QTest::keyPress(list->Editor(), closing);
    QTest::keyRelease(list.get(), closing);
    EXPECT_FALSE(list->Editor()->isVisible());
    QTest::keyClick(list.get(), Qt::Key_F2);
    EXPECT_TRUE(list->Editor()->isVisible());
  }
}

TEST_F(ListBox, FreedChartEmptiesTheList) {
  chart.reset();
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(list->Chart(), nullptr);
  EXPECT_EQ(other.Count(), 0);
}

TEST_F(ListBox, ClearItemsEmptiesTheListButKeepsTheChart) {
  list->ClearItems();
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(list->Chart(), chart.get());
  EXPECT_EQ(list->GetSelectedSeries(), nullptr);
  // Still listening: a new series refills it.
  chart->AddSeries(new TLineSeries(chart.get()));
  EXPECT_EQ(list->count(), 4);
}

TEST_F(ListBox, SectionsFollowTheirVisibility) {
  EXPECT_EQ(list->SectionLeft(TChartListBox::sTitle), 26 + 16 + 26);
  list->SetShowSeriesIcon(false);
  list->SetShowSeriesColor(false);
  EXPECT_EQ(list->SectionLeft(TChartListBox::sCheck), 0);
  EXPECT_EQ(list->SectionLeft(TChartListBox::sTitle), 16);
  EXPECT_EQ(list->SectionAt(5), TChartListBox::sCheck);
  EXPECT_EQ(list->SectionAt(20), TChartListBox::sTitle);
}

// The rows as a picture: check boxes of the active series, the legend symbols in the series'
// colours, and the titles.
TEST_F(ListBox, DrawsRows) {
  chart->Series(0)->SetSeriesColor(clRed);
  chart->Series(1)->SetActive(false);
  list->show();
  const QImage image = list->grab().toImage();
  image.save(QStringLiteral("listbox.png"));
  const QRect row0 = list->visualItemRect(list->item(0));
  // Somewhere in the colour section of the first row the red symbol is drawn.
  bool red = false;
  for (int x = list->SectionLeft(TChartListBox::sColor); x < list->SectionLeft(TChartListBox::sTitle); ++x)
    for (int y = row0.top(); y <= row0.bottom(); ++y) {
      const QColor c = image.pixelColor(x + list->frameWidth(), y + list->frameWidth());
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) red = true;
    }
  EXPECT_TRUE(red);
}

// Each row shows its series type's icon in the icon section: something is drawn there, and a bar
// row shows another picture than a line row.
TEST_F(ListBox, RowsShowTheSeriesTypeIcon) {
  auto* bar = new TBarSeries(chart.get());
  bar->SetName("Bar1");
  chart->AddSeries(bar);
  list->show();
  const QImage image = list->grab().toImage();
  image.save(QStringLiteral("listbox_icons.png"));
  auto iconSection = [&](int row) {
    const QRect r = list->visualItemRect(list->item(row));
    return image.copy(QRect(list->SectionLeft(TChartListBox::sIcon) + list->frameWidth(), r.top() + list->frameWidth(),
                            list->SectionLeft(TChartListBox::sCheck), r.height()));
  };
  // Rows 1 and 3 are neither current nor selected: their background is the list's colour.
  const QRgb back = list->palette().color(QPalette::Base).rgb();
  auto drawnPixels = [back](const QImage& section) {
    int n = 0;
    for (int y = 0; y < section.height(); ++y)
      for (int x = 0; x < section.width(); ++x)
        if (section.pixel(x, y) != back) ++n;
    return n;
  };
  const QImage lineIcon = iconSection(1), barIcon = iconSection(3);
  EXPECT_GE(drawnPixels(lineIcon), 12);
  EXPECT_GE(drawnPixels(barIcon), 12);
  EXPECT_NE(lineIcon, barIcon);
}

// A series whose colour is not for the list to edit (a calendar, a funnel) shows no colour
// sample, and a double-click on its colour section opens no colour dialog. A series that colours
// each point keeps both: its legend symbol is asked for, and a colour picked there turns it back
// to one colour.
struct TCountedSymbolSeries : TLineSeries {
  using TLineSeries::TLineSeries;
  int Symbols = 0;
  void DrawLegend(int index, const TRect& rect) override {
    if (index == -1) ++Symbols;
    TLineSeries::DrawLegend(index, rect);
  }
};

TEST_F(ListBox, ColourSampleAndDialogFollowTheEditableFlag) {
  auto* each = new TCountedSymbolSeries(chart.get());
  each->SetName("Series4");
  chart->AddSeries(each);
  for (int i = 0; i < 4; ++i) chart->Series(i)->SetSeriesColor(clRed);
  chart->Series(1)->ColorEditable = false;
  each->SetColorEachPoint(true);
  list->show();
  auto sampleIn = [&](const QImage& image, int row, QRgb want) {
    const QRect r = list->visualItemRect(list->item(row));
    for (int x = list->SectionLeft(TChartListBox::sColor); x < list->SectionLeft(TChartListBox::sTitle); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y)
        if (image.pixel(x + list->frameWidth(), y + list->frameWidth()) == want) return true;
    return false;
  };
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
  each->Symbols = 0;
  const QImage image = list->grab().toImage();
  EXPECT_TRUE(sampleIn(image, 0, red));
  EXPECT_FALSE(sampleIn(image, 1, red));
  EXPECT_GT(each->Symbols, 0);

  ui::TModalHook before = ui::ModalHook;
  sysutils::ScopeGuard restore([&] { ui::ModalHook = before; });
  int dialogs = 0;
  ui::ModalHook = [&](QDialog* d) {
    ++dialogs;
    if (auto* colours = qobject_cast<QColorDialog*>(d)) colours->setCurrentColor(QColor(0, 0, 255));
    return int(QDialog::Accepted);
  };
  list->OnChangeColor = [this](TCustomChartSeries* s) { log << "colour " + QString::fromStdString(s->Name()); };
  for (int row : {1, 0, 3}) {
    list->clearSelection();
    list->SelectSeries(row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, At(TChartListBox::sColor, row));
  }
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(log.filter("colour"), QStringList({"colour Series1", "colour Series4"}));
  EXPECT_EQ(chart->Series(0)->SeriesColor(), clBlue);
  EXPECT_EQ(chart->Series(1)->SeriesColor(), clRed);
  EXPECT_EQ(each->SeriesColor(), clBlue);
  EXPECT_FALSE(each->ColorEachPoint());
  EXPECT_TRUE(sampleIn(list->grab().toImage(), 3, blue));
}

// A form file names the list box by its class; a new one writes nothing but its name.
TEST(ListBoxClass, FoundByNameWithItsPublishedSwitchesAndEvents) {
  const TClassInfo* cls = GetClass("TChartListBox");
  ASSERT_NE(cls, nullptr);
  ASSERT_NE(cls->NewComponent, nullptr);
  std::unique_ptr<TComponent> made(cls->NewComponent(nullptr));
  ASSERT_NE(dynamic_cast<TChartListBox*>(made.get()), nullptr);
  EXPECT_EQ(made->ClassName(), "TChartListBox");
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(made.get())) names.push_back(p->Name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Name", "Tag", "Chart", "AllowAddSeries", "AllowDeleteSeries", "AskDelete", "CheckStyle",
                       "EnableChangeColor", "EnableDragSeries", "EnableChangeType", "FontSeriesColor",
                       "ShowSeriesIcon", "ShowActiveCheck", "ShowSeriesColor", "ShowSeriesTitle", "MultiSelect",
                       "OnChangeActive", "OnChangeColor", "OnRemovedSeries", "OnChangeOrder", "OnDblClickSeries",
                       "OnOtherItemsChange", "OnRefresh"}));
  made->SetName("ChartListBox1");
  EXPECT_EQ(ComponentText(made.get()).trimmed(), "object ChartListBox1: TChartListBox\nend");
}

// Every setting away from its default is written, in the order of the table, and read back into
// a new form; the chart is found again by name and listed, and the events fire their handlers.
TEST(ListBoxClass, NonDefaultSettingsAreWrittenAndReadBack) {
  int refreshed = 0;
  RegisterHandler<TListSeriesEvent>("ListSeriesEvent", [](TCustomChartSeries*) {});
  RegisterHandler<TListChangeOrderEvent>("ListOrderEvent", [](TCustomChartSeries*, TCustomChartSeries*) {});
  RegisterHandler<TDblClickSeriesEvent>("ListDblClick", [](int) {});
  RegisterHandler<TListNotifyEvent>("ListNotify", [] {});
  RegisterHandler<TListNotifyEvent>("ListRefresh", [&refreshed] { ++refreshed; });
  sysutils::ScopeGuard forget([] {
    for (const char* n : {"ListSeriesEvent", "ListOrderEvent", "ListDblClick", "ListNotify", "ListRefresh"})
      UnregisterHandler(n);
  });

  using L = TChartListBox;
  struct Case {
    const char* line;
    std::function<void(L&)> set;
    std::function<bool(const L&)> kept;
  };
  const Case cases[] = {
      {"Chart = Chart1", nullptr, [](const L& l) { return l.Chart() && l.Chart()->Name() == "Chart1"; }},
      {"AllowAddSeries = False", [](L& l) { l.AllowAddSeries = false; }, [](const L& l) { return !l.AllowAddSeries; }},
      {"AllowDeleteSeries = False", [](L& l) { l.AllowDeleteSeries = false; },
       [](const L& l) { return !l.AllowDeleteSeries; }},
      {"AskDelete = False", [](L& l) { l.AskDelete = false; }, [](const L& l) { return !l.AskDelete; }},
      {"CheckStyle = cbsRadio", [](L& l) { l.SetCheckStyle(cbsRadio); },
       [](const L& l) { return l.CheckStyle() == cbsRadio; }},
      {"EnableChangeColor = False", [](L& l) { l.EnableChangeColor = false; },
       [](const L& l) { return !l.EnableChangeColor; }},
      {"EnableDragSeries = False", [](L& l) { l.EnableDragSeries = false; },
       [](const L& l) { return !l.EnableDragSeries; }},
      {"EnableChangeType = False", [](L& l) { l.EnableChangeType = false; },
       [](const L& l) { return !l.EnableChangeType; }},
      {"FontSeriesColor = True", [](L& l) { l.SetFontSeriesColor(true); }, [](const L& l) { return l.FontSeriesColor(); }},
      {"ShowSeriesIcon = False", [](L& l) { l.SetShowSeriesIcon(false); },
       [](const L& l) { return !l.ShowSeriesIcon() && l.SectionLeft(L::sCheck) == 0; }},
      {"ShowActiveCheck = False", [](L& l) { l.SetShowActiveCheck(false); },
       [](const L& l) { return !l.ShowActiveCheck(); }},
      {"ShowSeriesColor = False", [](L& l) { l.SetShowSeriesColor(false); },
       [](const L& l) { return !l.ShowSeriesColor(); }},
      {"ShowSeriesTitle = False", [](L& l) { l.SetShowSeriesTitle(false); },
       [](const L& l) { return !l.ShowSeriesTitle(); }},
      {"MultiSelect = False", [](L& l) { l.SetMultiSelect(false); },
       [](const L& l) { return !l.MultiSelect() && l.selectionMode() == QAbstractItemView::SingleSelection; }},
      {"OnChangeActive = ListSeriesEvent", [](L& l) { BindHandler(l.OnChangeActive, "ListSeriesEvent", &l); },
       [](const L& l) { return l.OnChangeActive && l.OnChangeActive.Name() == "ListSeriesEvent"; }},
      {"OnChangeColor = ListSeriesEvent", [](L& l) { BindHandler(l.OnChangeColor, "ListSeriesEvent", &l); },
       [](const L& l) { return l.OnChangeColor && l.OnChangeColor.Name() == "ListSeriesEvent"; }},
      {"OnRemovedSeries = ListSeriesEvent", [](L& l) { BindHandler(l.OnRemovedSeries, "ListSeriesEvent", &l); },
       [](const L& l) { return l.OnRemovedSeries && l.OnRemovedSeries.Name() == "ListSeriesEvent"; }},
      {"OnChangeOrder = ListOrderEvent", [](L& l) { BindHandler(l.OnChangeOrder, "ListOrderEvent", &l); },
       [](const L& l) { return l.OnChangeOrder && l.OnChangeOrder.Name() == "ListOrderEvent"; }},
      {"OnDblClickSeries = ListDblClick", [](L& l) { BindHandler(l.OnDblClickSeries, "ListDblClick", &l); },
       [](const L& l) { return l.OnDblClickSeries && l.OnDblClickSeries.Name() == "ListDblClick"; }},
      {"OnOtherItemsChange = ListNotify", [](L& l) { BindHandler(l.OnOtherItemsChange, "ListNotify", &l); },
       [](const L& l) { return l.OnOtherItemsChange && l.OnOtherItemsChange.Name() == "ListNotify"; }},
      {"OnRefresh = ListRefresh", [](L& l) { BindHandler(l.OnRefresh, "ListRefresh", &l); },
       [](const L& l) { return l.OnRefresh && l.OnRefresh.Name() == "ListRefresh"; }},
  };

  // The lines of the list box's own object in a form's text.
  const auto listLines = [](TComponent* form) {
    QStringList out;
    bool inList = false;
    for (QString l : ComponentText(form).split('\n')) {
      l = l.trimmed();
      if (l == "object ChartListBox1: TChartListBox") {
        inList = true;
      } else if (inList && l == "end") {
        break;
      } else if (inList) {
        out << l;
      }
    }
    return out;
  };

  TComponent form(nullptr);
  form.SetName("Form1");
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  auto* series = new TLineSeries(&form);
  series->SetName("Series1");
  chart->AddSeries(series);
  auto* list = new TChartListBox(&form);
  list->SetName("ChartListBox1");
  list->SetChart(chart);
  QStringList expected;
  for (const Case& c : cases) {
    if (c.set) c.set(*list);
    expected << c.line;
  }
  EXPECT_EQ(listLines(&form), expected);

  TComponent read(nullptr);
  ReadComponentText(ComponentText(&form), &read);
  auto* back = dynamic_cast<TChartListBox*>(read.FindComponent("ChartListBox1"));
  ASSERT_NE(back, nullptr);
  for (const Case& c : cases) EXPECT_TRUE(c.kept(*back)) << c.line;
  EXPECT_EQ(back->Chart(), read.FindComponent("Chart1"));
  EXPECT_EQ(back->count(), 1);
  EXPECT_GT(refreshed, 0);
  EXPECT_EQ(listLines(&read), expected);
}

}  // namespace
