// Published properties of the formatting objects, their registration, and
// the filter lists that pictures stream.
#include "KivFilters.h"
#include "KivFormat.h"
#include "KivCoreUnits.h"

const TEnumInfo PenEndStyleInfo("TPenEndStyle", {"esRound", "esSquare", "esFlat"});
const TEnumInfo GradientDirectionInfo("TGradientDirection",
                                      {"gdTopBottom", "gdBottomTop", "gdLeftRight", "gdRightLeft",
                                       "gdFromCenter", "gdFromTopLeft", "gdFromBottomLeft", "gdRadial",
                                       "gdDiagonalUp", "gdDiagonalDown"});

KIV_PROPERTIES(TChartPen) {
  return {
      PropRedeclare("Color").NoDefault().Stored(&Self::IsColorStored),
      PropEnum("EndStyle", &Self::EndStyle, &Self::SetEndStyle, PenEndStyleInfo, esRound)
          .NoDefault()
          .Stored(&Self::IsEndStored),
      PropBool("SmallDots", &Self::SmallDots, &Self::SetSmallDots, false),
      PropInt("SmallSpace", &Self::SmallSpace, &Self::SetSmallSpace, 0),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true).NoDefault().Stored(&Self::IsVisibleStored),
  };
}

KIV_IMPLEMENT(TChartHiddenPen)

KIV_PROPERTIES(TDottedGrayPen) {
  return {PropRedeclare("Color").Default(int64_t{clGray}), PropRedeclare("Style").Default(int64_t{psDot})};
}

KIV_PROPERTIES(TDarkGrayPen) {
  return {PropRedeclare("Color").Default(int64_t{clGray})};
}

KIV_PROPERTIES(TWhitePen) {
  return {PropRedeclare("Color").Default(int64_t{clWhite}), PropRedeclare("Visible").AlwaysStored()};
}

KIV_PROPERTIES(TChartBrush) {
  return {
      PropRedeclare("Color").Default(int64_t{clDefault}),
      PropColor("BackColor", &Self::BackColor, &Self::SetBackColor, clNone),
      PropObject("Image", &Self::GetImage, &Self::SetImage).Stored(&Self::IsImageStored),
  };
}

namespace {
template <class Self>
std::vector<TPropInfo> GradientProps() {
  return {
      PropInt("Angle", &Self::Angle, &Self::SetAngle, 0),
      PropInt("Balance", &Self::Balance, &Self::SetBalance, 50),
      PropEnum("Direction", &Self::Direction, &Self::SetDirection, GradientDirectionInfo, gdTopBottom),
      PropColor("EndColor", &Self::EndColor, &Self::SetEndColor, clYellow),
      PropColor("MidColor", &Self::GetMidColor, &Self::SetMidColor, clNone),
      PropInt("RadialX", &Self::RadialX, &Self::SetRadialX, 0),
      PropInt("RadialY", &Self::RadialY, &Self::SetRadialY, 0),
      PropColor("StartColor", &Self::StartColor, &Self::SetStartColor, clWhite),
  };
}
}  // namespace

KIV_IMPLEMENT(TCustomKivGradient)

KIV_PROPERTIES(TKivGradient) {
  auto p = GradientProps<Self>();
  p.push_back(PropObject("SubGradient", &Self::GetSub, &Self::SetSub));
  p.push_back(PropBool("Visible", &Self::Visible, &Self::SetVisible, false));
  return p;
}

KIV_PROPERTIES(TSubGradient) {
  auto p = GradientProps<Self>();
  p.push_back(PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 50));
  p.push_back(PropBool("Visible", &Self::Visible, &Self::SetVisible, false));
  return p;
}

KIV_PROPERTIES(TKivFontGradient) {
  return {PropBool("Outline", &Self::Outline, &Self::SetOutline, false)};
}

