// The property grid: rows from items and from a popup menu, the header row, in-place editing
// of texts, numbers and lists, toggling, and the editors' keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QColorDialog>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "ChartTexts.h"
#include "KivButtons.h"
#include "KivFormat.h"
#include "ModalAnswer.h"
#include "KivConst.h"
#include "KivPropertyGrid.h"
#include "MenuTag.h"
#include "QtTestEnv.h"
#include "ComponentText.h"
#include "NamedHandler.h"
#include "ScopeGuard.h"

namespace {
void KeepGrab(const QImage& image) {
  if (qEnvironmentVariableIsSet("KIVGRAF_PICTURES"))
    image.save(qEnvironmentVariable("KIVGRAF_PICTURES") + "/inspector_samples.png");
}

struct Inspector : ::testing::Test {
  QWidget parent;
  TKivInspector* grid = new TKivInspector(&parent);
  void SetUp() override {
    parent.resize(240, 200);
    grid->resize(240, 200);
    parent.show();
  }
  QString Cell(int r, int c) const { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); }
  void Type(const QString& text) {
    grid->EditGrid()->clear();
    QTest::keyClicks(grid->EditGrid(), text);
  }
};

TEST_F(Inspector, HeaderRowAndRebuild) {
  EXPECT_EQ(grid->rowCount(), 1);  // empty grid: one row, no header texts needed
  auto* a = grid->Items()->Add(iiString, "Title", "abc");
  auto* b = grid->Items()->Add(iiInteger, "Count");
  EXPECT_EQ(b->Value(), QVariant(0));  // no value given: the number 0
  EXPECT_TRUE(b->Visible());
  EXPECT_TRUE(b->Enabled());
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(Cell(0, 0), "Property");
  EXPECT_EQ(Cell(0, 1), "Value");
  EXPECT_EQ(grid->Item(1), a);
  EXPECT_EQ(grid->Item(2), b);
  EXPECT_FALSE(grid->ValidRow(0));
  EXPECT_TRUE(grid->ValidRow(1));
  EXPECT_EQ(Cell(1, 1), "abc");

  // Hiding the header shifts the items up; row 0 becomes an editable row.
  grid->SetHeaderVisible(false);
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->MinRow(), 0);
  EXPECT_EQ(grid->Item(0), a);
  EXPECT_EQ(Cell(0, 0), "Title");
  EXPECT_TRUE(grid->ValidRow(0));
  grid->ClickValue(0, false);
  EXPECT_TRUE(grid->EditGrid()->isVisible());
  EXPECT_EQ(grid->EditGrid()->text(), "abc");

  // Hidden items leave the grid; a changed caption shows at once.
  a->SetVisible(false);
  EXPECT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->Item(0), b);
  b->SetCaption("Total");
  EXPECT_EQ(Cell(0, 0), "Total");
  grid->Clear();
  EXPECT_EQ(grid->Items()->Count(), 0);
  EXPECT_FALSE(grid->EditGrid()->isVisible());
}

TEST_F(Inspector, RowKindsAndValueTexts) {
  struct Case {
    TInspectorItemStyle style;
    int kind;
    bool expandable;
  };
  const Case cases[] = {
      {iiBoolean, 1, false}, {iiString, 10, false}, {iiSelection, 0, false},
      {iiColor, 2, false},   {iiPen, 3, true},      {iiGradient, 4, true},
      {iiBrush, 9, true},    {iiFont, 7, true},     {iiImage, 8, true},
      {iiButton, 0, false},  {iiInteger, 10, false}, {iiDouble, 10, false},
  };
  for (const Case& c : cases) grid->Items()->Add(c.style, "row");
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grid->CellType(i + 1), cases[i].kind);
    EXPECT_EQ(grid->ItemExpandable(i + 1), cases[i].expandable);
  }
  EXPECT_EQ(Cell(1, 1), "No");
  grid->Items()->operator[](0)->SetValue(true);
  EXPECT_EQ(Cell(1, 1), "Yes");
  EXPECT_EQ(Cell(9, 1), "(none)");  // a picture row without a picture
  grid->Items()->operator[](3)->SetValue(qlonglong(clRed));
  EXPECT_EQ(Cell(4, 1), "Red");  // the colour's name without "cl"
}

TEST_F(Inspector, EditBoxParsesAndKeepsBadNumbers) {
  int changes = 0;
  auto count = [&](TInspectorItem*) { ++changes; };
  auto* i = grid->Items()->Add(iiInteger, "Int", 5, nullptr, count);
  auto* d = grid->Items()->Add(iiDouble, "Dbl", 1.5, nullptr, count);
  auto* s = grid->Items()->Add(iiString, "Str", "x", nullptr, count);

  grid->ClickValue(1, false);
  Type("12x");  // 1, 12 parse; "12x" does not and keeps 12
  EXPECT_EQ(i->Value().toInt(), 12);
  Type("-7");
  EXPECT_EQ(i->Value().toInt(), -7);

  grid->ClickValue(2, false);
  Type("2.25");
  EXPECT_DOUBLE_EQ(d->Value().toDouble(), 2.25);
  Type("abc");
  EXPECT_DOUBLE_EQ(d->Value().toDouble(), 2.25);

  grid->ClickValue(3, false);
  Type("hello");
  EXPECT_EQ(s->Value().toString(), "hello");
  EXPECT_EQ(Cell(3, 1), "hello");
  EXPECT_GT(changes, 0);

  // Down hides the box and moves one row; Esc only hides it.
  grid->ClickValue(1, false);
  QTest::keyClick(grid->EditGrid(), Qt::Key_Down);
  EXPECT_FALSE(grid->EditGrid()->isVisible());
  EXPECT_EQ(grid->currentRow(), 2);
  grid->ClickValue(2, false);
  QTest::keyClick(grid->EditGrid(), Qt::Key_Escape);
  EXPECT_FALSE(grid->EditGrid()->isVisible());
  EXPECT_EQ(grid->currentRow(), 2);
}

