#include "Grid3DTestEnv.h"

#include "QtTestEnv.h"

namespace {
const QtTestSetUp kGridClasses([] { RegisterClasses({TTestGridSeries::StaticClass()}); });
}  // namespace

KIV_PROPERTIES(TTestGridSeries) {
  std::vector<TPropInfo> props = GridProperties();
  props.push_back(PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3));
  props.push_back(PropObject("ZValues", &Self::ZValues, &Self::SetZValues));
  return props;
}

void TTestGridSeries::DrawValue(const TChartDrawContext& context, int index) {
  TCanvas3D* canvas = context.Canvas;
  const int x = CalcXPos(index), y = CalcYPos(index), z = CalcZPos(index);
  canvas->Pen()->SetStyle(psClear);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(GetValueColor(index));
  canvas->Cube(x - 5, x + 5, y - 5, y + 5, z - 5, z + 5);
}

void PrintTo(const TGridPoint& p, std::ostream* os) {
  *os << '(' << p.X << ", " << p.Y << ", " << p.Z << ')';
}

std::vector<TGridPoint> GridPoints(const TCustom3DSeries* s) {
  std::vector<TGridPoint> out;
  for (int i = 0; i < s->Count(); ++i) out.push_back({s->XValue(i), s->YValue(i), s->ZValue(i)});
  return out;
}

void FillGrid(TCustom3DSeries* s, int nx, int nz) {
  for (int z = 1; z <= nz; ++z)
    for (int x = 1; x <= nx; ++x) s->AddXYZ(x, x * 10 + z, z);
}

std::vector<TColor> DCBrushColors;

TColor RecordDCBrushColor(TCanvas*, TColor color) {
  const TColor previous = DCBrushColors.empty() ? clWhite : DCBrushColors.back();
  DCBrushColors.push_back(color);
  return previous;
}
