// Every registered series, function and tool class names an editor page that exists and opens
// on an object of that class; the pages' edits with up-downs answer to both names; the borders
// of the dialog pages; and the tag cloud's page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFunci.h"
#include "KivGradientEditor.h"
#include "KivGriEd.h"
#include "KivSeries.h"
#include "KivTagCloud.h"
#include "KivTagCloudEditor.h"
#include "RecordedChart.h"

namespace {
// Opens the page named for object; empty when it opened, else what went wrong.
std::string OpenPage(const QString& pageClass, TPersistent* object) {
  if (pageClass.isEmpty()) return {};
  if (!KivGetFormClass(pageClass)) return "no page " + pageClass.toStdString();
  std::unique_ptr<QWidget> page(KivCreateFormByName(pageClass, nullptr));
  if (!page) return "page " + pageClass.toStdString() + " not made";
  KivSetFormTag(page.get(), object);
  page->show();
  QApplication::processEvents();
  page->hide();
  return {};
}
}  // namespace

TEST(EditorPages, EveryRegisteredClassOpensItsPage) {
  std::vector<std::string> faults;
  int opened = 0;
  const TKivSeriesTypes& types = KivSeriesTypes();
  for (int i = 0; i < types.Count(); ++i) {
    const TKivSeriesType* type = types.Get(i);
    if (!type->SeriesKind) continue;
    TRecordedChart f;
    TChartSeries* s = CreateNewSeries(f.Form.get(), f.Chart, type->SeriesKind, type->FunctionKind);
    if (!s) {
      faults.push_back(std::string(type->SeriesKind->Name) + ": not created");
      continue;
    }
    s->FillSampleValues(5);
    TKivFunction* function = s->FunctionType();
    const std::string what = type->FunctionKind ? type->FunctionKind->Name : type->SeriesKind->Name;
    const std::string fault =
        function ? OpenPage(function->GetEditorClass(), function) : OpenPage(s->GetEditorClass(), s);
    if (!fault.empty())
      faults.push_back(what + ": " + fault);
    else
      ++opened;
  }
  const TKivToolTypes& tools = KivToolTypes();
  for (int i = 0; i < tools.Count(); ++i) {
    const TClassInfo* cls = tools.Get(i);
    TRecordedChart f;
    f.Add<TPointSeries>("Series1")->FillSampleValues(5);
    auto* tool = dynamic_cast<TKivCustomTool*>(cls->NewComponent ? cls->NewComponent(f.Form.get()) : nullptr);
    if (!tool) {
      faults.push_back(std::string(cls->Name) + ": not created");
      continue;
    }
    tool->SetParentChart(f.Chart);
    const std::string fault = OpenPage(tool->GetEditorClass(), tool);
    if (!fault.empty())
      faults.push_back(std::string(cls->Name) + ": " + fault);
    else
      ++opened;
  }
  EXPECT_GT(opened, 100);
  EXPECT_TRUE(faults.empty()) << [&] {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
  }();
}