TEST_F(Inspector, BooleanTogglesOnlyInTheButtonBoxOfEnabledRows) {
  int changes = 0;
  auto* b = grid->Items()->Add(iiBoolean, "Visible", false, nullptr,
                               [&](TInspectorItem*) { ++changes; });
  grid->ClickValue(1, false);
  EXPECT_FALSE(b->Value().toBool());
  grid->ClickValue(1, true);
  EXPECT_TRUE(b->Value().toBool());
  EXPECT_EQ(changes, 1);
  b->SetEnabled(false);
  grid->ClickValue(1, true);
  EXPECT_TRUE(b->Value().toBool());
  EXPECT_EQ(changes, 1);
  b->SetEnabled(true);
  grid->setCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_Space);  // Space clicks the button box
  EXPECT_FALSE(b->Value().toBool());
}

TEST_F(Inspector, SelectionListFromItemsAndFromData) {
  int objs[3];
  auto* sel = grid->Items()->Add(iiSelection, "Axis", QVariant(), &objs[1]);
  sel->OnGetItems = [&](TInspectorItem*, const TGetItemProc& add) {
    add("Left", &objs[0]);
    add("Right", &objs[1]);
    add("Top", &objs[2]);
  };
  grid->ClickValue(1, false);
  TComboFlat* combo = grid->ComboGrid();
  ASSERT_TRUE(combo->isVisible());
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), 1);  // found by Data

  emit combo->activated(2);
  EXPECT_EQ(sel->Value().toString(), "Top");
  EXPECT_EQ(sel->Data(), &objs[2]);

  sel->SetData(&objs[0]);  // re-selects the open list and copies its text
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(sel->Value().toString(), "Left");

  // Without Data the value's text decides; OnGetItemIndex overrides both.
  TInspectorItem plain(nullptr);
  const QStringList texts{"a", "b"};
  const QList<void*> objects{nullptr, nullptr};
  EXPECT_EQ(plain.GetSelectedIndex(texts, objects), -1);
  plain.SetValue("b");
  EXPECT_EQ(plain.GetSelectedIndex(texts, objects), 1);
  plain.OnGetItemIndex = [](TInspectorItem*, int& i) { i = 0; };
  EXPECT_EQ(plain.GetSelectedIndex(texts, objects), 0);

  int chosen = -1;
  sel->OnSetItemIndex = [&](TInspectorItem*, int i) { chosen = i; };
  grid->ClickValue(1, false);
  emit combo->activated(1);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(sel->Value().toString(), "Left");  // the handler owns the change
}

TEST_F(Inspector, EditorsFollowTheirCellWhenTheGridScrollsOrAColumnIsSized) {
  for (int i = 0; i < 30; ++i) grid->Items()->Add(iiString, QString("Row %1").arg(i), "v");
  auto* sel = grid->Items()->Add(iiSelection, "List");
  sel->OnGetItems = [](TInspectorItem*, const TGetItemProc& add) {
    add("one", nullptr);
    add("two", nullptr);
  };
  auto cellRect = [&] {
    return grid->visualRect(grid->model()->index(grid->currentRow(), 1)).translated(grid->viewport()->pos());
  };
  grid->ClickValue(5, false);
  ASSERT_TRUE(grid->EditGrid()->isVisible());
  EXPECT_EQ(grid->EditGrid()->geometry(), cellRect());
  const QRect before = grid->EditGrid()->geometry();
  grid->verticalScrollBar()->setValue(3);
  EXPECT_NE(grid->EditGrid()->geometry(), before);
  EXPECT_EQ(grid->EditGrid()->geometry(), cellRect());
  grid->horizontalHeader()->resizeSection(0, grid->columnWidth(0) + 25);
  EXPECT_EQ(grid->EditGrid()->geometry().left(), before.left() + 25);
  EXPECT_EQ(grid->EditGrid()->geometry(), cellRect());

  // The drop-down list likewise, and its entries are 21 pixels high.
  grid->ClickValue(31, false);
  TComboFlatGrid* combo = grid->ComboGrid();
  ASSERT_TRUE(combo->isVisible());
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() - 2);
  EXPECT_EQ(combo->geometry(), cellRect());
  EXPECT_EQ(combo->view()->sizeHintForRow(0), 21);
  EXPECT_EQ(combo->maxVisibleItems(), 12);
  QTest::keyClick(combo, Qt::Key_Escape);
  EXPECT_FALSE(combo->isVisible());
}

TEST_F(Inspector, OnlyValueCellsOfItemRowsBecomeCurrent) {
  grid->Items()->Add(iiString, "A", "a");
  grid->Items()->Add(iiString, "B", "b");
  EXPECT_TRUE(grid->SelectCell(1, 1));
  EXPECT_FALSE(grid->SelectCell(0, 1));
  EXPECT_FALSE(grid->SelectCell(1, 0));  // the header
  EXPECT_FALSE(grid->SelectCell(1, 3));  // no item
  grid->setCurrentCell(0, 1);
  EXPECT_EQ(grid->currentRow(), 1) << "the header row hands over to the first item";
  grid->setCurrentCell(2, 0);
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_EQ(grid->currentColumn(), 1) << "a caption hands over to its value";
  // Without a header row 0 is an item row like any other.
  grid->SetHeaderVisible(false);
  grid->setCurrentCell(0, 1);
  EXPECT_EQ(grid->currentRow(), 0);
}

TEST_F(Inspector, TextColourOfDisabledAndSelectedCells) {
  auto* a = grid->Items()->Add(iiString, "A", "a");
  grid->Items()->Add(iiString, "B", "b");
  grid->clearFocus();
  ASSERT_FALSE(grid->hasFocus());
  const QColor plain = grid->palette().color(QPalette::Text);
  EXPECT_EQ(grid->CellTextColor(2, false), plain);
  EXPECT_EQ(grid->CellTextColor(2, true), ColorToQColor(clHighlightText)) << "selected, grid not focused";
  a->SetEnabled(false);
  EXPECT_EQ(grid->CellTextColor(1, false), ColorToQColor(clGray));
  EXPECT_EQ(grid->CellTextColor(1, true), ColorToQColor(clSilver));
  grid->setFocus();
  if (grid->hasFocus()) {
    EXPECT_EQ(grid->CellTextColor(2, true), plain) << "selected in the focused grid";
  }
}

