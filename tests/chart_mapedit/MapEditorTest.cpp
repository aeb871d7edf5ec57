// The map series editor page: enabling of the polygon tabs, adding and deleting polygons,
// editing one polygon's text, Z, colour and visibility, and the global settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <iterator>
#include <memory>

#include "OhlcTestEnv.h"
#include "ChartReload.h"
#include "KivButtons.h"
#include "KivChartGrid.h"
#include "KivEditorForms.h"
#include "KivGradientEditor.h"
#include "KivLisB.h"
#include "KivMapSeries.h"
#include "KivMapSeriesEdit.h"
#include "KivPenDialog.h"
#include "MessageDialog.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"

namespace {

struct TMapPage {
  TChartOnForm Form{400, 300};
  TMapSeries* Map = Form.Add<TMapSeries>("Map");
  TMapSeriesEditor Page;
  TMapPage() { Form.Chart->SetView3D(false); }
  TKivPolygon* Add(double x, double y, double z, const char* text) {
    TKivPolygon* p = Map->Shapes()->Add();
    for (auto [dx, dy] : {std::pair{0, 0}, {4, 0}, {4, 3}, {0, 3}}) p->AddXY(x + dx, y + dy);
    p->SetZ(z);
    p->SetText(text);
    return p;
  }
  void Show() {
    KivSetFormTag(&Page, Map);
    Page.FormShow();
  }
  bool PolygonTabsEnabled() const {
    bool all = true, none = true;
    for (QWidget* tab : {Page.TabValues, Page.TabFormat, Page.TabPoints})
      for (QWidget* c : tab->findChildren<QWidget*>())
        if (c != Page.CBDefaultColor) (c->isEnabled() ? none : all) = false;
    EXPECT_TRUE(all || none) << "the polygon controls are partly enabled";
    return all && !none;
  }
};

}  // namespace

TEST(MapEditor, EmptyMapDisablesThePolygonTabsUntilAPolygonIsAdded) {
  TMapPage f;
  f.Show();
  EXPECT_FALSE(f.PolygonTabsEnabled());
  EXPECT_FALSE(f.Page.SBDelete->isEnabled());
  EXPECT_EQ(f.Page.Selected(), nullptr);
  EXPECT_EQ(f.Page.PageControl1->currentWidget(), f.Page.TabGlobal);

  f.Page.SBAdd->click();
  ASSERT_EQ(f.Map->Shapes()->Count(), 1);
  ASSERT_EQ(f.Map->Count(), 1);
  EXPECT_EQ(f.Map->GetPolygon(0)->Text(), "1");
  ASSERT_EQ(f.Page.ChartListBox1->count(), 1);
  EXPECT_EQ(f.Page.ChartListBox1->item(0)->text(), "1");
  EXPECT_EQ(f.Page.Selected(), f.Map->GetPolygon(0));
  EXPECT_EQ(f.Page.EText->text(), "1");
  EXPECT_EQ(f.Page.ShapeIndex->text(), "0");
  EXPECT_TRUE(f.Page.SBDelete->isEnabled());
  EXPECT_TRUE(f.PolygonTabsEnabled());

  f.Page.SBAdd->click();
  EXPECT_EQ(f.Map->GetPolygon(1)->Text(), "2");
  EXPECT_EQ(f.Page.ChartListBox1->currentRow(), 1);
}

TEST(MapEditor, DeletingPicksTheNeighbourAndTheLastDeletionLeavesNothingSelected) {
  TMapPage f;
  f.Add(0, 0, 1, "A");
  f.Add(5, 0, 2, "");
  f.Add(10, 0, 3, "C");
  f.Show();
  QStringList items;
  for (int i = 0; i < f.Page.ChartListBox1->count(); ++i) items << f.Page.ChartListBox1->item(i)->text();
  EXPECT_EQ(items, (QStringList{"A", "1", "C"}));  // an empty text shows the index
  EXPECT_EQ(f.Page.ChartListBox1->currentRow(), 0);

  struct TStep {
    int Row;                 // the row deleted
    int Left, Selected;      // polygons left, row selected afterwards
    const char* SelectedItem;
  };
  const TStep steps[] = {{2, 2, 1, "1"}, {0, 1, 0, "0"}, {0, 0, -1, ""}};
  for (const TStep& s : steps) {
    f.Page.ChartListBox1->setCurrentRow(s.Row);
    f.Page.SBDelete->click();
    EXPECT_EQ(f.Map->Shapes()->Count(), s.Left) << s.Row;
    EXPECT_EQ(f.Map->Count(), s.Left) << s.Row;
    EXPECT_EQ(f.Page.ChartListBox1->count(), s.Left) << s.Row;
    EXPECT_EQ(f.Page.ChartListBox1->currentRow(), s.Selected) << s.Row;
    QListWidgetItem* item = f.Page.ChartListBox1->currentItem();
    EXPECT_EQ(item ? item->text() : QString(), QString(s.SelectedItem)) << s.Row;
    EXPECT_EQ(f.Page.ShapeIndex->text(), s.Selected < 0 ? QString() : QString::number(s.Selected)) << s.Row;
  }
  EXPECT_FALSE(f.Page.SBDelete->isEnabled());
  EXPECT_FALSE(f.PolygonTabsEnabled());
  EXPECT_EQ(f.Page.EditZ->text(), "0");
  EXPECT_TRUE(f.Page.ShapeIndex->text().isEmpty());
}

