// The pages of the series types, each opened in the series tab on its series and driven
// through its controls: every control writes its property into the live series, the enabled
// states follow the choices, and the pages' ranges and number texts hold.
#include <gtest/gtest.h>

#include <functional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include "KivAreaEdit.h"
#include "KivArrowEdi.h"
#include "KivBarEdit.h"
#include "KivCircledEdit.h"
#include "KivCustEdit.h"
#include "KivFLineEdi.h"
#include "KivFontEditor.h"
#include "KivGradientEditor.h"
#include "KivShadowEditor.h"
#include "KivGanttEdi.h"
#include "KivPieEdit.h"
#include "KivEdiLege.h"
#include "SysErrors.h"
#include "KivPoEdi.h"
#include "KivShapeEdi.h"
#include "KivStackBarEdit.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "SeriesEdTestUtil.h"
#include "StringList.h"

namespace {

// Dialogs a page opens are answered without waiting for a person.
struct Answer {
  ui::TModalHook saved = ui::ModalHook;
  std::vector<QDialog*> seen;
  explicit Answer(int result = QDialog::Rejected) {
    ui::ModalHook = [this, result](QDialog* dialog) {
      seen.push_back(dialog);
      return result;
    };
  }
  ~Answer() { ui::ModalHook = saved; }
};

struct SeriesPages : ::testing::Test, SeriesChart {
  template <class T>
  T* Open(TChartSeries* series) {
    form = OpenTab(series);
    return PageOn<T>(form->TheTabSheet);
  }
  std::unique_ptr<TFormKivSeries> form;
};

// ---------------------------------------------------------------- line-type pages

struct BoxCase {
  const char* name;
  QCheckBox* TCustomSeriesEditor::*box;
  std::function<bool(TCustomSeries*)> value;
};

TEST_F(SeriesPages, LinePageChecksWriteTheirProperties) {
  auto* page = Open<TCustomSeriesEditor>(line);
  ASSERT_NE(page, nullptr);
  const std::vector<BoxCase> cases = {
      {"color each", &TCustomSeriesEditor::CBColorEach, [](TCustomSeries* s) { return s->ColorEachPoint(); }},
      {"clickable", &TCustomSeriesEditor::CBClickable, [](TCustomSeries* s) { return s->ClickableLine(); }},
      {"color each line", &TCustomSeriesEditor::CBColorEachLine, [](TCustomSeries* s) { return s->ColorEachLine(); }},
      {"stairs", &TCustomSeriesEditor::CBStairs, [](TCustomSeries* s) { return s->Stairs(); }},
      {"dark 3d", &TCustomSeriesEditor::CBDark3D, [](TCustomSeries* s) { return s->Dark3D(); }},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    QCheckBox* box = page->*c.box;
    const bool before = c.value(line);
    EXPECT_EQ(box->isChecked(), before);
    box->click();
    EXPECT_EQ(c.value(line), !before);
  }
  Choose(page->CBStack, cssStack);
  EXPECT_EQ(line->Stacked(), cssStack);
  Choose(page->CBTreatNulls, tnSkip);
  EXPECT_EQ(line->TreatNulls(), tnSkip);
  page->SEHeight3D->setValue(150);
  EXPECT_EQ(line->LineHeight(), 100);
  page->TBTransparency->setValue(35);
  EXPECT_EQ(line->Transparency(), 35);
}

TEST_F(SeriesPages, UncheckingStairsDisablesInvertedAndKeepsIt) {
  struct StairsCase {
    const char* name;
    TChartSeries* series;
    QCheckBox* stairs;
    QCheckBox* inverted;
    std::function<bool()> invertedValue;
  };
  auto* linePage = Open<TCustomSeriesEditor>(line);
  auto lineForm = std::move(form);
  auto* areaPage = Open<TAreaSeriesEditor>(area);
  auto areaForm = std::move(form);
  auto* fastPage = Open<TFastLineSeriesEditor>(fast);
  ASSERT_TRUE(linePage && areaPage && fastPage);
  const std::vector<StairsCase> cases = {
      {"line", line, linePage->CBStairs, linePage->CBInvStairs, [this] { return line->InvertedStairs(); }},
      {"area", area, areaPage->CBStairs, areaPage->CBInvStairs, [this] { return area->InvertedStairs(); }},
      {"fast line", fast, fastPage->CBStairs, fastPage->CBInvertedStairs, [this] { return fast->InvertedStairs(); }},
  };
  for (const StairsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.inverted->isEnabled());
    c.stairs->click();
    ASSERT_TRUE(c.inverted->isEnabled());
    c.inverted->click();
    EXPECT_TRUE(c.invertedValue());
    c.stairs->click();
    EXPECT_FALSE(c.inverted->isEnabled());
    EXPECT_TRUE(c.invertedValue());
  }
}