TEST_F(Inspector, RowsFromAPopupMenu) {
  QMenu menu;
  bool popped = false;
  QObject::connect(&menu, &QMenu::aboutToShow, [&] { popped = true; });
  QAction* shown = menu.addAction("&Visible");
  shown->setCheckable(true);
  shown->setChecked(true);
  shown->setProperty("HelpContext", 1);  // drawn as a check box
  int fontClicks = 0;
  QAction* font = menu.addAction("&Font...");
  QObject::connect(font, &QAction::triggered, [&] { ++fontClicks; });
  menu.addSeparator();
  menu.addAction("Hidden")->setProperty("HelpContext", 5);
  menu.addAction("Off")->setEnabled(false);
  QMenu* sub = menu.addMenu("&Style");
  // Only the radio sub-items are choices: not a plain item, nor a check item of its own.
  sub->addAction("Custom...");
  auto* group = new QActionGroup(sub);
  QAction* solid = sub->addAction("Solid");
  QAction* dash = sub->addAction("Dash");
  for (QAction* a : {solid, dash}) a->setCheckable(true), group->addAction(a);
  dash->setChecked(true);
  QAction* smooth = sub->addAction("Smooth");
  smooth->setCheckable(true);

  grid->SetProperties(&menu);
  EXPECT_TRUE(popped);
  EXPECT_TRUE(grid->isEnabled());
  ASSERT_EQ(grid->Items()->Count(), 3);
  EXPECT_EQ(grid->rowCount(), 4);
  EXPECT_EQ(Cell(1, 0), "Visible");
  EXPECT_EQ(grid->Item(1)->Style(), iiBoolean);
  EXPECT_EQ(Cell(1, 1), "Yes");  // from the menu item's check
  EXPECT_EQ(Cell(2, 0), "Font");
  EXPECT_EQ(grid->Item(2)->Style(), iiButton);
  EXPECT_EQ(Cell(3, 0), "Style");
  EXPECT_EQ(grid->Item(3)->Style(), iiSelection);
  EXPECT_EQ(Cell(3, 1), "Dash");

  grid->ClickValue(1, true);  // toggling clicks the menu item
  EXPECT_FALSE(shown->isChecked());
  EXPECT_EQ(Cell(1, 1), "No");
  grid->ClickValue(2, true);
  EXPECT_EQ(fontClicks, 1);

  grid->ClickValue(3, false);
  ASSERT_EQ(grid->ComboGrid()->count(), 2);
  EXPECT_EQ(grid->ComboGrid()->itemText(0), "Solid");
  EXPECT_EQ(grid->ComboGrid()->itemText(1), "Dash");
  EXPECT_EQ(grid->ComboGrid()->currentIndex(), 1);
  emit grid->ComboGrid()->activated(0);
  EXPECT_TRUE(solid->isChecked());
  EXPECT_EQ(Cell(3, 1), "Solid");
  // A checked sub-item that is not a radio one is not the row's choice.
  solid->setChecked(false);
  smooth->setChecked(true);
  grid->Rebuild();
  EXPECT_EQ(Cell(3, 1), "");

  grid->SetProperties(nullptr);
  EXPECT_FALSE(grid->isEnabled());
  EXPECT_EQ(grid->Items()->Count(), 0);
}

TEST_F(Inspector, RendersRows) {
  grid->Items()->Add(iiBoolean, "Visible", true);
  grid->Items()->Add(iiString, "Title", "Sales");
  grid->Items()->Add(iiInteger, "Width", 3);
  grid->Items()->Add(iiColor, "Color", qlonglong(clRed));
  grid->Items()->Add(iiPen, "Border");
  QImage img = grid->grab().toImage();
  if (qEnvironmentVariableIsSet("KIV_INSPECTOR_PNG")) img.save(qEnvironmentVariable("KIV_INSPECTOR_PNG"));
  // Some dark text pixels in the value column of the first item.
  int dark = 0;
  QRect r = grid->visualRect(grid->model()->index(1, 1)).translated(grid->viewport()->mapTo(grid, QPoint()));
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(img.pixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 5);
  // The colour row's swatch sits in its button box.
  QRect sw = grid->visualRect(grid->model()->index(4, 1)).translated(grid->viewport()->mapTo(grid, QPoint()));
  EXPECT_EQ(QColor(img.pixel(sw.left() + 8, sw.center().y())), QColor(Qt::red));
}

