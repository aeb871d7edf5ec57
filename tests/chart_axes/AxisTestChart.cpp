#include "AxisTestChart.h"

#include <algorithm>

QStringList TAxisRecordingCanvas::Texts() const {
  QStringList out;
  for (const QString& l : Log)
    if (l.startsWith("TextOut(")) {
      // TextOut(x,y,text,size=...): the text may hold commas itself.
      const int start = int(l.indexOf(',', l.indexOf(',') + 1)) + 1;
      out << l.mid(start, l.lastIndexOf(",size=") - start);
    }
  return out;
}

std::vector<TPoint> TAxisRecordingCanvas::TextPoints() const {
  std::vector<TPoint> out;
  for (const QString& l : Log)
    if (l.startsWith("TextOut(")) out.push_back(TPoint{l.mid(8).section(',', 0, 0).toInt(), l.section(',', 1, 1).toInt()});
  return out;
}

TAxisTestChart::TAxisTestChart(TComponent* owner) : TCustomKivPanel(owner) {
  SetView3D(false);
  FCustomAxes = std::make_unique<TOwnedCollection>(this, TChartAxis::StaticClass());
  for (int i = 0; i < 6; ++i) {
    TChartAxis* a = i < 4 ? new TChartAxis(this, FCustomAxes.get()) : new TChartDepthAxis(this, FCustomAxes.get());
    a->LabelsFont()->SetName(kTestFont);
    a->Title()->Font()->SetName(kTestFont);
    FAxes.push_back(a);
  }
  BottomAxis()->SetHorizontal(true);
  TopAxis()->SetHorizontal(true);
  TopAxis()->SetOtherSide(true);
  TopAxis()->SetZPosition(100);
  TopAxis()->Grid()->ZPositionDefault = 100;
  TopAxis()->Grid()->SetZPosition(100);
  LeftAxis()->Title()->DefaultAngle = 90;
  LeftAxis()->Title()->SetAngle(90);
  RightAxis()->Title()->DefaultAngle = 270;
  RightAxis()->Title()->SetAngle(270);
  RightAxis()->SetOtherSide(true);
  RightAxis()->SetZPosition(100);
  RightAxis()->Grid()->ZPositionDefault = 100;
  RightAxis()->Grid()->SetZPosition(100);
  for (int i = 4; i < 6; ++i) {
    FAxes[i]->IsDepth = true;
    FAxes[i]->SetVisible(false);
    FAxes[i]->SetCalcPosValue();
  }
  FAxes[4]->SetOtherSide(true);
  Invalidations = 0;
}

TAxisTestChart::~TAxisTestChart() {
  FCustomAxes.reset();
  for (TChartAxis* a : FAxes) delete a;
}

void TAxisTestChart::AxisRemoved(TChartAxis* axis) {
  FList.erase(std::remove(FList.begin(), FList.end(), axis), FList.end());
}

TAxisRecordingCanvas* TAxisTestChart::Record() {
  auto* c = new TAxisRecordingCanvas;
  SetInternalCanvas(c);
  return c;
}

void TAxisTestChart::LayoutAxes() {
  for (TChartAxis* a : FList) {
    a->VisibleNow = a->Visible();
    a->AdjustMaxMin();
  }
  for (TChartAxis* a : FList) a->InternalCalcPositions();
  TRect r = Rect;
  for (int i = 0; i < int(FList.size()); ++i) {
    if (!FList[i]->VisibleNow) continue;
    TRect copy = r;
    FList[i]->CalcRect(copy, i < 5);
    if (copy.Left < copy.Right && copy.Top < copy.Bottom) r = copy;
  }
  Rect = r;
  for (TChartAxis* a : FList) a->InternalCalcPositions();
}

void TAxisTestChart::DrawAxes() {
  for (TChartAxis* a : FList)
    if (a->VisibleNow) a->Draw(true);
}

KIV_PROPERTIES(TAxisTestChart) {
  return {
      PropObject("BottomAxis", &Self::BottomAxis, &Self::SetBottomAxis),
      PropObject("CustomAxes", &Self::CustomAxes, &Self::SetCustomAxes).Stored(&Self::IsCustomAxesStored),
      PropObject("LeftAxis", &Self::LeftAxis, &Self::SetLeftAxis),
      PropObject("RightAxis", &Self::RightAxis, &Self::SetRightAxis),
      PropObject("TopAxis", &Self::TopAxis, &Self::SetTopAxis),
  };
}