TEST_F(SeriesPages, LinePageOnAnotherLineTypeHidesTheLineOnlyControls) {
  auto page = std::make_unique<TCustomSeriesEditor>();
  KivSetFormTag(page.get(), point);
  page->FormShow();
  for (QWidget* w : std::initializer_list<QWidget*>{page->BPattern, page->BOutLine, page->GBLineMode, page->CBDark3D,
                                                    page->LHeight3D, page->SEHeight3D, page->BGradient,
                                                    page->TBTransparency})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_FALSE(page->CBStack->isHidden());
  EXPECT_FALSE(page->CBTreatNulls->isHidden());
  // Only the track bar goes: its label stays.
  EXPECT_FALSE(page->LTransparency->isHidden());
}

TEST_F(SeriesPages, ClickableIsStoredWithoutARepaint) {
  auto* page = Open<TCustomSeriesEditor>(line);
  ASSERT_NE(page, nullptr);
  auto* canvas = dynamic_cast<TKivCanvas3D*>(chart->Canvas());
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(chart->AutoInvalidate);
  struct Case {
    QCheckBox* box;
    bool repaints;
  };
  // Colour each line stands beside it to show that a repainting box marks the picture stale.
  for (const Case& c : {Case{page->CBClickable, false}, Case{page->CBColorEachLine, true}}) {
    SCOPED_TRACE(c.box->objectName().toStdString());
    canvas->ImageStale = false;
    c.box->click();
    EXPECT_EQ(canvas->ImageStale, c.repaints);
  }
  EXPECT_FALSE(line->ClickableLine());
  EXPECT_TRUE(chart->AutoInvalidate);
}

TEST_F(SeriesPages, FastLineNullChoiceSetsIgnoreNullsAndTreatNulls) {
  struct NullsCase {
    int choice;
    bool ignore;
    TTreatNullsStyle treat;
  };
  auto* page = Open<TFastLineSeriesEditor>(fast);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->BOK->isHidden());
  EXPECT_EQ(page->ThePen, fast->LinePen());
  for (const NullsCase& c : {NullsCase{tnSkip, false, tnSkip}, NullsCase{tnIgnore, true, tnIgnore},
                             NullsCase{tnDontPaint, false, tnDontPaint}}) {
    SCOPED_TRACE(c.choice);
    Choose(page->CBNulls, c.choice);
    EXPECT_EQ(fast->IgnoreNulls(), c.ignore);
    EXPECT_EQ(fast->TreatNulls(), c.treat);
  }
  page->CBDrawAll->click();
  EXPECT_FALSE(fast->DrawAllPoints());
  // The pen dialog's own controls edit the series pen.
  page->SEWidth->setValue(3);
  EXPECT_EQ(fast->LinePen()->Width(), 3);
}

TEST_F(SeriesPages, FastLinePenColourBecomesTheSeriesColour) {
  auto* page = Open<TFastLineSeriesEditor>(fast);
  ASSERT_NE(page, nullptr);
  Answer answer(QDialog::Accepted);
  ui::ModalHook = [](QDialog* dialog) {
    static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(255, 0, 0));
    return int(QDialog::Accepted);
  };
  page->BColor->click();
  EXPECT_EQ(fast->LinePen()->Color(), clRed);
  EXPECT_EQ(fast->SeriesColor(), clRed);
}

TEST_F(SeriesPages, AreaOriginTakesWholeNumbersInItsRange) {
  area->SetYOrigin(2.5);
  auto* page = Open<TAreaSeriesEditor>(area);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->SEOrigin->value(), 2);
  EXPECT_FALSE(page->SEOrigin->isEnabled());
  page->CBUseOrigin->click();
  EXPECT_TRUE(area->UseYOrigin());
  EXPECT_TRUE(page->SEOrigin->isEnabled());
  page->SEOrigin->setValue(40000);
  EXPECT_EQ(area->YOrigin(), 30000);
  page->SEOrigin->setValue(-40000);
  EXPECT_EQ(area->YOrigin(), -30000);

  EXPECT_FALSE(page->SEStackGroup->isEnabled());
  page->MultiAreaButtons->button(maStacked)->click();
  EXPECT_EQ(area->MultiArea(), maStacked);
  EXPECT_TRUE(page->SEStackGroup->isEnabled());
  page->SEStackGroup->setValue(3);
  EXPECT_EQ(area->StackGroup(), 3);

  page->CBColorEach->click();
  EXPECT_TRUE(area->ColorEachPoint());
  EXPECT_FALSE(page->BColor->isEnabled());
  Choose(page->CBTreatNulls, tnIgnore);
  EXPECT_EQ(area->TreatNulls(), tnIgnore);
  page->ETransparency->setValue(120);
  EXPECT_EQ(area->Transparency(), 100);
}