// The header's texts stand 2 pixels in and 1 down from their cell's corner: the first ink of each
// is where the same text in the same font drawn at that place has it.
TEST_F(Inspector, HeaderTextsStandTwoInAndOneDown) {
  grid->Items()->Add(iiString, "Title", "Sales");
  grid->Items()->Add(iiString, "Name", "A");
  QHeaderView* header = grid->horizontalHeader();
  ASSERT_TRUE(header->isVisible());
  const QImage img = grid->grab().toImage();
  // The top-left ink of what differs from the cell's own background.
  auto firstInk = [](const QImage& image, const QRect& r) {
    const QRgb back = image.pixel(r.right() - 1, r.top() + 1);
    QPoint ink(-1, -1);
    for (int x = r.left(); x <= r.right() && ink.x() < 0; ++x)
      for (int y = r.top(); y < r.bottom() - 1; ++y)
        if (image.pixel(x, y) != back) {
          ink.setX(x - r.left());
          break;
        }
    for (int y = r.top(); y < r.bottom() - 1 && ink.y() < 0; ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (image.pixel(x, y) != back) {
          ink.setY(y - r.top());
          break;
        }
    return ink;
  };
  for (int c = 0; c < 2; ++c) {
    const QModelIndex index = grid->model()->index(0, c);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell(header->mapTo(grid, QPoint(header->sectionViewportPosition(c), 0)),
                     QSize(header->sectionSize(c), header->height()));
    QImage ref(cell.size(), QImage::Format_ARGB32);
    ref.fill(Qt::white);
    {
      QPainter p(&ref);
      p.setFont(index.data(Qt::FontRole).value<QFont>());
      p.setPen(Qt::black);
      p.drawText(QRect(2, 1, cell.width() - 2, cell.height() - 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(firstInk(img, cell), firstInk(ref, QRect(QPoint(0, 0), cell.size())));
  }
}

TEST_F(Inspector, ButtonBoxOpensTheRowsDialog) {
  TChartPen pen;
  TKivGradient gradient;
  TChartBrush brush;
  TKivFont font;
  TKivPicture picture;
  int changes = 0;
  auto count = [&](TInspectorItem*) { ++changes; };
  struct Row {
    TInspectorItemStyle Style;
    TPersistent* Object;
  };
  const Row rows[] = {{iiColor, nullptr}, {iiPen, &pen},     {iiGradient, &gradient},
                      {iiBrush, &brush},  {iiFont, &font},   {iiImage, &picture}};
  for (const Row& row : rows) grid->Items()->Add(row.Style, "row", qlonglong(clRed), row.Object, count);
  std::vector<QString> shown;
  int answer = QDialog::Rejected;
  ModalAnswer modal([&](QDialog* dialog) {
    shown.push_back(QString::fromLatin1(dialog->metaObject()->className()) + "/" + dialog->objectName());
    // A colour counts as chosen when it differs from the row's.
    if (auto* colors = qobject_cast<QColorDialog*>(dialog)) colors->setCurrentColor(Qt::blue);
    return answer;
  });
  for (int i = 0; i < 6; ++i) grid->ClickValue(grid->MinRow() + i, true);
  // Every dialog row opened a dialog; cancelled, nothing changed.
  EXPECT_EQ(shown.size(), 6u);
  EXPECT_EQ(changes, 0);
  answer = QDialog::Accepted;
  for (int i = 0; i < 6; ++i) grid->ClickValue(grid->MinRow() + i, true);
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(grid->Items()->operator[](0)->Value().toLongLong(), qlonglong(clBlue));
  // A click beside the button box opens nothing.
  shown.clear();
  grid->ClickValue(grid->MinRow() + 1, false);
  EXPECT_TRUE(shown.empty());
}

// The objects sample rows show: a red 3-pixel pen, a blue gradient, a lime brush.
struct SampleObjects {
  TChartPen pen;
  TKivGradient gradient;
  TChartBrush brush;
  SampleObjects() {
    pen.SetColor(clRed);
    pen.SetWidth(3);
    gradient.SetVisible(true);
    gradient.SetStartColor(clBlue);
    gradient.SetEndColor(clBlue);
    brush.SetColor(clLime);
  }
};

TEST_F(Inspector, DialogRowsDrawTheirSamples) {
  SampleObjects samples;
  TChartPen& pen = samples.pen;
  TKivGradient& gradient = samples.gradient;
  TChartBrush& brush = samples.brush;
  TKivGradient hidden;
  grid->Items()->Add(iiPen, "Pen", 0, &pen);
  grid->Items()->Add(iiGradient, "Gradient", 0, &gradient);
  grid->Items()->Add(iiBrush, "Brush", 0, &brush);
  grid->Items()->Add(iiGradient, "None", 0, &hidden);
  const QImage img = grid->grab().toImage();
  KeepGrab(img);
  auto at = [&](int row, int dx) {
    const QRect r = grid->visualRect(grid->model()->index(row, 1));
    const QPoint p = grid->viewport()->mapTo(grid, QPoint(r.left() + 16 + dx, r.center().y()));
    return QColor(img.pixel(p)).rgb() & 0xFFFFFF;
  };
  EXPECT_EQ(at(1, 12), 0xFF0000u);  // the pen line
  EXPECT_EQ(at(2, 12), 0x0000FFu);  // the gradient strip
  EXPECT_EQ(at(3, 12), 0x00FF00u);  // the brush strip
  EXPECT_EQ(Cell(4, 1), QString("(none)"));
}

TEST_F(Inspector, HeaderHasItsFontAndHides) {
  grid->Items()->Add(iiString, "Title", "abc");
  grid->Items()->Add(iiString, "Name", "x");
  EXPECT_EQ(grid->Header()->Font()->Color(), clNavy);
  EXPECT_EQ(grid->item(0, 0)->foreground().color(), QColor(0, 0, 128));
  grid->Header()->Font()->SetColor(clRed);
  EXPECT_EQ(grid->item(0, 0)->foreground().color(), QColor(Qt::red));
  EXPECT_EQ(Cell(1, 0), QString("Title"));
  grid->Header()->SetVisible(false);
  EXPECT_EQ(Cell(0, 0), QString("Title"));
  EXPECT_EQ(grid->rowCount(), 2);
  TKivInspector other;
  other.Header()->Assign(grid->Header());
  EXPECT_FALSE(other.Header()->Visible());
  EXPECT_EQ(other.Header()->Font()->Color(), clRed);
}

// The header takes its whole font, size and lines included, and a change shows at once.
TEST_F(Inspector, HeaderCellsFollowTheirFont) {
  grid->Items()->Add(iiString, "Title", "abc");
  TKivFont* font = grid->Header()->Font();
  const int plain = grid->item(0, 0)->font().pixelSize();
  font->SetSize(20);
  font->SetStyle(FontStyleBit(fsUnderline) | FontStyleBit(fsStrikeOut));
  font->SetColor(clRed);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    const QFont shown = grid->item(0, c)->font();
    EXPECT_EQ(shown.pixelSize(), font->ToQFont().pixelSize());
    EXPECT_GT(shown.pixelSize(), plain);
    EXPECT_TRUE(shown.underline());
    EXPECT_TRUE(shown.strikeOut());
    EXPECT_EQ(grid->item(0, c)->foreground().color(), QColor(Qt::red));
  }
}

// A visible header stays in view while the item rows scroll under it.
TEST_F(Inspector, VisibleHeaderIsAFixedRow) {
  for (int i = 0; i < 30; ++i) grid->Items()->Add(iiString, QString("Row %1").arg(i), "x");
  grid->Header()->Font()->SetColor(clRed);
  grid->Header()->Font()->SetStyle(FontStyleBit(fsBold));
  // Reddish pixels in the strip above the scrolling rows: the header's texts.
  auto headerShown = [&] {
    QApplication::processEvents();
    const QImage img = grid->grab().toImage();
    const int top = grid->viewport()->mapTo(grid, QPoint()).y();
    int red = 0;
    for (int y = 0; y < top; ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixel(x, y);
        red += c.red() - c.green() > 60 && c.red() - c.blue() > 60;
      }
    return red;
  };
  EXPECT_TRUE(grid->horizontalHeader()->isVisible());
  EXPECT_EQ(grid->horizontalHeader()->height(), grid->DefaultRowHeight());
  EXPECT_GT(headerShown(), 5);
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  EXPECT_GT(headerShown(), 5) << "scrolled to the end";
  // The first item is the first scrolling row; the header row is not among them.
  grid->verticalScrollBar()->setValue(0);
  EXPECT_EQ(grid->rowAt(1), 1);
  EXPECT_EQ(Cell(0, 0), "Property");

  // Hidden, the header leaves: row 0 is the first item and scrolls like the others.
  grid->SetHeaderVisible(false);
  EXPECT_FALSE(grid->horizontalHeader()->isVisible());
  EXPECT_EQ(grid->rowAt(1), 0);
  EXPECT_EQ(headerShown(), 0);
  // Shown again over no items, it is an ordinary row.
  grid->SetHeaderVisible(true);
  EXPECT_TRUE(grid->horizontalHeader()->isVisible());
  grid->Clear();
  EXPECT_FALSE(grid->horizontalHeader()->isVisible());
  EXPECT_FALSE(grid->isRowHidden(0));
}

// How value cells draw: where texts start, which rows have a push button, the swatch's
// outline, the header's bottom line and the gradient's direction.
TEST_F(Inspector, ValueCellsDrawByTheirKind) {
  TKivGradient gradient;
  gradient.SetVisible(true);
  gradient.SetStartColor(clRed);
  gradient.SetEndColor(clBlue);
  gradient.SetDirection(gdTopBottom);
  QMenu menu;
  menu.addAction("&Font...");
  auto* text = grid->Items()->Add(iiString, "Text", "MMMM");
  auto* ran = grid->Items()->Add(iiButton, "Run", 0, nullptr, [](TInspectorItem*) {});
  auto* black = grid->Items()->Add(iiColor, "Black", qlonglong(clBlack));
  grid->Items()->Add(iiGradient, "Gradient", 0, &gradient);
  black->SetEnabled(false);
  QImage img;
  auto grab = [&] {
    grid->setCurrentIndex(QModelIndex());
    grid->clearSelection();
    QApplication::processEvents();
    img = grid->grab().toImage();
    KeepGrab(img);
  };
  auto cell = [&](int row) {
    return grid->visualRect(grid->model()->index(row, 1)).translated(grid->viewport()->mapTo(grid, QPoint()));
  };
  auto at = [&](int row, int dx, int dy) {
    const QRect r = cell(row);
    return QColor(img.pixel(r.left() + dx, r.top() + dy));
  };
  auto isGray = [](const QColor& c) { return c.red() > 100 && c.red() < 200 && std::abs(c.red() - c.blue()) < 20; };
  grab();
  (void)text;
  (void)ran;

  // A plain text stands at the button box, not beside it.
  {
    const QRect r = cell(1);
    int first = -1;
    for (int x = r.left(); x <= r.right() && first < 0; ++x)
      for (int y = r.top() + 2; y <= r.bottom() - 2; ++y)
        if (qGray(img.pixel(x, y)) < 90) {
          first = x - r.left();
          break;
        }
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 16) << "text at +" << first;
  }
  // A button row with a handler gets the push-button frame.
  EXPECT_TRUE(grid->HasButton(2));
  EXPECT_TRUE(isGray(at(2, 2, 5))) << at(2, 2, 5).name().toStdString();
  // A black swatch keeps its white outline when only its row is disabled; a disabled grid greys it.
  EXPECT_EQ(at(3, 2, 5), QColor(Qt::white));
  grid->setEnabled(false);
  grab();
  EXPECT_TRUE(isGray(at(3, 2, 5))) << at(3, 2, 5).name().toStdString();
  grid->setEnabled(true);
  grab();
  // The gradient runs its own way: top to bottom here.
  {
    const QRect r = cell(4);
    const QColor top = img.pixel(r.left() + 37, r.top() + 4), bottom = img.pixel(r.left() + 37, r.bottom() - 5);
    const QColor left = img.pixel(r.left() + 19, r.center().y()), right = img.pixel(r.left() + 54, r.center().y());
    // One end red, the other blue, each row of one colour.
    EXPECT_GT(std::abs(top.red() - bottom.red()), 150);
    EXPECT_GT(std::abs(top.blue() - bottom.blue()), 150);
    EXPECT_EQ(left, right);
  }
  // The header row has the dotted line along its bottom edge as well.
  {
    const QRect header = grid->horizontalHeader()->geometry();
    int grey = 0;
    for (int x = header.left(); x <= header.right(); ++x) grey += isGray(img.pixel(x, header.bottom()));
    EXPECT_GT(grey, 10);
  }

  // A menu's "Font..." row without a handler has no push button: the box's place is bare.
  grid->SetProperties(&menu);
  ASSERT_EQ(grid->Item(1)->Style(), iiButton);
  EXPECT_FALSE(grid->HasButton(1));
  grab();
  EXPECT_EQ(at(1, 2, 5), at(1, 8, 1));
}

// The caption stands 16 pixels in and 2 down in its cell, as a text written there would.
TEST_F(Inspector, CaptionStandsSixteenInAndTwoDown) {
  grid->Items()->Add(iiString, "ITEM", "VALUE");
  grid->setCurrentIndex(QModelIndex());
  grid->clearSelection();
  QApplication::processEvents();
  const QImage drawn = grid->viewport()->grab().toImage();
  QImage written(200, 40, QImage::Format_RGB32);
  written.fill(Qt::white);
  {
    QPainter p(&written);
    p.setFont(grid->font());
    p.setPen(Qt::black);
    p.drawText(QRect(16, 2, 184, 38), Qt::AlignLeft | Qt::AlignTop, "ITEM");
  }
  // The left- and topmost dark pixels inside r, relative to r (the dotted bottom line is grey).
  auto firstDark = [](const QImage& image, const QRect& r) {
    QPoint first(-1, -1);
    for (int y = r.top(); y < r.bottom() - 1; ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(image.pixel(x, y)) < 100) {
          if (first.x() < 0 || x - r.left() < first.x()) first.setX(x - r.left());
          if (first.y() < 0 || y - r.top() < first.y()) first.setY(y - r.top());
        }
    return first;
  };
  const QRect cell = grid->visualRect(grid->model()->index(1, 0));
  const QPoint atCell = firstDark(drawn, cell);
  const QPoint expected = firstDark(written, QRect(0, 0, 200, cell.height()));
  ASSERT_GE(expected.x(), 16);
  EXPECT_NEAR(atCell.x(), expected.x(), 1);
  EXPECT_NEAR(atCell.y(), expected.y(), 1);
}

// Every form of Add sets what it takes; the rest keeps its default (the number 0, no Data, no
// handler). A pointer to a persistent object is also the object the row draws.
TEST_F(Inspector, AddFormsSetWhatTheyTake) {
  TChartPen pen;
  int plain = 0;
  int fired = 0;
  const TInspectorNotify count = [&](TInspectorItem*) { ++fired; };
  struct Case {
    const char* form;
    std::function<TInspectorItem*(TInspectorItems*)> add;
    QVariant value;
    void* data;
    TPersistent* object;
    bool handler;
  };
  const Case cases[] = {
      {"style and caption", [](TInspectorItems* i) { return i->Add(iiPen, "a"); }, 0, nullptr, nullptr, false},
      {"value", [](TInspectorItems* i) { return i->Add(iiString, "b", "text"); }, QString("text"), nullptr,
       nullptr, false},
      {"data", [&](TInspectorItems* i) { return i->Add(iiPen, "c", &pen); }, 0, &pen, &pen, false},
      {"plain data", [&](TInspectorItems* i) { return i->Add(iiSelection, "d", &plain); }, 0, &plain, nullptr,
       false},
      {"null data", [](TInspectorItems* i) { return i->Add(iiPen, "e", nullptr); }, 0, nullptr, nullptr, false},
      {"handler", [&](TInspectorItems* i) { return i->Add(iiButton, "f", count); }, 0, nullptr, nullptr, true},
      {"value, data", [&](TInspectorItems* i) { return i->Add(iiPen, "g", 7, &pen); }, 7, &pen, &pen, false},
      {"value, handler", [&](TInspectorItems* i) { return i->Add(iiInteger, "h", 2.5, count); }, 2.5, nullptr,
       nullptr, true},
      {"data, handler", [&](TInspectorItems* i) { return i->Add(iiPen, "i", &pen, count); }, 0, &pen, &pen, true},
      {"all", [&](TInspectorItems* i) { return i->Add(iiPen, "j", true, &pen, count); }, true, &pen, &pen, true},
      {"all, plain data", [&](TInspectorItems* i) { return i->Add(iiSelection, "k", "x", &plain, count); },
       QString("x"), &plain, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    grid->Clear();
    fired = 0;
    TInspectorItem* item = c.add(grid->Items());
    ASSERT_EQ(grid->Items()->Count(), 1);
    EXPECT_EQ(grid->Item(1), item);
    EXPECT_EQ(Cell(1, 0), item->Caption());
    EXPECT_EQ(item->Value(), c.value);
    EXPECT_EQ(item->Value().typeId(), c.value.typeId());
    EXPECT_EQ(item->Data(), c.data);
    EXPECT_EQ(item->DataObject(), c.object);
    EXPECT_EQ(bool(item->OnChange), c.handler);
    if (item->OnChange) item->OnChange(item);
    EXPECT_EQ(fired, c.handler ? 1 : 0);
  }
}

// A row built from a menu draws the object its menu item keeps in the Tag, by the row kind of
// the item's help context. A number in the Tag is no object, even when it is an object's
// address, and an object of another kind than the row's draws nothing either.
TEST_F(Inspector, MenuRowsDrawTheObjectInTheirTag) {
  parent.resize(260, 320);
  grid->resize(260, 320);
  SampleObjects samples;
  TChartPen& pen = samples.pen;
  TKivGradient& gradient = samples.gradient;
  TChartBrush& brush = samples.brush;
  TKivFont font;
  font.SetColor(clRed);
  font.SetStyle(FontStyleBit(fsBold));
  TKivPicture picture;
  TBitmap bitmap(4, 4);
  picture.SetGraphic(&bitmap);
  const auto number = [](const void* p) { return int64_t(reinterpret_cast<intptr_t>(p)); };
  struct Row {
    const char* caption;
    int kind;
    TPersistent* object;  // else the number below is the Tag
    int64_t tag;
    QRgb colour;  // of the sample; 0: no sample
    const char* text;
  };
  const Row rows[] = {
      {"Pen", 3, &pen, 0, 0xFF0000, ""},
      {"Gradient", 4, &gradient, 0, 0x0000FF, ""},
      {"Font", 7, &font, 0, 0xFF0000, ""},
      {"Picture", 8, &picture, 0, 0, "(image)"},
      {"Brush", 9, &brush, 0, 0x00FF00, ""},
      {"Pen address", 3, nullptr, number(&pen), 0, ""},
      {"Gradient colour", 4, nullptr, clBlue, 0, "(none)"},
      {"Font address", 7, nullptr, number(&font), 0, ""},
      {"Picture address", 8, nullptr, number(&picture), 0, "(none)"},
      {"Brush colour", 9, nullptr, clLime, 0, ""},
      {"Pen from a brush", 3, &brush, 0, 0, ""},
  };
  QMenu menu;
  QAction* first = menu.addAction("Visible");  // takes the first row, and with it the current cell
  first->setProperty("HelpContext", 1);
  for (const Row& row : rows) {
    QAction* a = menu.addAction(row.caption);
    a->setProperty("HelpContext", row.kind);
    if (row.object)
      SetMenuItemObject(a, row.object);
    else
      SetMenuItemTag(a, row.tag);
  }
  grid->SetProperties(&menu);
  grid->setCurrentIndex(QModelIndex());
  grid->clearSelection();
  QApplication::processEvents();
  const QImage img = grid->grab().toImage();
  KeepGrab(img);
  ASSERT_EQ(grid->Items()->Count(), int(std::size(rows)) + 1);
  for (int i = 0; i < int(std::size(rows)); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.caption);
    const int r = i + 2;
    EXPECT_EQ(grid->Item(r)->DataObject(), row.object);
    EXPECT_EQ(grid->Item(r)->Data(), static_cast<void*>(row.object));
    EXPECT_EQ(Cell(r, 1), row.text);
    // Strongly coloured pixels right of the button box: the sample's, and only where one is.
    const QRect cell = grid->visualRect(grid->model()->index(r, 1)).translated(grid->viewport()->mapTo(grid, QPoint()));
    int coloured = 0, sample = 0;
    for (int y = cell.top() + 2; y <= cell.bottom() - 3; ++y)
      for (int x = cell.left() + 18; x < cell.right(); ++x) {
        const QColor c = img.pixel(x, y);
        if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 120) continue;
        ++coloured;
        const QColor want(row.colour);
        sample += std::abs(c.red() - want.red()) < 60 && std::abs(c.green() - want.green()) < 60 &&
                  std::abs(c.blue() - want.blue()) < 60;
      }
    if (row.colour) {
      EXPECT_GT(sample, 10);
    } else {
      EXPECT_EQ(coloured, 0);
    }
  }
}

TEST_F(Inspector, HandOverExpandAndDialogButtons) {
  TChartPen pen;
  grid->Items()->Add(iiPen, "Pen", 0, &pen);
  grid->Items()->Add(iiString, "Title", "abc");
  auto moveTo = [&](QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, grid->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    return grid->viewport()->cursor().shape();
  };
  EXPECT_EQ(moveTo(grid->ExpandBox(1).center()), Qt::PointingHandCursor);
  EXPECT_EQ(moveTo(grid->ButtonBox(1).center()), Qt::PointingHandCursor);
  EXPECT_EQ(moveTo(grid->ButtonBox(2).center()), Qt::ArrowCursor);
  const QRect text = grid->visualRect(grid->model()->index(1, 1));
  EXPECT_EQ(moveTo(QPoint(text.left() + 40, text.center().y())), Qt::ArrowCursor);
}
}  // namespace