TEST(MapEditor, TextAndZEditTheSelectedPolygon) {
  TMapPage f;
  f.Add(0, 0, 1, "A");
  TKivPolygon* b = f.Add(5, 0, 2.5, "B");
  f.Show();
  f.Page.ChartListBox1->setCurrentRow(1);
  EXPECT_EQ(f.Page.EditZ->text(), "2.5");

  f.Page.EText->setText("Bee");
  EXPECT_EQ(b->Text(), "Bee");
  EXPECT_EQ(f.Page.ChartListBox1->item(1)->text(), "Bee");

  f.Page.EditZ->setText("7.25");
  EXPECT_DOUBLE_EQ(b->Z(), 7.25);
  // Text that is no number (yet) shows the conversion error and keeps the value.
  std::vector<ui::TMessageBox> boxes;
  const ui::TMessageBoxProc previous = ui::SetMessageBoxProc([&](const ui::TMessageBox& box) {
    boxes.push_back(box);
    return int(ui::mrOk);
  });
  for (const char* text : {"", "-", "abc", "1e"}) {
    boxes.clear();
    f.Page.EditZ->setText(text);
    EXPECT_DOUBLE_EQ(b->Z(), 7.25) << text;
    ASSERT_EQ(boxes.size(), 1u) << text;
    EXPECT_EQ(boxes[0].Type, ui::mtError);
    EXPECT_EQ(boxes[0].Text, "'" + std::string(text) + "' is not a valid floating point value");
  }
  ui::SetMessageBoxProc(previous);
  EXPECT_DOUBLE_EQ(f.Map->GetPolygon(0)->Z(), 1);
  EXPECT_EQ(f.Map->GetPolygon(0)->Text(), "A");

  // The same value again writes nothing: the lists stay unchanged.
  f.Page.EditZ->setText("7.25");
  f.Map->ZValues()->RecalcStats();
  f.Page.EditZ->setText("7.250");
  EXPECT_FALSE(f.Map->ZValues()->ValuesChanged());
  f.Page.EditZ->setText("8");
  EXPECT_TRUE(f.Map->ZValues()->ValuesChanged());  // the check above can fail
}

// The Z edit shows the value in full: a rounded text would be written back on the first edit.
TEST(MapEditor, ZTextKeepsEveryDigit) {
  TMapPage f;
  const struct {
    double Z;
    const char* Text;
  } cases[] = {{1234567.891, "1234567.891"}, {0.123456789, "0.123456789"}, {-2.5e-7, "-2.5E-7"}, {3, "3"}};
  for (const auto& c : cases) f.Add(0, 0, c.Z, "");
  f.Show();
  for (int i = 0; i < int(std::size(cases)); ++i) {
    f.Page.ChartListBox1->setCurrentRow(i);
    EXPECT_EQ(f.Page.EditZ->text().toStdString(), cases[i].Text) << i;
    EXPECT_EQ(f.Map->GetPolygon(i)->Z(), cases[i].Z) << "loading the edit writes nothing back";
  }
}

TEST(MapEditor, ColourAndBrushButtonsWorkOnThePolygon) {
  TMapPage f;
  TKivPolygon* a = f.Add(0, 0, 1, "A");
  TKivPolygon* b = f.Add(5, 0, 9, "B");
  f.Form.Render();
  f.Show();
  TMapSeriesEditor& page = f.Page;
  // An automatic polygon's swatch is the colour the map draws it in, not the automatic marker.
  ASSERT_EQ(a->OwnColor(), clDefault);
  EXPECT_NE(a->Color(), b->Color()) << "the palette sets them apart";
  EXPECT_EQ(page.ButtonColor1->GetSymbolColor(), a->Color());
  page.ChartListBox1->setCurrentRow(1);
  EXPECT_EQ(page.ButtonColor1->GetSymbolColor(), b->Color());
  b->SetColor(clRed);
  EXPECT_EQ(page.ButtonColor1->GetSymbolColor(), clRed);
  page.ButtonColor1->SetSymbolColor(clBlue);  // what choosing a colour stores
  EXPECT_EQ(b->OwnColor(), clBlue);

  // The brush dialog takes the polygon off the map's brush however it is closed.
  for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
    b->SetParentBrush(true);
    page.CBGlobalBrush->setChecked(true);
    int shown = 0;
    auto hook = sysutils::ScopedAssign(ui::ModalHook, ui::TModalHook([&](QDialog*) {
                                         ++shown;
                                         return answer;
                                       }));
    page.BBrush->click();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(b->ParentBrush()) << answer;
    EXPECT_FALSE(page.CBGlobalBrush->isChecked()) << answer;
    EXPECT_TRUE(a->ParentBrush());
  }
}