TEST_F(SeriesPages, PointPageHidesNothingAndThePointerDialogHidesTwo) {
  auto* page = Open<TSeriesPointerEditor>(point);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Pointer(), point->Pointer());
  for (QWidget* w : std::initializer_list<QWidget*>{page->CBDrawPoint, page->CBInflate, page->SEPointHorizSize,
                                                    page->SEPointVertSize, page->CBColorEach, page->CBIgnoreNulls})
    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_TRUE(page->PanBottom->isHidden());

  Answer answer;
  bool inspected = false;
  ui::ModalHook = [&](QDialog* shown) {
    auto* dialog = dynamic_cast<TSeriesPointerEditor*>(shown);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    inspected = true;
    EXPECT_EQ(dialog->windowTitle(), "Pointer");
    EXPECT_EQ(dialog->Pointer(), line->Pointer());
    EXPECT_TRUE(dialog->CBInflate->isHidden());
    EXPECT_TRUE(dialog->CBColorEach->isHidden());
    EXPECT_FALSE(dialog->CBDrawPoint->isHidden());
    EXPECT_FALSE(dialog->PanBottom->isHidden());
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(EditSeriesPointer(nullptr, line->Pointer()));
  EXPECT_TRUE(inspected);
}

// The dialog stands in the middle of the screen, also when a small window at its corner opens it.
TEST_F(SeriesPages, ThePointerDialogIsCentredOnTheScreen) {
  QWidget owner;
  owner.setGeometry(0, 0, 300, 200);
  owner.show();
  QRect shown;
  int frame = 0;
  ui::TModalHook saved = ui::ModalHook;
  ui::ModalHook = [&](QDialog* dialog) {
    dialog->show();  // as the modal loop would, at the size it shows with
    shown = dialog->geometry();
    // The frame, which only the window system knows once shown, may shift it by its width.
    frame = std::max(shown.x() - dialog->frameGeometry().x(), shown.y() - dialog->frameGeometry().y());
    dialog->hide();
    return int(QDialog::Accepted);
  };
  EditSeriesPointer(&owner, line->Pointer());
  ui::ModalHook = saved;
  ASSERT_TRUE(shown.isValid());
  const QPoint screen = owner.screen()->geometry().center();
  EXPECT_LE(std::abs(shown.center().x() - screen.x()), frame + 1) << shown.center().x();
  EXPECT_LE(std::abs(shown.center().y() - screen.y()), frame + 1) << shown.center().y();
}