// ---------------------------------------------------------------- streaming

namespace {
// A grid written to a component stream and read back, by the registered class name.
std::unique_ptr<TKivInspector> StreamedCopy(TKivInspector* grid) {
  TMemoryStream stream;
  WriteComponent(stream, grid);
  stream.SetPosition(0);
  return std::unique_ptr<TKivInspector>(dynamic_cast<TKivInspector*>(ReadComponent(stream, nullptr)));
}
}  // namespace

// Every published property of the grid, its header and its items comes back from a stream; the
// values keep their types, handlers come back bound by name, and the read grid shows its rows
// with the first one current.
TEST_F(Inspector, ReloadsFromAComponentStream) {
  int named = 0;
  RegisterHandler<TInspectorNotify>("GridRowChange", [&](TInspectorItem*) { ++named; });
  const sysutils::ScopeGuard forget([] { UnregisterHandler("GridRowChange"); });
  grid->SetName("Inspector1");
  grid->SetColor(clInfoBk);
  grid->SetDefaultColWidth(120);
  grid->SetDefaultRowHeight(23);
  grid->SetGridLineWidth(1);
  grid->Header()->Font()->SetColor(clMaroon);
  grid->Header()->Font()->SetName("DejaVu Serif");
  auto* title = grid->Items()->Add(iiString, "Заголовок", "Продажи");
  auto* width = grid->Items()->Add(iiInteger, "Width", 3);
  grid->Items()->Add(iiDouble, "Offset", 2.5);
  auto* shown = grid->Items()->Add(iiBoolean, "Visible", true);
  grid->Items()->Add(iiColor, "Color", qlonglong(clRed));
  auto* border = grid->Items()->Add(iiPen, "Border");
  border->Expanded = true;
  border->SetEnabled(false);
  auto* hidden = grid->Items()->Add(iiString, "Hidden", "");
  hidden->SetVisible(false);
  BindHandler(width->OnChange, "GridRowChange", width);
  const QString text = ComponentText(grid);
  EXPECT_TRUE(text.startsWith("object Inspector1: TKivInspector")) << text.toStdString();

  const std::unique_ptr<TKivInspector> copy = StreamedCopy(grid);
  ASSERT_NE(copy, nullptr) << text.toStdString();
  EXPECT_EQ(copy->Name(), "Inspector1");
  EXPECT_EQ(copy->objectName(), "Inspector1");
  EXPECT_EQ(copy->Color(), clInfoBk);
  EXPECT_EQ(copy->DefaultColWidth(), 120);
  EXPECT_EQ(copy->DefaultRowHeight(), 23);
  EXPECT_EQ(copy->GridLineWidth(), 1);
  EXPECT_TRUE(copy->showGrid());
  EXPECT_EQ(copy->Header()->Font()->Color(), clMaroon);
  EXPECT_EQ(copy->Header()->Font()->Name(), "DejaVu Serif");
  EXPECT_TRUE(copy->HeaderVisible());
  ASSERT_EQ(copy->Items()->Count(), grid->Items()->Count());
  for (int i = 0; i < grid->Items()->Count(); ++i) {
    const TInspectorItem* a = (*grid->Items())[i];
    const TInspectorItem* b = (*copy->Items())[i];
    SCOPED_TRACE(a->Caption().toStdString());
    EXPECT_EQ(b->Caption(), a->Caption());
    EXPECT_EQ(b->Style(), a->Style());
    EXPECT_EQ(b->Enabled(), a->Enabled());
    EXPECT_EQ(b->Visible(), a->Visible());
    EXPECT_EQ(b->Expanded, a->Expanded);
    EXPECT_EQ(b->Value().toString(), a->Value().toString());
  }
  // Numbers stay numbers and truth values stay truth values: the rows draw as they did.
  EXPECT_EQ((*copy->Items())[1]->Value().typeId(), QMetaType::LongLong);
  EXPECT_EQ((*copy->Items())[2]->Value().typeId(), QMetaType::Double);
  EXPECT_EQ((*copy->Items())[3]->Value().typeId(), QMetaType::Bool);
  EXPECT_EQ((*copy->Items())[4]->Value().toLongLong(), qlonglong(clRed));
  // The rows are there: the header and the six visible items, the first item current.
  EXPECT_EQ(copy->rowCount(), 7);
  for (int r = 0; r < copy->rowCount(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(copy->item(r, 0) ? copy->item(r, 0)->text() : QString(),
              grid->item(r, 0) ? grid->item(r, 0)->text() : QString());
    EXPECT_EQ(copy->item(r, 1) ? copy->item(r, 1)->text() : QString(),
              grid->item(r, 1) ? grid->item(r, 1)->text() : QString());
  }
  EXPECT_EQ(copy->currentRow(), 1);
  EXPECT_EQ(copy->currentColumn(), 1);
  ASSERT_TRUE((*copy->Items())[1]->OnChange);
  (*copy->Items())[1]->OnChange((*copy->Items())[1]);
  EXPECT_EQ(named, 1);
  EXPECT_FALSE((*copy->Items())[0]->OnChange);
  (void)title;
  (void)shown;

  // A grid without a header reads back without one: row 0 is the first item.
  grid->SetHeaderVisible(false);
  const std::unique_ptr<TKivInspector> plain = StreamedCopy(grid);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->HeaderVisible());
  EXPECT_EQ(plain->rowCount(), 6);
  EXPECT_EQ(plain->item(0, 0)->text(), "Заголовок");
  EXPECT_EQ(plain->currentRow(), 0);
}