// Vertices typed into the grid are the user's data: a save without data keeps them.
TEST(MapEditor, VerticesTypedInTheGridSurviveASaveWithoutData) {
  TMapPage f;
  f.Show();
  f.Page.SBAdd->click();
  ASSERT_EQ(f.Map->Shapes()->Count(), 1);
  TChartGrid* grid = f.Page.ChartGrid1;
  const double vertices[][2] = {{0, 0}, {8, 0}, {8, 2.5}};
  for (const auto& v : vertices) {
    grid->Insert();
    const int row = grid->RowCount() - 1;
    grid->SetEditText(1, row, KivFloatText(v[0]));
    grid->SetEditText(2, row, KivFloatText(v[1]));
  }
  TPolygonSeries* typed = f.Map->GetPolygon(0)->Points();
  ASSERT_EQ(typed->Count(), 3);
  const std::unique_ptr<TCustomAxisPanel> back = ReloadedChart(f.Form.Chart, false);
  auto* map = dynamic_cast<TMapSeries*>(back->Series(0));
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->Shapes()->Count(), 1);
  TPolygonSeries* got = map->GetPolygon(0)->Points();
  ASSERT_EQ(got->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(got->XValue(i), vertices[i][0]) << i;
    EXPECT_EQ(got->YValue(i), vertices[i][1]) << i;
  }
}

TEST(MapEditor, FormatControlsFollowThePolygon) {
  TMapPage f;
  TKivPolygon* a = f.Add(0, 0, 1, "A");
  f.Show();
  TMapSeriesEditor& page = f.Page;
  EXPECT_TRUE(page.CBDefaultColor->isChecked());
  EXPECT_FALSE(page.CBDefaultColor->isEnabled());

  a->SetColor(clRed);
  page.ButtonColor1->OnClick(page.ButtonColor1);  // as after choosing a colour
  EXPECT_FALSE(page.CBDefaultColor->isChecked());
  EXPECT_TRUE(page.CBDefaultColor->isEnabled());
  page.CBDefaultColor->click();
  EXPECT_EQ(f.Map->PointColors() ? (*f.Map->PointColors())[0] : clDefault, clDefault);
  EXPECT_TRUE(page.CBDefaultColor->isChecked());
  EXPECT_FALSE(page.CBDefaultColor->isEnabled());

  struct TCheck {
    QCheckBox* Box;
    std::function<bool()> Value;
  };
  const TCheck checks[] = {
      {page.CBGlobalPen, [a] { return a->ParentPen(); }},
      {page.CBGlobalBrush, [a] { return a->ParentBrush(); }},
      {page.CBClosed, [a] { return a->Closed(); }},
      {page.CBVisible, [a] { return a->Points()->Active(); }},
  };
  for (const TCheck& c : checks) {
    EXPECT_TRUE(c.Box->isChecked()) << c.Box->objectName().toStdString();
    c.Box->click();
    EXPECT_FALSE(c.Value()) << c.Box->objectName().toStdString();
    c.Box->click();
    EXPECT_TRUE(c.Value()) << c.Box->objectName().toStdString();
  }
  page.UDTransp->setValue(40);
  EXPECT_EQ(a->Transparency(), 40);
  EXPECT_EQ(page.ChartGrid1->ShownSeries(), std::vector<TChartSeries*>{a->Points()});
  // The gradient button shows the polygon's own gradient, made when the polygon is shown.
  EXPECT_TRUE(a->HasGradient());
  EXPECT_EQ(page.BGradient->GetGradient(), a->Gradient());
}