// An edit box with an up-down writes into the series only while its page shows: behind another
// tab of the series form a step of the box leaves the series as it is.
TEST_F(SeriesPages, UpDownEditsWriteOnlyWhileTheirPageShows) {
  struct Case {
    const char* name;
    TChartSeries* series;
    std::function<QSpinBox*(QWidget* sheet)> box;
    std::function<int()> value;
    int typed;
  };
  const std::vector<Case> cases = {
      {"line height 3D", line, [](QWidget* s) { return PageOn<TCustomSeriesEditor>(s)->SEHeight3D; },
       [this] { return line->LineHeight(); }, 17},
      {"area transparency", area, [](QWidget* s) { return PageOn<TAreaSeriesEditor>(s)->ETransparency; },
       [this] { return area->Transparency(); }, 45},
      {"area origin", area, [](QWidget* s) { return PageOn<TAreaSeriesEditor>(s)->SEOrigin; },
       [this] { return int(area->YOrigin()); }, -12},
      {"area stack group", area, [](QWidget* s) { return PageOn<TAreaSeriesEditor>(s)->SEStackGroup; },
       [this] { return area->StackGroup(); }, 4},
      {"pointer width", point, [](QWidget* s) { return PageOn<TSeriesPointerEditor>(s)->SEPointHorizSize; },
       [this] { return point->Pointer()->HorizSize(); }, 23},
      {"pointer height", point, [](QWidget* s) { return PageOn<TSeriesPointerEditor>(s)->SEPointVertSize; },
       [this] { return point->Pointer()->VertSize(); }, 21},
      {"gantt height", gantt, [](QWidget* s) { return PageOn<TGanttSeriesEditor>(s)->SEPointVertSize; },
       [this] { return gantt->Pointer()->VertSize(); }, 19},
      {"gantt transparency", gantt, [](QWidget* s) { return PageOn<TGanttSeriesEditor>(s)->ETransparency; },
       [this] { return gantt->Pointer()->Transparency(); }, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form = OpenTab(c.series);
    QSpinBox* box = c.box(form->TheTabSheet);
    ASSERT_NE(box, nullptr);
    const QWidget* page = PageOn<TSeriesEditorPage>(form->TheTabSheet);
    const int before = c.value();
    ASSERT_NE(before, c.typed);
    form->PageSeries->setCurrentWidget(form->TabGeneral);
    ASSERT_FALSE(page->isVisible());
    box->setValue(c.typed);
    EXPECT_EQ(c.value(), before);

    form->PageSeries->setCurrentWidget(form->TheTabSheet);
    ASSERT_TRUE(page->isVisible());
    box->setValue(before);
    box->setValue(c.typed);
    EXPECT_EQ(c.value(), c.typed);
  }
}

TEST_F(SeriesPages, PointerControlsWriteThePointer) {
  auto* page = Open<TSeriesPointerEditor>(point);
  ASSERT_NE(page, nullptr);
  TSeriesPointer* p = point->Pointer();
  Choose(page->CBStyle, psDiamond);
  EXPECT_EQ(p->Style(), psDiamond);
  page->SEPointHorizSize->setValue(2000);
  EXPECT_EQ(p->HorizSize(), 1000);
  page->SEPointVertSize->setValue(7);
  EXPECT_EQ(p->VertSize(), 7);
  page->CBInflate->click();
  EXPECT_FALSE(p->InflateMargins());
  page->TBTransparency->setValue(40);
  EXPECT_EQ(p->Transparency(), 40);
  page->CBIgnoreNulls->click();
  EXPECT_EQ(point->TreatNulls(), tnIgnore);
  page->CBIgnoreNulls->click();
  EXPECT_EQ(point->TreatNulls(), tnDontPaint);
  page->CBColorEach->click();
  EXPECT_TRUE(point->ColorEachPoint());

  // "Default" off gives an automatic pen black; on makes both automatic again.
  p->Pen()->SetColor(clDefault);
  p->SetColor(clDefault);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  form->PageSeries->setCurrentWidget(form->TheTabSheet);
  EXPECT_TRUE(page->CBDefBrushColor->isChecked());
  page->CBDefBrushColor->click();
  EXPECT_EQ(p->Pen()->Color(), clBlack);
  page->CBDefBrushColor->click();
  EXPECT_EQ(p->Pen()->Color(), clDefault);
  EXPECT_EQ(p->Brush()->Color(), clDefault);

  // Hidden points leave nothing of their look to edit.
  page->CBDrawPoint->click();
  EXPECT_FALSE(p->Visible());
  for (QWidget* w : std::initializer_list<QWidget*>{page->CBInflate, page->SEPointHorizSize, page->SEPointVertSize,
                                                    page->BPattern, page->CBStyle, page->BPointerPen,
                                                    page->CBDefBrushColor, page->CB3DPoint, page->CBDark3D})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(SeriesPages, Pointer3DOnlyInA3DChartForSolidStyles) {
  auto* page = Open<TSeriesPointerEditor>(point);
  ASSERT_NE(page, nullptr);
  chart->SetView3D(false);
  for (int style = 0; style < page->CBStyle->count(); ++style) {
    Choose(page->CBStyle, style);
    EXPECT_FALSE(page->CB3DPoint->isEnabled()) << style;
  }
  chart->SetView3D(true);
  struct Case {
    TSeriesPointerStyle style;
    bool enabled;
  };
  for (const Case& c : {Case{psRectangle, true}, Case{psTriangle, true}, Case{psDownTriangle, true},
                        Case{psCircle, false}, Case{psCross, false}, Case{psStar, false}}) {
    Choose(page->CBStyle, c.style);
    EXPECT_EQ(page->CB3DPoint->isEnabled(), c.enabled) << c.style;
  }
}

TEST_F(SeriesPages, GanttPageEditsBarHeightAndKeepsSizesOffItsPointerTab) {
  auto* page = Open<TGanttSeriesEditor>(gantt);
  ASSERT_NE(page, nullptr);
  page->SEPointVertSize->setValue(9);
  EXPECT_EQ(gantt->Pointer()->VertSize(), 9);
  page->ETransparency->setValue(20);
  EXPECT_EQ(gantt->Pointer()->Transparency(), 20);
  const bool colorEach = gantt->ColorEachPoint();
  EXPECT_EQ(page->BColor->isEnabled(), !colorEach);
  page->CBColorEach->click();
  EXPECT_EQ(gantt->ColorEachPoint(), !colorEach);
  EXPECT_EQ(page->BColor->isEnabled(), colorEach);

  QWidget* sheet = TabNamed(form->PageSeries, "Gantt");
  auto* pointer = PageOn<TSeriesPointerEditor>(sheet);
  ASSERT_NE(pointer, nullptr);
  form->PageSeries->setCurrentWidget(sheet);
  EXPECT_TRUE(pointer->SEPointVertSize->isHidden());
  EXPECT_TRUE(pointer->SEPointHorizSize->isHidden());
}

TEST_F(SeriesPages, BubblePageHasNoVisibleBox) {
  auto* bubble = Add<TBubbleSeries>("Bubble1", 3);
  auto* page = Open<TBubbleSeriesEditor>(bubble);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Pointer(), bubble->Pointer());
  EXPECT_TRUE(page->CBDrawPoint->isHidden());
}

// ---------------------------------------------------------------- bar, pie, shape, arrow

TEST_F(SeriesPages, BarStyleDecidesBevelAndGradient) {
  struct Case {
    TBarStyle style;
    bool bevel;
    bool gradient;
  };
  auto* page = Open<TBarSeriesEditor>(bar);
  ASSERT_NE(page, nullptr);
  for (const Case& c : {Case{bsBevel, true, false}, Case{bsRectangle, false, true}, Case{bsRectGradient, false, true},
                        Case{bsPyramid, false, false}}) {
    SCOPED_TRACE(c.style);
    Choose(page->CBBarStyle, c.style);
    EXPECT_EQ(bar->BarStyle(), c.style);
    EXPECT_EQ(page->SEBevel->isEnabled(), c.bevel);
    EXPECT_EQ(page->BGradient->isEnabled(), c.gradient);
  }
}

TEST_F(SeriesPages, BarGradientTurnsThePyramidIntoAGradientBar) {
  bar->SetBarStyle(bsPyramid);
  auto* page = Open<TBarSeriesEditor>(bar);
  ASSERT_NE(page, nullptr);
  Answer answer;
  page->GradientClick();
  EXPECT_EQ(answer.seen.size(), 1u);
  EXPECT_EQ(bar->BarStyle(), bsRectGradient);
  EXPECT_EQ(page->CBBarStyle->currentIndex(), bsRectGradient);
}

struct BarSpinCase {
  const char* name;
  QSpinBox* TBarSeriesEditor::*spin;
  int typed;
  int stored;
  std::function<int(TBarSeries*)> value;
};

TEST_F(SeriesPages, BarSpinsWriteWithinTheirRanges) {
  auto* page = Open<TBarSeriesEditor>(bar);
  ASSERT_NE(page, nullptr);
  const std::vector<BarSpinCase> cases = {
      {"width", &TBarSeriesEditor::SEBarWidth, 0, 1, [](TBarSeries* s) { return s->BarWidthPercent(); }},
      {"offset", &TBarSeriesEditor::SEBarOffset, -150, -100, [](TBarSeries* s) { return s->OffsetPercent(); }},
      {"depth", &TBarSeriesEditor::SEBarDepth, 45, 45, [](TBarSeries* s) { return s->DepthPercent(); }},
      {"dark border", &TBarSeriesEditor::SEDarkPen, 300, 255, [](TBarSeries* s) { return s->DarkPen(); }},
      {"bevel", &TBarSeriesEditor::SEBevel, 7, 7, [](TBarSeries* s) { return s->BevelSize(); }},
  };
  for (const BarSpinCase& c : cases) {
    SCOPED_TRACE(c.name);
    (page->*c.spin)->setValue(c.typed);
    EXPECT_EQ(c.value(bar), c.stored);
  }
  page->CBBarSideMargins->click();
  EXPECT_FALSE(bar->SideMargins());
  page->CBMarksAutoPosition->click();
  EXPECT_FALSE(bar->AutoMarkPosition());
  page->CBDarkBar->click();
  EXPECT_FALSE(bar->Dark3D());
  page->TBTransparency->setValue(60);
  EXPECT_EQ(bar->Transparency(), 60);
  EXPECT_EQ(page->ShadowEditor->Shadow(), bar->Shadow());
}

TEST_F(SeriesPages, StackPageOriginAndGroup) {
  Open<TBarSeriesEditor>(bar);
  QWidget* sheet = TabNamed(form->PageSeries, "Stack");
  auto* page = PageOn<TStackBarSeriesEditor>(sheet);
  ASSERT_NE(page, nullptr);
  form->PageSeries->setCurrentWidget(sheet);
  struct OriginCase {
    const char* text;
    double origin;
  };
  bar->SetYOrigin(4);
  for (const OriginCase& c : {OriginCase{"abc", 4}, OriginCase{"12.5", 12.5}, OriginCase{"-", 12.5},
                              OriginCase{"", 12.5}, OriginCase{"-3", -3}}) {
    SCOPED_TRACE(c.text);
    page->EYOrigin->setText(c.text);
    emit page->EYOrigin->textEdited(c.text);
    EXPECT_EQ(bar->YOrigin(), c.origin);
  }
  page->MultiBarButtons->button(mbSide)->click();
  EXPECT_EQ(bar->MultiBar(), mbSide);
  EXPECT_FALSE(page->SEStackGroup->isEnabled());
  page->MultiBarButtons->button(mbStacked)->click();
  EXPECT_EQ(bar->MultiBar(), mbStacked);
  EXPECT_TRUE(page->SEStackGroup->isEnabled());
  page->SEStackGroup->setValue(2);
  EXPECT_EQ(bar->StackGroup(), 2);
  page->CBYOrigin->click();
  EXPECT_EQ(bar->UseYOrigin(), page->CBYOrigin->isChecked());
  EXPECT_EQ(page->EYOrigin->isEnabled(), page->CBYOrigin->isChecked());
}

TEST_F(SeriesPages, PieDark3DOnlyIn3D) {
  chart->SetView3D(false);
  auto* page = Open<TPieSeriesEditor>(pie);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->CBDark3D->isEnabled());
  chart->SetView3D(true);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  form->PageSeries->setCurrentWidget(form->TheTabSheet);
  EXPECT_TRUE(page->CBDark3D->isEnabled());
}