// The defaults write nothing: an untouched grid writes its empty items and the header colour it
// sets at creation, nothing else.
TEST_F(Inspector, AFreshGridWritesOnlyWhatDiffersFromTheDefaults) {
  TKivInspector fresh;
  EXPECT_EQ(PropertyLines(&fresh), (QStringList{"Header.Font.Color = clNavy", "Items = <>"}));
}

// An item writes its expand state whatever it holds; one read from a file without it stays
// collapsed.
TEST_F(Inspector, ItemsWriteTheirExpandStateAlways) {
  TKivInspector fresh;
  fresh.SetName("Inspector1");
  auto* count = fresh.Items()->Add(iiInteger, "Count", 5);
  auto* border = fresh.Items()->Add(iiPen, "Border");
  border->Expanded = true;
  const QStringList lines = PropertyLines(&fresh);
  EXPECT_EQ(lines.filter("Expanded = ").size(), 2) << lines.join('|').toStdString();
  EXPECT_TRUE(lines.contains("Expanded = False")) << lines.join('|').toStdString();
  EXPECT_TRUE(lines.contains("Expanded = True")) << lines.join('|').toStdString();
  (void)count;

  TKivInspector read;
  ReadComponentText("object Inspector1: TKivInspector\n  Items = <\n    item\n      Caption = 'Count'\n"
                    "      Style = iiInteger\n    end>\nend\n",
                    &read);
  ASSERT_EQ(read.Items()->Count(), 1);
  EXPECT_FALSE((*read.Items())[0]->Expanded);
}