TEST(MapEditor, GlobalTabEditsTheMapAndAGivenPolygonIsSelected) {
  TMapPage f;
  f.Map->SetTransparency(10);
  f.Map->SetPointSize(3);
  f.Add(0, 0, 1, "A");
  TKivPolygon* b = f.Add(5, 0, 2, "B");
  f.Page.SetPolygonToSelect(b);
  f.Show();
  EXPECT_EQ(f.Page.Selected(), b);
  EXPECT_EQ(f.Page.PageControl1->currentWidget(), f.Page.TabGlobal);
  EXPECT_EQ(f.Page.UDMapTransp->value(), 10);
  EXPECT_EQ(f.Page.UDPointSize->value(), 3);
  EXPECT_EQ(f.Map->Transparency(), 10);  // loading writes nothing back

  f.Page.UDMapTransp->setValue(55);
  f.Page.UDPointSize->setValue(6);
  f.Page.CBTransp->click();
  EXPECT_EQ(f.Map->Transparency(), 55);
  EXPECT_EQ(f.Map->PointSize(), 6);
  EXPECT_TRUE(f.Map->Transparent());
  EXPECT_EQ(f.Page.ButtonPen1->GetPen(), f.Map->Pen());
  EXPECT_NE(f.Page.ShadowEditor, nullptr);

  // A polygon added behind the page's back shows once the tabs are switched.
  f.Add(10, 0, 3, "C");
  f.Page.PageControl1->setCurrentWidget(f.Page.TabShapes);
  EXPECT_EQ(f.Page.ChartListBox1->count(), 3);

  f.Page.resize(560, 320);
  f.Page.ChartListBox1->setCurrentRow(1);
  f.Page.PageControl2->setCurrentWidget(f.Page.TabFormat);
  TChartOnForm::Keep(f.Page.grab().toImage(), "map-editor");
  f.Page.PageControl2->setCurrentWidget(f.Page.TabPoints);
  TChartOnForm::Keep(f.Page.grab().toImage(), "map-editor-points");
  f.Page.PageControl1->setCurrentWidget(f.Page.TabGlobal);
  TChartOnForm::Keep(f.Page.grab().toImage(), "map-editor-global");
}

// The polygon list is a series list: each row shows its polygon's Active check box and colour.
TEST(MapEditor, PolygonListShowsVisibilityAndColourOfEachPolygon) {
  TMapPage f;
  TKivPolygon* a = f.Add(0, 0, 1, "A");
  TKivPolygon* b = f.Add(5, 0, 2, "B");
  a->SetColor(clRed);
  b->SetColor(clBlue);
  KivSetFormTag(&f.Page, f.Map);
  f.Page.resize(560, 320);
  f.Page.show();
  f.Page.PageControl1->setCurrentWidget(f.Page.TabShapes);
  QApplication::processEvents();
  TChartListBox* list = f.Page.ChartListBox1;
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->GetSeries(0), a->Points());
  EXPECT_EQ(list->GetSeries(1), b->Points());
  EXPECT_FALSE(list->ShowSeriesIcon());
  EXPECT_FALSE(list->EnableChangeType);
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 20);

  // Each row's colour symbol is drawn in its polygon's colour.
  const QImage image = list->viewport()->grab().toImage();
  TChartOnForm::Keep(list->grab().toImage(), "map-editor-list");
  const int colorLeft = list->SectionLeft(TChartListBox::sColor);
  auto rowHas = [&](int row, QRgb color) {
    const QRect r = list->visualItemRect(list->item(row));
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = colorLeft; x < colorLeft + list->SectionWidth(TChartListBox::sColor); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == color) return true;
    return false;
  };
  EXPECT_TRUE(rowHas(0, 0xFF0000));
  EXPECT_FALSE(rowHas(0, 0x0000FF));
  EXPECT_TRUE(rowHas(1, 0x0000FF));

  // A click on a row's check box switches its polygon off; "&Visible" follows for the selected one.
  const auto checkAt = [&](int row) {
    return QPoint(list->SectionLeft(TChartListBox::sCheck) + 7, list->visualItemRect(list->item(row)).center().y());
  };
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkAt(1));
  EXPECT_FALSE(b->Points()->Active());
  EXPECT_TRUE(a->Points()->Active());
  EXPECT_EQ(f.Page.Selected(), b);
  EXPECT_FALSE(f.Page.CBVisible->isChecked());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkAt(1));
  EXPECT_TRUE(b->Points()->Active());
  EXPECT_TRUE(f.Page.CBVisible->isChecked());

  // The rows stay the polygons in their order: no row is dragged elsewhere, and the Delete key
  // frees no polygon's series (the polygon would keep a freed one).
  const ui::TMessageBoxProc previous = ui::SetMessageBoxProc([](const ui::TMessageBox&) { return int(ui::mrYes); });
  const QPoint titleOf0(list->SectionLeft(TChartListBox::sTitle) + 5, checkAt(0).y());
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, titleOf0);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(titleOf0.x(), checkAt(1).y()));
  list->setCurrentRow(0);
  QTest::keyClick(list, Qt::Key_Delete);
  ui::SetMessageBoxProc(previous);
  ASSERT_EQ(f.Map->Shapes()->Count(), 2);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->GetSeries(0), a->Points());
  EXPECT_EQ(list->GetSeries(1), b->Points());
  EXPECT_EQ(f.Page.Selected(), a);
  EXPECT_EQ(f.Page.EText->text(), "A");
}