TEST_F(SeriesPages, PieOtherValueTakesNumbersAndSaysWhatIsNone) {
  auto* page = Open<TPieSeriesEditor>(pie);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->EOtherValue->isEnabled());
  Choose(page->CBOther, poBelowValue);
  EXPECT_EQ(pie->OtherSlice()->Style(), poBelowValue);
  EXPECT_TRUE(page->EOtherValue->isEnabled());
  struct Case {
    const char* text;
    bool error;
    double value;
  };
  // An empty box writes nothing; a text that is no number raises the conversion error and
  // keeps the value.
  for (const Case& c : {Case{"", false, 0}, Case{"12.5", false, 12.5}, Case{"1e", true, 12.5}, Case{"-", true, 12.5},
                        Case{"abc", true, 12.5}, Case{"-4", false, -4}}) {
    SCOPED_TRACE(c.text);
    page->EOtherValue->setText(c.text);
    if (c.error)
      EXPECT_THROW(emit page->EOtherValue->textEdited(c.text), EConvertError);
    else
      EXPECT_NO_THROW(emit page->EOtherValue->textEdited(c.text));
    EXPECT_EQ(pie->OtherSlice()->Value(), c.value);
  }
  page->EOtherLabel->setText("Rest");
  emit page->EOtherLabel->textEdited("Rest");
  EXPECT_EQ(pie->OtherSlice()->Text(), "Rest");

  // "Le&gend..." opens the legend page on the grouped slice's own legend (looked at while it is
  // open: the page lives only as long as the dialog).
  EXPECT_FALSE(pie->OtherSlice()->HasLegend());
  ASSERT_TRUE(page->BOtherLegend->isEnabled());
  const ui::TModalHook saved = ui::ModalHook;
  sysutils::ScopeGuard restore([&] { ui::ModalHook = saved; });
  int shown = 0;
  TCustomChartLegend* edited = nullptr;
  ui::ModalHook = [&](QDialog* dialog) {
    ++shown;
    if (auto* legendPage = dynamic_cast<TFormKivLegend*>(dialog)) edited = legendPage->Legend();
    return int(QDialog::Rejected);
  };
  page->BOtherLegend->click();
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(pie->OtherSlice()->HasLegend());
  EXPECT_EQ(edited, pie->OtherSlice()->Legend());
  EXPECT_FALSE(pie->OtherSlice()->Legend()->Visible());
}

