#include "KivTower.h"

#include <algorithm>

#include "KivChart.h"
#include "KivFormat.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

const TEnumInfo TowerStyleInfo("TTowerStyle", {"tsCube", "tsRectangle", "tsCover", "tsCylinder", "tsArrow",
                                               "tsCone", "tsPyramid", "tsSlantCube"});

namespace {

TRect BoundsOf(std::initializer_list<TPoint> points) {
  const TPoint first = *points.begin();
  TRect r{first.x, first.y, first.x, first.y};
  for (const TPoint& p : points) {
    r.Left = std::min(r.Left, p.x);
    r.Top = std::min(r.Top, p.y);
    r.Right = std::max(r.Right, p.x);
    r.Bottom = std::max(r.Bottom, p.y);
  }
  return r;
}
}  // namespace

KIV_PROPERTIES(TTowerSeries) {
  std::vector<TPropInfo> props = GridProperties();
  const std::vector<TPropInfo> own{
      PropRedeclare("Brush"),
      PropRedeclare("Pen"),
      PropBool("Dark3D", &Self::Dark3D, &Self::SetDark3D, true),
      PropFloat("Origin", &Self::Origin, &Self::SetOrigin, 0),
      PropInt("PercentDepth", &Self::PercentDepth, &Self::SetPercentDepth, 100),
      PropInt("PercentWidth", &Self::PercentWidth, &Self::SetPercentWidth, 100),
      PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3),
      PropEnum("TowerStyle", &Self::TowerStyle, &Self::SetTowerStyle, TowerStyleInfo, tsCube),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("UseOrigin", &Self::UseOrigin, &Self::SetUseOrigin, false),
      PropObject("ZValues", &Self::ZValues, &Self::SetZValues),
  };
  props.insert(props.end(), own.begin(), own.end());
  return props;
}

TTowerSeries::TTowerSeries(TComponent* owner) : TCustom3DGridSeries(owner) {}

void TTowerSeries::SetTowerStyle(TTowerStyle value) {
  if (value == FTowerStyle) return;
  FTowerStyle = value;
  Repaint();
}

TTowerSeries::TTowerCell TTowerSeries::CalcCell(int index) {
  const TAxisMap h = InPass([this] { return PassMap(true); }), v = InPass([this] { return PassMap(false); });
  const double w = FPercentWidth * 0.005, d = FPercentDepth * 0.005;
  const TCustomAxisPanel* chart = ParentChart();
  const TChartAxis* depth = chart ? chart->DepthAxis() : nullptr;
  TTowerCell cell;
  const double x = XValue(index), z = ZValue(index);
  cell.Rect.Left = h.CalcPosValue(x - w);
  cell.Rect.Right = h.CalcPosValue(x + w);
  cell.TopY = v.CalcPosValue(YValue(index));
  cell.BaseY = v.CalcPosValue(FUseOrigin ? FOrigin : YValues()->GetMinValue());
  cell.Rect.Top = std::min(cell.TopY, cell.BaseY);
  cell.Rect.Bottom = std::max(cell.TopY, cell.BaseY);
  cell.Z0 = depth ? depth->CalcPosValue(z - d) : 0;
  cell.Z1 = depth ? depth->CalcPosValue(z + d) : 0;
  return cell;
}

int TTowerSeries::ShownIndex(int x, int z) const {
  const int index = GridIndex(x, z);
  return index >= 0 && GetValueColor(index) != clNone ? index : -1;
}

// ---------------------------------------------------------------- drawing

void TTowerSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCanvas3D* canvas = PassCanvas();
  if (Count() == 0 || canvas == nullptr) return;
  canvas->AssignVisiblePen(Pen());
  canvas->AssignBrush(Brush(), GetSeriesColor());
  const bool clearBrush = Brush()->Style() == bsClear;
  const bool wholeBlend = canvas->GetSupportsFullRotation();
  TKivBlend* blend = nullptr;
  std::unique_ptr<TKivBlend> perTower;
  if (FTransparency > 0) {
    if (wholeBlend)
      blend = canvas->BeginBlending(TRect{}, FTransparency);
    else
      perTower = std::make_unique<TKivBlend>(canvas, TRect{});
  }
  const bool zUp = BackFaced(), xUp = DrawValuesForward();
  for (int i = 0; i < NumXValues(); ++i) {
    const int x = xUp ? 1 + i : NumXValues() - i;
    for (int j = 0; j < NumZValues(); ++j)
      DrawTower(x, zUp ? 1 + j : NumZValues() - j, clearBrush, perTower.get());
  }
  if (blend) canvas->EndBlending(blend);
}

void TTowerSeries::DrawTower(int x, int z, bool clearBrush, TKivBlend* blend) {
  const int index = GridIndex(x, z);
  if (index < 0) return;
  const TColor color = GetValueColor(index);
  if (color == clNone) return;
  TCanvas3D* canvas = PassCanvas();
  if (!clearBrush) canvas->AssignBrush(Brush(), color);
  const TTowerCell c = CalcCell(index);
  const TRect& r = c.Rect;
  if (blend) {
    if (FTowerStyle == tsCover)
      blend->SetRectangle(BoundsOf({canvas->Calculate3DPosition(r.Left, c.TopY, c.Z0),
                                    canvas->Calculate3DPosition(r.Left, c.TopY, c.Z1),
                                    canvas->Calculate3DPosition(r.Right, c.TopY, c.Z0),
                                    canvas->Calculate3DPosition(r.Right, c.TopY, c.Z1)}));
    else
      blend->SetRectangle(BoundsOf({canvas->Calculate3DPosition(r.Left, r.Top, c.Z0),
                                    canvas->Calculate3DPosition(r.Right, r.Bottom, c.Z0),
                                    canvas->Calculate3DPosition(r.Left, r.Top, c.Z1),
                                    canvas->Calculate3DPosition(r.Right, r.Bottom, c.Z1)}));
  }
  switch (FTowerStyle) {
    case tsCube:
      canvas->Cube(r, c.Z0, c.Z1, FDark3D);
      break;
    case tsRectangle:
      canvas->RectangleWithZ(r, (c.Z0 + c.Z1) / 2);
      break;
    case tsCover:
      canvas->RectangleY(r.Left, c.TopY, r.Right, c.Z0, c.Z1);
      break;
    case tsCylinder:
      canvas->Cylinder(true, r.Left, r.Top, r.Right, r.Bottom, c.Z0, c.Z1, FDark3D);
      break;
    case tsArrow: {
      const int middle = (r.Left + r.Right) / 2, width = r.Right - r.Left;
      canvas->Arrow(true, TPoint{middle, c.BaseY}, TPoint{middle, c.TopY}, width, width / 2,
                    (c.Z0 + c.Z1) / 2);
      break;
    }
    case tsCone:
      canvas->Cone(true, r.Left, r.Top, r.Right, r.Bottom, c.Z0, c.Z1, FDark3D, 0);
      break;
    case tsPyramid:
      canvas->Pyramid(true, r.Left, r.Top, r.Right, r.Bottom, c.Z0, c.Z1, FDark3D);
      break;
    case tsSlantCube: {
      // A four-sided cylinder is a cube turned by 45 degrees.
      auto sides = sysutils::ScopedAssign(KivNumCylinderSides, 4);
      canvas->Cylinder(true, r.Left, r.Top, r.Right, r.Bottom, c.Z0, c.Z1, FDark3D);
      break;
    }
  }
  if (blend) blend->DoBlend(FTransparency);
}

void TTowerSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  Marks()->ApplyArrowLength(position);
  TCustom3DGridSeries::DrawMark(index, text, position);
}

// ---------------------------------------------------------------- hit test

int TTowerSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  TCanvas3D* canvas = PassCanvas();
  if (Count() == 0 || canvas == nullptr) return -1;
  const TPoint p{x, y};
  // Nearest first: the depth the other way round from drawing.
  const bool zUp = !BackFaced();
  const bool xUp = BackFaced() && DrawValuesForward();
  for (int j = 0; j < NumZValues(); ++j) {
    const int gz = zUp ? 1 + j : NumZValues() - j;
    for (int i = 0; i < NumXValues(); ++i) {
      const int gx = xUp ? 1 + i : NumXValues() - i;
      const int index = ShownIndex(gx, gz);
      if (index < 0) continue;
      const TTowerCell c = CalcCell(index);
      const TRect& r = c.Rect;
      const TPoint top[4] = {canvas->Calculate3DPosition(r.Left, c.TopY, c.Z0),
                             canvas->Calculate3DPosition(r.Right, c.TopY, c.Z0),
                             canvas->Calculate3DPosition(r.Right, c.TopY, c.Z1),
                             canvas->Calculate3DPosition(r.Left, c.TopY, c.Z1)};
      if (FTowerStyle != tsCover) {
        const TPoint front[4] = {canvas->Calculate3DPosition(r.Left, r.Top, c.Z0),
                                 canvas->Calculate3DPosition(r.Right, r.Top, c.Z0),
                                 canvas->Calculate3DPosition(r.Right, r.Bottom, c.Z0),
                                 canvas->Calculate3DPosition(r.Left, r.Bottom, c.Z0)};
        if (PointInPolygon(p, front, 3)) return index;
      }
      if (PointInPolygon(p, top, 3)) return index;
    }
  }
  return -1;
}

// ---------------------------------------------------------------- gallery and copies

void TTowerSeries::PrepareForGallery(bool enabled) {
  TCustom3DGridSeries::PrepareForGallery(enabled);
  SampleData = true;
  CreateValues(5, 5);
}

QStringList TTowerSeries::CreateSubGallery() const {
  QStringList items = TCustom3DGridSeries::CreateSubGallery();
  items << KivMsg_NoBorder << KivMsg_SingleColor << KivMsg_Marks << KivMsg_Hollow << KivMsg_Rectangle
        << KivMsg_Cover << KivMsg_Circle << KivMsg_GalleryArrow << KivMsg_Cone << KivMsg_Pyramid;
  return items;
}

void TTowerSeries::SetSubGallery(int index) {
  switch (index) {
    case 2:
      Pen()->SetVisible(false);
      break;
    case 3:
      SetUsePalette(false);
      break;
    case 4:
      Marks()->SetVisible(true);
      break;
    case 5:
      Brush()->SetStyle(bsClear);
      break;
    case 6:
      SetTowerStyle(tsRectangle);
      break;
    case 7:
      SetTowerStyle(tsCover);
      break;
    case 8:
      SetTowerStyle(tsCylinder);
      break;
    case 9:
      SetTowerStyle(tsArrow);
      break;
    case 10:
      SetTowerStyle(tsCone);
      break;
    case 11:
      SetTowerStyle(tsPyramid);
      break;
    default:
      TCustom3DGridSeries::SetSubGallery(index);
  }
}

void TTowerSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TTowerSeries*>(source)) {
    FDark3D = s->FDark3D;
    FOrigin = s->FOrigin;
    FPercentDepth = s->FPercentDepth;
    FPercentWidth = s->FPercentWidth;
    FTowerStyle = s->FTowerStyle;
    FTransparency = s->FTransparency;
    FUseOrigin = s->FUseOrigin;
  }
  TCustom3DGridSeries::Assign(source);
}

void RegisterKivTowerUnit() {
  RegisterKivSeries(TTowerSeries::StaticClass(), &KivMsg_GalleryTower, &KivMsg_Gallery3D, 1);
}

void UnRegisterKivTowerUnit() {
  UnRegisterKivSeries({TTowerSeries::StaticClass()});
}