// The edit box and the drop-down list stand on the grid's parent window, over the current value
// cell wherever the grid sits in it, and follow the grid when it moves; they hide with the grid
// and go with it.
TEST(InspectorEditors, StandOnTheParentWindowOverTheCell) {
  auto window = std::make_unique<QWidget>();
  window->resize(400, 320);
  auto* grid = new TKivInspector(window.get());
  grid->setGeometry(30, 40, 240, 200);
  window->show();
  auto* text = grid->Items()->Add(iiString, "Title", "abc");
  auto* list = grid->Items()->Add(iiSelection, "List");
  list->OnGetItems = [](TInspectorItem*, const TGetItemProc& add) {
    add("one", nullptr);
    add("two", nullptr);
  };
  auto cellOnWindow = [&] {
    const QRect cell = grid->visualRect(grid->model()->index(grid->currentRow(), 1));
    return QRect(grid->viewport()->mapTo(window.get(), cell.topLeft()), cell.size());
  };
  grid->ClickValue(1, false);
  TEditGrid* edit = grid->EditGrid();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->parentWidget(), window.get());
  EXPECT_EQ(edit->geometry(), cellOnWindow());
  EXPECT_GE(edit->geometry().left(), 30);
  QTest::keyClicks(edit, "d");
  EXPECT_EQ(text->Value().toString(), "abcd");
  grid->move(50, 70);
  EXPECT_EQ(edit->geometry(), cellOnWindow());

  grid->ClickValue(2, false);
  TComboFlatGrid* combo = grid->ComboGrid();
  ASSERT_TRUE(combo->isVisible());
  EXPECT_EQ(combo->parentWidget(), window.get());
  EXPECT_EQ(combo->geometry(), cellOnWindow());
  grid->hide();
  EXPECT_FALSE(combo->isVisible());
  EXPECT_FALSE(edit->isVisible());

  // The editors go with the grid; a parent deleting the grid after them (the grid raised above
  // them) is no fault either.
  delete grid;
  EXPECT_TRUE(window->findChildren<TEditGrid*>().isEmpty());
  EXPECT_TRUE(window->findChildren<TComboFlatGrid*>().isEmpty());
  auto* raised = new TKivInspector(window.get());
  raised->Items()->Add(iiString, "Title", "abc");
  raised->ClickValue(raised->MinRow(), false);
  raised->raise();
  window.reset();
}