// An edit with its up-down is one spin box: the box answers to the up-down's name and its line
// edit to the edit's, so a page's controls are found by either name.
TEST(EditorPages, EditsWithUpDownsAnswerToBothNames) {
  struct Pair {
    const char* page;
    const char* edit;
    const char* upDown;
  };
  static const Pair pairs[] = {
      {"TPageNumToolEdit", "EWidth", "UDButtonWidth"}, {"TAnnotationToolEdit", "ECustLeft", "UDLeft"},
      {"TAnnotationToolEdit", "ECustTop", "UDTop"}, {"TAnnotationToolEdit", "ECustWidth", "UDWidth"},
      {"TAnnotationToolEdit", "ECustHeight", "UDHeight"},
      {"TAnnotationToolEdit", "EArrowDist", "UDArrowDist"}, {"TAnnotationToolEdit", "Edit1", "UDHeadSize"},
      {"TCursorToolEditor", "Edit1", "UDHorizSize"}, {"TCursorToolEditor", "Edit2", "UDVertSize"},
      {"TCursorToolEditor", "EScope", "UDScope"}, {"TCursorToolEditor", "EPixels", "UDClick"},
      {"TDrawLineEdit", "EPixels", "UDClick"}, {"TColorBandToolEditor", "ETrans", "UDTrans"},
      {"TGridBandToolEdit", "Edit1", "UpDown1"}, {"TNearestToolEdit", "Edit1", "UDSize"},
      {"TMarksTipToolEdit", "EDelay", "UDDelay"}, {"TMarksTipToolEdit", "Edit1", "UDHideDelay"},
      {"TAxisArrowToolEditor", "ELength", "UDLength"}, {"TAxisArrowToolEditor", "Edit1", "UDScroll"},
      {"TAxisArrowToolEditor", "ESize", "UDSize"}, {"TAxisArrowToolEditor", "EWidth", "UDWidth"},
      {"TRotateToolEditor", "ESpeed", "UDSpeed"}, {"TSeriesAnimToolEditor", "Edit1", "UDEvery"},
      {"TSeriesAnimToolEditor", "Edit2", "UDDelay"}, {"TScrollbarEditor", "Edit1", "UDSize"},
      {"TScrollbarEditor", "Edit2", "UDDelay"}, {"TScrollbarEditor", "Edit3", "UDThumbSize"},
      {"TSubChartEditor", "Edit1", "UDLeft"}, {"TSubChartEditor", "Edit2", "UDTop"},
      {"TSubChartEditor", "Edit3", "UDWidth"}, {"TSubChartEditor", "Edit4", "UDHeight"},
      {"TText3DEditor", "ECustLeft", "UDLeft"}, {"TText3DEditor", "ECustTop", "UDTop"},
      {"TText3DEditor", "Edit1", "UDZ"}, {"TBannerEditor", "Edit2", "UDDelay"},
      {"TBannerEditor", "Edit3", "UDBlinkOn"}, {"TBannerEditor", "Edit4", "UDBlinkOff"},
      {"TFaderEditor", "Edit1", "UDDelay"}, {"TMagnifyToolEditor", "Edit1", "UDWheel"},
      {"TSelectorToolEditor", "Edit1", "UDSize"}, {"TDataTableEditor", "Edit1", "UDLeft"},
      {"TDataTableEditor", "Edit2", "UDTop"}, {"TSeriesBandToolEdit", "ETransp", "UDTransp"},
      {"TSeriesRegionEditor", "ETransp", "UDTransp"}, {"TGanttToolEditor", "Edit1", "UpDown1"},
      {"TFibonacciEditor", "ELevel", "UDLevel"}, {"TFibonacciEditor", "EAngle", "UDAngle"},
      {"TVideoPlayerEditor", "EDelay", "UDDelay"}, {"TMovAveFuncEditor", "Edit1", "UpDown1"},
      {"TSmoothFuncEditor", "Edit1", "UpDown1"}, {"TCandleEditor", "SEWidth", "UDWidth"},
      {"TADXFuncEditor", "EPeriod", "UDPeriod"}, {"TMACDFuncEditor", "ENum", "UpDown1"},
      {"TMACDFuncEditor", "Edit1", "UpDown2"}, {"TMACDFuncEditor", "Edit2", "UpDown3"},
      {"TBollingerFuncEditor", "ENum", "UpDown1"}, {"TPVOFuncEditor", "EPeriod", "UDPeriod"},
      {"TPVOFuncEditor", "Edit1", "UDPeriod2"}, {"TCCIFuncEditor", "EPeriod", "UDPeriod"},
      {"TCurveFittingEditor", "Edit1", "UDDegree"}, {"TCurveFittingEditor", "Edit2", "UDFactor"},
      {"TCurveFittingEditor", "Edit3", "UDFirstCalc"}, {"TCurveFittingEditor", "Edit4", "UDLastCalc"},
      {"TCurveFittingEditor", "Edit5", "UDFirst"}, {"TCurveFittingEditor", "Edit6", "UDLast"},
      {"THistogramSeriesEditor", "Edit1", "UDTransp"}, {"TCompressFuncEditor", "ENum", "UpDown1"},
      {"TSurfaceSeriesEditor", "Edit1", "UDTransp"}, {"TContourSeriesEditor", "Edit3", "UDTransp"},
      {"TContourSeriesEditor", "SENum", "UDNum"}, {"TContourSeriesEditor", "ELevel", "UDLevel"},
      {"TContourSeriesEditor", "Edit1", "UDDensity"}, {"TContourSeriesEditor", "Edit2", "UDMargin"},
      {"TColorGridEditor", "Edit3", "UDTransp"}, {"TColorGridEditor", "Edit2", "UDX"},
      {"TColorGridEditor", "Edit1", "UDZ"}, {"TColorGridEditor", "Edit4", "UDPosition"},
      {"TVectorSeriesEditor", "Edit1", "UDWidth"}, {"TVectorSeriesEditor", "Edit2", "UDHeight"},
      {"TTowerSeriesEditor", "Edit1", "UDDepth"}, {"TTowerSeriesEditor", "Edit2", "UDWidth"},
      {"TTowerSeriesEditor", "Edit3", "UDTransp"}, {"TGrid3DSeriesEditor", "SEPalette", "UDPalette"},
      {"TGrid3DSeriesEditor", "Edit1", "UDLegendEvery"}, {"TGrid3DSeriesEditor", "SEXGrid", "UDXGrid"},
      {"TGrid3DSeriesEditor", "SEZGrid", "UDZGrid"}, {"TGrid3DSeriesEditor", "EDepth", "UDDepth"},
      {"TPolarSeriesEditor", "Edit1", "UDTransp"}, {"TPolarSeriesEditor", "EMargin", "UDMargin"},
      {"TPoint3DSeriesEditor", "SEPointDepth", "UDPointDepth"},
      {"TTriSurfaceSeriesEditor", "ETransp", "UDTransp"}, {"TLegendPaletteEditor", "ECustLeft", "UDLeft"},
      {"TLegendPaletteEditor", "ECustTop", "UDTop"}, {"TLegendPaletteEditor", "ECustWidth", "UDWidth"},
      {"TLegendPaletteEditor", "ECustHeight", "UDHeight"}, {"TErrorSeriesEditor", "SEBarwidth", "UDBarWidth"},
      {"THighLowEditor", "Edit1", "UDTransp"}, {"TDonutSeriesEditor", "EDonut", "UDDonut"},
      {"TMapSeriesEditor", "Edit1", "UDMapTransp"}, {"TMapSeriesEditor", "EPointSize", "UDPointSize"},
      {"TMapSeriesEditor", "ETransp", "UDTransp"}, {"TFunnelSeriesEditor", "Edit1", "DifLimit"},
      {"TPyramidSeriesEditor", "Edit1", "UDSize"}, {"TTagCloudEditor", "ESep", "UDSep"},
      {"TVolumePipeSeriesEditor", "Edit2", "UpDown1"}, {"TNumericGaugeEditor", "EWidth", "UDWidth"},
      {"TLinearGaugeEditor", "ETicks", "UDTicks"}, {"TLinearGaugeEditor", "ETicksDist", "UDTicksDist"},
      {"TLinearGaugeEditor", "EMinor", "UDMinorCount"}, {"TLinearGaugeEditor", "Edit2", "UDMinorSize"},
      {"TLinearGaugeEditor", "EStartGreen", "UDStartGreen"},
      {"TLinearGaugeEditor", "EEndGreen", "UDEndGreen"}, {"TLinearGaugeEditor", "EStartRed", "UDStartRed"},
      {"TLinearGaugeEditor", "EEndRed", "UDEndRed"}, {"TCircularGaugeEditor", "ETotalAngle", "UDTotalAngle"},
      {"TCircularGaugeEditor", "Edit1", "UDHandDist"}, {"TCircularGaugeEditor", "Edit3", "UDHandOff"},
      {"TCircularGaugeEditor", "Edit4", "UDRotAngle"}, {"TGaugeSeriesEditor", "Edit6", "UDAngle"},
      {"TGaugeSeriesEditor", "Edit7", "UDDist"}, {"TGaugeSeriesEditor", "Edit8", "UDValue"},
      {"TGaugeSeriesEditor", "Edit11", "UDIncrement"}, {"TGaugeSeriesEditor", "Edit2", "UpDown1"},
      {"TGaugeSeriesEditor", "Edit3", "UpDown2"}, {"TGaugeSeriesEditor", "Edit4", "UpDown3"},
      {"TGaugeSeriesEditor", "Edit5", "UpDown4"}, {"TGaugeSeriesEditor", "Edit9", "UDMin"},
      {"TGaugeSeriesEditor", "Edit10", "UDMax"}, {"TOrgSeriesEditor", "ECustWidth", "UDWidth"},
      {"TOrgSeriesEditor", "ECustHeight", "UDHeight"}, {"TRenkoSeriesEditor", "ETransp", "UDTransp"},
  };
  std::vector<std::string> faults;
  for (const Pair& p : pairs) {
    std::unique_ptr<QWidget> page(KivCreateFormByName(p.page, nullptr));
    if (!page) {
      faults.push_back(std::string(p.page) + ": not made");
      continue;
    }
    const std::string what = std::string(p.page) + " " + p.edit + "/" + p.upDown + ": ";
    const QList<QAbstractSpinBox*> boxes = page->findChildren<QAbstractSpinBox*>(p.upDown);
    if (boxes.isEmpty()) {
      faults.push_back(what + "no spin box named " + p.upDown);
      continue;
    }
    const bool editInBox = std::any_of(boxes.begin(), boxes.end(), [&](QAbstractSpinBox* box) {
      return box->findChild<QLineEdit*>(p.edit, Qt::FindDirectChildrenOnly) != nullptr;
    });
    if (!editInBox) faults.push_back(what + "its line edit is not named " + p.edit);
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " of " << std::size(pairs) << " pairs:\n" << [&] {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
  }();
}

// Pages that are dialogs of their own when not embedded take the dialog form setting, as the
// calendar page does: a dialog border, placed toward the middle of the screen, not in its corner.
TEST(EditorPages, DialogPagesTakeTheDialogFormSetting) {
  std::unique_ptr<QWidget> reference(KivCreateFormByName("TCalendarSeriesEditor", nullptr));
  ASSERT_NE(reference, nullptr);
  for (const char* name : {"TContourSeriesEditor", "TSurfaceSeriesEditor", "TVectorSeriesEditor",
                           "TTowerSeriesEditor", "THistogramSeriesEditor", "TPieSeriesEditor",
                           "TArrowSeriesEditor", "TImageBarSeriesEditor"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<QWidget> page(KivCreateFormByName(name, nullptr));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowFlags(), reference->windowFlags());
    EXPECT_GT(page->x(), 0);
    EXPECT_GT(page->y(), 0);
  }
  // A page that only ever fills its host's client area takes no dialog setting: it stays at
  // its host's corner.
  for (const char* name : {"TPyramidSeriesEditor", "TFunnelSeriesEditor", "TVolumePipeSeriesEditor"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<QWidget> page(KivCreateFormByName(name, nullptr));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pos(), QPoint(0, 0));
  }
}

TEST(TagCloudPage, EditsTheCloud) {
  TRecordedChart f;
  auto* s = f.Add<TTagCloudSeries>("Cloud");
  s->AddTag("alpha", 10);
  s->AddTag("beta", 20);
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TTagCloudEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  KeepWidgetPicture(page, "tag_cloud_page");
  EXPECT_EQ(page->PageControl1->currentWidget(), page->TabOptions);
  EXPECT_EQ(page->UDSep->value(), s->TagSeparation());
  EXPECT_EQ(page->CBClip->isChecked(), f.Chart->ClipPoints());
  ASSERT_NE(page->FontEditor, nullptr);
  ASSERT_NE(page->GradientEditor, nullptr);
  EXPECT_EQ(page->GradientEditor->Gradient(), s->Gradient());
  // The palette page joins, without its grid size.
  ASSERT_NE(page->Grid3DForm, nullptr);
  EXPECT_FALSE(page->Grid3DForm->Panel1->isVisibleTo(page->Grid3DForm));

  page->EFilter->setText("al");
  EXPECT_EQ(s->Filter(), QString("al"));
  page->UDSep->setValue(40);
  EXPECT_EQ(s->TagSeparation(), 40);
  page->CBClip->setChecked(!f.Chart->ClipPoints());
  EXPECT_EQ(f.Chart->ClipPoints(), page->CBClip->isChecked());
  page->PageControl1->setCurrentWidget(page->TabFont);
  KeepWidgetPicture(page, "tag_cloud_page_font");
}