TEST_F(SeriesPages, PieOptionsColorsAndMarks) {
  auto* page = Open<TPieSeriesEditor>(pie);
  ASSERT_NE(page, nullptr);
  page->SEExpBig->setValue(30);
  EXPECT_EQ(pie->ExplodeBiggest(), 30);
  page->SEAngleSize->setValue(0);
  EXPECT_EQ(pie->AngleSize(), 1);
  Choose(page->CBMultiPie, mpDisabled);
  EXPECT_EQ(pie->MultiPie(), mpDisabled);
  page->TBBright->setValue(-40);
  EXPECT_EQ(pie->GradientBright(), -40);
  EXPECT_EQ(page->LBright->text(), "-40");
  page->CBVertCenter->click();
  EXPECT_TRUE(pie->PieMarks()->VertCenter());
  page->SBLegSize->setValue(25);
  EXPECT_EQ(pie->PieMarks()->LegSize(), 25);

  // The palette list: entry i is palette i - 1.
  if (!pie->ColorEachPoint()) page->CBColorEach->click();
  EXPECT_TRUE(page->CBPalette->isEnabled());
  EXPECT_FALSE(page->BColor->isEnabled());
  Choose(page->CBPalette, 3);
  EXPECT_EQ(chart->ColorPaletteIndex(), 2);
  page->CBColorEach->click();
  EXPECT_FALSE(pie->ColorEachPoint());
  EXPECT_FALSE(page->CBPalette->isEnabled());
  EXPECT_TRUE(page->BColor->isEnabled());
}