KIV_PROPERTIES(TKivShadow) {
  return {
      PropBool("Clip", &Self::Clip, &Self::SetClip, false),
      PropColor("Color", &Self::Color, &Self::SetColor, clSilver).NoDefault().Stored(&Self::IsColorStored),
      PropInt("HorizSize", &Self::HorizSize, &Self::SetHorizSize, 0).NoDefault().Stored(&Self::IsHorizStored),
      PropBool("Smooth", &Self::Smooth, &Self::SetSmooth, true),
      PropInt("SmoothBlur", &Self::SmoothBlur, &Self::SetSmoothBlur, 0),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropInt("VertSize", &Self::VertSize, &Self::SetVertSize, 0).NoDefault().Stored(&Self::IsVertStored),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true).NoDefault().Stored(&Self::IsVisibleStored),
  };
}

KIV_PROPERTIES(TFilterRegion) {
  return {
      PropInt("Height", &Self::Height, &Self::Height, 0),
      PropInt("Left", &Self::Left, &Self::Left, 0),
      PropInt("Top", &Self::Top, &Self::Top, 0),
      PropInt("Width", &Self::Width, &Self::Width, 0),
  };
}

KIV_PROPERTIES(TKivFilter) {
  return {
      PropBool("Enabled", &Self::Enabled, &Self::Enabled, true),
      PropObject("Region", &Self::GetRegion, &Self::SetRegion),
  };
}

KIV_IMPLEMENT(TConvolveFilter)

KIV_PROPERTIES(TBlurFilter) {
  return {
      PropInt("Amount", &Self::Amount, &Self::Amount, 1),
      PropInt("Steps", &Self::Steps, &Self::Steps, 1),
  };
}

KIV_IMPLEMENT(TFilterItems)

// The list streams through the "FilterItems" property (DefineProperties), not as itself.
KIV_PROPERTIES(TKivPicture) {
  return {PropObject("Filters", &Self::GetFilters, &Self::SetFilters).NotStored()};
}

KIV_PROPERTIES(TKivFont) {
  return {
      PropRedeclare("Color").Stored(&Self::IsColorStored),
      // By height, not size: two heights can share the default point size.
      PropRedeclare("Height").Stored([](TPersistent* o) {
        const auto* f = static_cast<Self*>(o);
        return f->Height() != -MulDiv(GetDefaultFontSize(), TFont::PixelsPerInch, 72);
      }),
      PropRedeclare("Name").Stored(&Self::IsNameStored),
      PropRedeclare("Style").Stored(&Self::IsStyleStored),
      PropObject("Gradient", &Self::GetGradient, &Self::SetGradient),
      PropInt("InterCharSize", &Self::InterCharSize, &Self::SetInterCharSize, 0),
      PropObject("OutLine", &Self::GetOutLine, &Self::SetOutLine),
      PropObject("Picture", &Self::GetPicture, &Self::SetPicture),
      PropObject("Shadow", &Self::GetShadow, &Self::SetShadow),
  };
}

KIV_PROPERTIES(TView3DOptions) {
  return {
      PropInt("Elevation", &Self::Elevation, &Self::SetElevationInteger, 345),
      PropInt("FontZoom", &Self::FontZoom, &Self::SetFontZoom, 100),
      PropInt("HorizOffset", &Self::HorizOffset, &Self::SetHorizOffset, 0),
      PropInt("OrthoAngle", &Self::OrthoAngle, &Self::SetOrthoAngle, 45),
      PropBool("Orthogonal", &Self::Orthogonal, &Self::SetOrthogonal, true),
      PropInt("Perspective", &Self::Perspective, &Self::SetPerspective, 100),
      PropInt("Rotation", &Self::Rotation, &Self::SetRotationInteger, 345),
      PropInt("Tilt", &Self::Tilt, &Self::SetTilt, 0),
      PropInt("VertOffset", &Self::VertOffset, &Self::SetVertOffset, 0),
      PropInt("Zoom", &Self::Zoom, &Self::SetZoomInteger, 100),
      PropBool("ZoomText", &Self::ZoomText, &Self::SetZoomText, true),
  };
}

KIV_PROPERTIES(TFloatXYZ) {
  return {
      PropFloat("X", &Self::X, &Self::SetX).NoDefault(),
      PropFloat("Y", &Self::Y, &Self::SetY).NoDefault(),
      PropFloat("Z", &Self::Z, &Self::SetZ).NoDefault(),
  };
}

// ---------------------------------------------------------------- assignment

void TFilterRegion::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TFilterRegion*>(source);
  if (!src) return TPersistent::Assign(source);
  Left = src->Left;
  Top = src->Top;
  Width = src->Width;
  Height = src->Height;
}