// A grid without a parent window carries its editors itself; placed in a window later (as a grid
// read from a stream is), it hands them on.
TEST(InspectorEditors, AGridWithoutAParentCarriesThemUntilItIsPlaced) {
  QWidget window;  // made first, so that it outlives the grid placed in it
  window.resize(400, 320);
  TKivInspector lone(static_cast<TComponent*>(nullptr));
  lone.resize(240, 200);
  lone.show();
  lone.Items()->Add(iiString, "Title", "abc");
  lone.ClickValue(lone.MinRow(), false);
  ASSERT_TRUE(lone.EditGrid()->isVisible());
  EXPECT_EQ(lone.EditGrid()->parentWidget(), &lone);
  const QRect cell = lone.visualRect(lone.model()->index(lone.currentRow(), 1));
  EXPECT_EQ(lone.EditGrid()->geometry(), cell.translated(lone.viewport()->pos()));

  lone.setParent(&window);
  lone.move(20, 30);
  window.show();
  lone.show();
  EXPECT_EQ(lone.EditGrid()->parentWidget(), &window);
  EXPECT_EQ(lone.ComboGrid()->parentWidget(), &window);
  lone.ClickValue(lone.MinRow(), false);
  ASSERT_TRUE(lone.EditGrid()->isVisible());
  const QRect now = lone.visualRect(lone.model()->index(lone.currentRow(), 1));
  EXPECT_EQ(lone.EditGrid()->geometry(), QRect(lone.viewport()->mapTo(&window, now.topLeft()), now.size()));
  lone.setParent(nullptr);
  EXPECT_EQ(lone.EditGrid()->parentWidget(), &lone);
}