TEST_F(SeriesPages, CircledRadiusZeroIsAuto) {
  Open<TPieSeriesEditor>(pie);
  QWidget* sheet = TabNamed(form->PageSeries, "Circled");
  auto* page = PageOn<TCircledSeriesEditor>(sheet);
  ASSERT_NE(page, nullptr);
  form->PageSeries->setCurrentWidget(sheet);
  // The pie draws its own slice colours and gradient.
  EXPECT_TRUE(page->BBack->isHidden());
  EXPECT_TRUE(page->CBTransp->isHidden());
  EXPECT_TRUE(page->BGradient->isHidden());

  EXPECT_TRUE(page->CBAutoXR->isChecked());
  page->SEXRadius->setValue(120);
  EXPECT_EQ(pie->CustomXRadius(), 120);
  EXPECT_FALSE(page->CBAutoXR->isChecked());
  page->SEXRadius->setValue(0);
  EXPECT_TRUE(page->CBAutoXR->isChecked());
  page->SEYRadius->setValue(80);
  page->CBAutoYR->click();
  EXPECT_EQ(pie->CustomYRadius(), 0);
  EXPECT_EQ(page->SEYRadius->value(), 0);

  page->SERotation->setValue(355);
  page->SERotation->stepUp();
  EXPECT_EQ(pie->RotationAngle(), 0);
  page->CBCircled->click();
  EXPECT_EQ(pie->Circled(), page->CBCircled->isChecked());
  const bool view3D = chart->View3D();
  page->CB3D->click();
  EXPECT_EQ(chart->View3D(), !view3D);
}

// "&Auto" and the radius edit say the same thing after every step, whichever one the user
// touched: the box is checked exactly while the radius is 0.
TEST_F(SeriesPages, CircledAutoBoxFollowsTheRadius) {
  enum TStep { Click, Type };
  const struct {
    TStep step;
    int typed;
    int radius;
    bool autoChecked;
  } steps[] = {
      {Click, 0, 0, true},     // unchecking alone: still automatic
      {Type, 120, 120, false},
      {Click, 0, 0, true},
      {Type, 35, 35, false},
      {Type, 0, 0, true},
      {Click, 0, 0, true},
      {Click, 0, 0, true},
  };
  auto page = std::make_unique<TCircledSeriesEditor>();
  KivSetFormTag(page.get(), pie);
  page->FormShow();
  const struct {
    const char* name;
    QCheckBox* box;
    QSpinBox* edit;
    std::function<int()> radius;
  } sides[] = {
      {"horizontal", page->CBAutoXR, page->SEXRadius, [this] { return pie->CustomXRadius(); }},
      {"vertical", page->CBAutoYR, page->SEYRadius, [this] { return pie->CustomYRadius(); }},
  };
  for (const auto& side : sides) {
    ASSERT_EQ(side.radius(), 0) << side.name;
    ASSERT_TRUE(side.box->isChecked()) << side.name;
    int n = 0;
    for (const auto& s : steps) {
      if (s.step == Click)
        side.box->click();
      else
        side.edit->setValue(s.typed);
      ++n;
      EXPECT_EQ(side.box->isChecked(), s.autoChecked) << side.name << " step " << n;
      EXPECT_EQ(side.edit->value(), s.radius) << side.name << " step " << n;
      EXPECT_EQ(side.radius(), s.radius) << side.name << " step " << n;
    }
  }
}

TEST_F(SeriesPages, CircledTransparentIsTakenAwayOnlyByAColour) {
  auto page = std::make_unique<TCircledSeriesEditor>();
  KivSetFormTag(page.get(), pie);
  page->FormShow();
  EXPECT_TRUE(page->CBTransp->isChecked());
  EXPECT_FALSE(page->CBTransp->isEnabled());
  Answer answer;
  ui::ModalHook = [](QDialog* dialog) {
    static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(0, 0, 255));
    return int(QDialog::Accepted);
  };
  page->BBack->click();
  EXPECT_EQ(pie->CircleBackColor(), clBlue);
  EXPECT_FALSE(page->CBTransp->isChecked());
  ASSERT_TRUE(page->CBTransp->isEnabled());
  page->CBTransp->click();
  EXPECT_EQ(pie->CircleBackColor(), clDefault);
  EXPECT_FALSE(pie->Gradient()->Visible());
  EXPECT_FALSE(page->CBTransp->isEnabled());
}

// On show the box says whether there is a back colour; the circle gradient does not count.
TEST_F(SeriesPages, CircledTransparentOnShowMeansNoBackColour) {
  const struct {
    TColor back;
    bool gradient;
    bool checked;
  } cases[] = {
      {clDefault, false, true},
      {clDefault, true, true},
      {clBlue, false, false},
      {clBlue, true, false},
  };
  for (const auto& c : cases) {
    pie->SetCircleBackColor(c.back);
    pie->Gradient()->SetVisible(c.gradient);
    auto page = std::make_unique<TCircledSeriesEditor>();
    KivSetFormTag(page.get(), pie);
    page->FormShow();
    EXPECT_EQ(page->CBTransp->isChecked(), c.checked) << "back " << c.back << " gradient " << c.gradient;
    EXPECT_EQ(page->CBTransp->isEnabled(), !c.checked) << "back " << c.back << " gradient " << c.gradient;
  }
}