void TFloatXYZ::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TFloatXYZ*>(source);
  if (!src) return TPersistent::Assign(source);
  FX = src->FX;
  FY = src->FY;
  FZ = src->FZ;
}

// ---------------------------------------------------------------- filter lists

void TKivPicture::DefineProperties(TFiler& filer) {
  TPicture::DefineProperties(filer);
  filer.DefineProperty(
      "FilterItems", [this](TReader& r) { DoReadFilters(r); }, [this](TWriter& w) { DoWriteFilters(w); },
      FiltersStored());
}

void TKivPicture::DoReadFilters(TReader& reader) {
  ReadFilters(reader, GetFilters());
}

void TKivPicture::DoWriteFilters(TWriter& writer) {
  WriteFilters(writer, FFilters.get());
}

void TKivPicture::WriteFilters(TWriter& writer, const TFilterItems* list) {
  // The items are written as a collection, with property names relative to
  // each item: a writer of our own, its bytes then go into the stream.
  TMemoryStream ms;
  {
    TWriter w(ms);
    w.WriteValue(vaCollection);
    for (int i = 0; list && i < list->Count(); ++i) {
      TKivFilter* f = list->Items(i);
      w.WriteListBegin();
      w.WriteStr("ItemClass");
      w.WriteString(f->ClassName());
      w.WriteProperties(f);
      w.WriteListEnd();
    }
    w.WriteListEnd();
  }
  writer.Write(ms.Memory(), ms.Size());
}

void TKivPicture::ReadFilters(TReader& reader, TFilterItems* list) {
  list->Clear();
  if (reader.ReadValue() != vaCollection) reader.ReadError("Invalid property value");
  while (!reader.EndOfList()) {
    const TValueType t = reader.NextValue();
    if (t == vaInt8 || t == vaInt16 || t == vaInt32) reader.ReadInteger();  // order value
    reader.ReadListBegin();
    if (!SameText(reader.ReadStr(), "ItemClass")) reader.ReadError("Invalid property value");
    const std::string cls = reader.ReadString();
    const TClassInfo* info = FindClass(cls);  // EClassNotFound for an unknown filter
    std::unique_ptr<TKivFilter> f = KivCreateFilter(QString::fromStdString(cls));
    if (!f && info->NewPersistent) f.reset(dynamic_cast<TKivFilter*>(info->NewPersistent()));
    if (!f) reader.ReadError("Class " + cls + " is not a filter");
    TKivFilter* item = list->Add(std::move(f));
    reader.ReadProperties(item);
    reader.ReadListEnd();
  }
  reader.ReadListEnd();
}

namespace {
const TClassInfo* const kCanvasPropsClasses[] = {
    TChartPen::StaticClass(),        TChartHiddenPen::StaticClass(), TDottedGrayPen::StaticClass(),
    TDarkGrayPen::StaticClass(),     TWhitePen::StaticClass(),       TChartBrush::StaticClass(),
    TKivGradient::StaticClass(),     TSubGradient::StaticClass(),    TKivFontGradient::StaticClass(),
    TKivShadow::StaticClass(),       TFilterRegion::StaticClass(),   TConvolveFilter::StaticClass(),
    TBlurFilter::StaticClass(),      TKivPicture::StaticClass(),     TKivFont::StaticClass(),
    TView3DOptions::StaticClass(),   TFloatXYZ::StaticClass()};
}  // namespace

void RegisterKiCanvasPropsUnit() {
  for (const TClassInfo* c : kCanvasPropsClasses) RegisterClass(c);
  // Pictures read their filters by class name.
  KivRegisterFilter("TConvolveFilter", [] { return std::unique_ptr<TKivFilter>(new TConvolveFilter); });
  KivRegisterFilter("TBlurFilter", [] { return std::unique_ptr<TKivFilter>(new TBlurFilter); });
}

void UnRegisterKiCanvasPropsUnit() {
  KivUnRegisterFilter("TBlurFilter");
  KivUnRegisterFilter("TConvolveFilter");
  for (const TClassInfo* c : kCanvasPropsClasses) UnRegisterClass(c);
}