TEST_F(SeriesPages, ShapePositionNeedsTwoPoints) {
  shape->Clear();
  shape->AddXY(1, 2);
  auto* page = Open<TChartShapeEditor>(shape);
  ASSERT_NE(page, nullptr);
  for (QLineEdit* e : {page->EX0, page->EY0, page->EX1, page->EY1}) EXPECT_TRUE(e->text().isEmpty());
  EXPECT_EQ(shape->Count(), 1);

  shape->AddXY(30, 40);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  form->PageSeries->setCurrentWidget(form->TheTabSheet);
  EXPECT_EQ(page->EX0->text(), "1");
  EXPECT_EQ(page->EY1->text(), "40");
  for (const char* text : {"", "x", "-"}) {
    page->EX1->setText(text);
    emit page->EX1->textEdited(text);
    EXPECT_EQ(shape->X1(), 30) << text;
  }
  page->EX1->setText("35.5");
  emit page->EX1->textEdited("35.5");
  EXPECT_EQ(shape->X1(), 35.5);
  Choose(page->CBXYStyle, xysPixels);
  EXPECT_EQ(shape->XYStyle(), xysPixels);
}

TEST_F(SeriesPages, ShapeStyleAndText) {
  chart->SetView3D(false);
  auto* page = Open<TChartShapeEditor>(shape);
  ASSERT_NE(page, nullptr);
  Choose(page->CBStyle, chasRectangle);
  EXPECT_EQ(shape->Style(), chasRectangle);
  EXPECT_TRUE(page->CBRound->isEnabled());
  page->CBRound->click();
  EXPECT_TRUE(shape->RoundRectangle());
  Choose(page->CBStyle, chasStar);
  EXPECT_FALSE(page->CBRound->isEnabled());
  page->CBTransparent->click();
  EXPECT_TRUE(shape->Transparent());
  page->ETransparency->setValue(30);
  EXPECT_EQ(shape->Transparency(), 30);

  page->MemoText->setPlainText("first\nsecond");
  EXPECT_EQ(shape->Text()->Count(), 2);
  EXPECT_EQ(shape->Text()->Get(1), "second");
  page->HorizAlignButtons->button(2)->click();
  EXPECT_EQ(shape->Alignment(), taRightJustify);
  page->HorizAlignButtons->button(1)->click();
  EXPECT_EQ(shape->Alignment(), taCenter);
  page->VertAlignButtons->button(2)->click();
  EXPECT_EQ(shape->VertAlign(), vaBottom);
  EXPECT_EQ(page->FontEditor->Font(), shape->Font());
}

TEST_F(SeriesPages, ShapeMemoKeepsTheTextsBlanksAndEmptyLines) {
  struct Case {
    const char* text;  // the series' lines, one per "\n"
    int lines;
  } cases[] = {
      {"  indented\nsecond", 2},
      {"\n\nafter two empty lines", 3},
      {"trailing blanks   \n\t tab", 2},
      {"one", 1},
  };
  for (const Case& c : cases) {
    TStringList lines;
    lines.SetText(c.text);
    shape->SetText(&lines);
    auto* page = Open<TChartShapeEditor>(shape);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->MemoText->toPlainText(), c.text);
    page->MemoText->appendPlainText("added");
    ASSERT_EQ(shape->Text()->Count(), c.lines + 1) << c.text;
    EXPECT_EQ(shape->Text()->Text(), std::string(c.text) + "\nadded\n");
  }
}

TEST_F(SeriesPages, ArrowPageSizesAndColours) {
  auto* page = Open<TArrowSeriesEditor>(arrow);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LPercent->text(), "50%");
  page->SBPercent->setValue(30);
  EXPECT_EQ(arrow->ArrowPercent(), 30);
  EXPECT_EQ(page->LPercent->text(), "30%");
  page->SEArrowWidth->setValue(0);
  EXPECT_EQ(arrow->ArrowWidth(), 1);
  page->SEArrowHeight->setValue(14);
  EXPECT_EQ(arrow->ArrowHeight(), 14);
  arrow->Pointer()->SetColor(clRed);
  page->CBColorEach->click();
  EXPECT_TRUE(arrow->ColorEachPoint());
  EXPECT_EQ(arrow->Pointer()->Brush()->Color(), clDefault);
  EXPECT_FALSE(page->BColor->isEnabled());
}

}  // namespace
