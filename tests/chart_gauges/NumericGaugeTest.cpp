// The numeric gauge: its three markers and the value read-out, the embedded digital faces,
// palettes and gallery variant, marker copies and the markers' binary chart-file property,
// and a picture of LCD and LED gauges.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

#include "ComponentText.h"
#include "GaugeTestEnv.h"
#include "KivFontEditor.h"
#include "KivStore.h"
#include "Streams.h"
#include "SysErrors.h"

namespace {

// A chart file holding one numeric gauge, read back into a new chart.
TNumericGauge* RoundTrip(TGaugeChart& from, TChart& into) {
  TStringStream stream;
  SaveChartToStream(from.Chart, stream, true, false);
  stream.SetPosition(0);
  TCustomAxisPanel* target = &into;
  LoadChartFromStream(target, stream);
  return into.SeriesCount() == 1 ? dynamic_cast<TNumericGauge*>(into.Series(0)) : nullptr;
}

}  // namespace

TEST(NumericGauge, StartsWithValueUnitsAndTextMarkers) {
  TGaugeChart g;
  auto* s = g.Add<TNumericGauge>("Numeric");
  s->SetValue(12.5);
  ASSERT_EQ(s->Markers()->Count(), 3);
  struct Want {
    QString Text;
    int Size;
    TAnnotationPosition Position;
    TColor Font, Back;
    bool Transparent;
  } want[] = {
      {"12.5", 36, ppCenter, 0x282828, 0xC8DBDB, true},
      {"MHz", 18, ppLeftBottom, 0x282828, 0xC8DBDB, true},
      {"FREQ", 11, ppLeftTop, 0xC8DBDB, 0x282828, false},
  };
  for (int i = 0; i < 3; ++i) {
    TNumericMarker* m = s->Markers()->Get(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(m->Text(), want[i].Text);
    EXPECT_EQ(m->Shape()->Font()->Size(), want[i].Size);
    EXPECT_EQ(m->Position(), want[i].Position);
    EXPECT_EQ(m->Shape()->Font()->Color(), want[i].Font);
    EXPECT_EQ(m->Shape()->Color(), want[i].Back);
    EXPECT_EQ(m->Shape()->Transparent(), want[i].Transparent);
    EXPECT_EQ(m->Shape()->Font()->Name(), KivDigitalFontFace(dfBar));
    EXPECT_FALSE(m->Shape()->Pen()->Visible());
    EXPECT_EQ(m->Gauge(), s);
    EXPECT_EQ(m->ParentChart(), g.Chart);
  }
  // Markers draw with their gauge, not as the chart's tools.
  EXPECT_EQ(g.Chart->Tools()->Count(), 0);
  EXPECT_EQ(s->GetEditorClass(), "TNumericGaugeEditor");
  EXPECT_FALSE(s->ShowInLegend());
}

TEST(NumericGauge, ValueMarkerFollowsValueAndFormat) {
  TGaugeChart g;
  auto* s = g.Add<TNumericGauge>("Numeric");
  s->SetValueFormat("0.00");
  s->SetValue(3);
  EXPECT_EQ(s->GetValueMarker()->Text(), "3.00");
  s->SetValueFormat("000");
  EXPECT_EQ(s->GetValueMarker()->Text(), "003");
  s->FillSampleValues(1);
  EXPECT_EQ(s->GetValueMarker()->Text(), QString::asprintf("%03d", int(s->GetValue() + 0.5)));

  // Asking for the text marker of a gauge with one marker adds two with empty text.
  delete s->Markers()->Get(2);
  delete s->Markers()->Get(1);
  ASSERT_EQ(s->Markers()->Count(), 1);
  TNumericMarker* text = s->GetTextMarker();
  ASSERT_EQ(s->Markers()->Count(), 3);
  EXPECT_EQ(text, s->Markers()->Get(2));
  EXPECT_TRUE(s->Markers()->Get(1)->Text().isEmpty());
  EXPECT_TRUE(text->Text().isEmpty());
}

TEST(NumericGauge, EmbeddedFontsDeclareTheFacesTheMarkersName) {
  ASSERT_TRUE(KivLoadDigitalFonts());
  EXPECT_TRUE(QFontDatabase::families().contains(KivDigitalFontFace(dfBar)));
  EXPECT_TRUE(QFontDatabase::families().contains(KivDigitalFontFace(dfDot)));
  EXPECT_NE(KivDigitalFontFace(dfBar), KivDigitalFontFace(dfDot));
  EXPECT_EQ(QFontInfo(QFont(KivDigitalFontFace(dfDot))).family(), KivDigitalFontFace(dfDot));
  // The font dialog lists both, the dot face first.
  ASSERT_TRUE(KivAddFontNames);
  QStringList names;
  KivAddFontNames(names);
  EXPECT_EQ(names, (QStringList{KivDigitalFontFace(dfDot), KivDigitalFontFace(dfBar)}));
}

TEST(NumericGauge, DigitalFontRenamesMarkersAtDrawingUnlessCustom) {
  TGaugeChart g;
  auto* s = g.Add<TNumericGauge>("Numeric");
  TNumericMarker* units = s->GetUnitsMarker();
  units->Shape()->Font()->SetName("DejaVu Sans");
  s->SetDigitalFont(dfCustom);
  g.Render();
  EXPECT_EQ(units->Shape()->Font()->Name(), "DejaVu Sans");
  s->SetDigitalFont(dfDot);
  g.Render();
  EXPECT_EQ(units->Shape()->Font()->Name(), KivDigitalFontFace(dfDot));
  s->SetDigitalFont(dfBar);
  g.Render();
  EXPECT_EQ(units->Shape()->Font()->Name(), KivDigitalFontFace(dfBar));

  // Markers lay out inside the face: the centred value's box lies within it.
  const TRect face = s->FaceRect();
  const TRect box = s->GetValueMarker()->BoundsIn(face);
  EXPECT_GE(box.Left, face.Left);
  EXPECT_LE(box.Right, face.Right);
  EXPECT_GE(box.Top, face.Top);
  EXPECT_LE(box.Bottom, face.Bottom);
  EXPECT_NEAR((box.Left + box.Right) / 2, (face.Left + face.Right) / 2, 12);
  // ... and the chart's own bounds are back afterwards.
  EXPECT_NE(g.Chart->DrawBounds.Left, face.Left);
}

TEST(NumericGauge, PalettesRecolourFaceFrameAndMarkers) {
  TGaugeChart g;
  auto* s = g.Add<TNumericGauge>("Numeric");
  EXPECT_EQ(s->Face()->GetGradient()->StartColor(), TColor(0x82AAAA));
  EXPECT_EQ(s->Frame()->OuterBrush()->BackColor(), TColor(0x282828));

  // The gallery's LED variant: the dot face and the LED colours.
  EXPECT_EQ(s->CreateSubGallery().size(), 2);
  s->SetSubGallery(1);
  EXPECT_EQ(s->DigitalFont(), dfDot);
  EXPECT_EQ(s->Frame()->OuterBrush()->BackColor(), TColor(0x7D3705));
  EXPECT_EQ(s->GetValueMarker()->Shape()->Font()->Color(), TColor(0x1E1EFF));
  EXPECT_EQ(s->GetTextMarker()->Shape()->Font()->Color(), TColor(0x0A0A0A));
  EXPECT_EQ(s->GetTextMarker()->Shape()->Color(), TColor(0x1E1EFF));

  // An empty palette falls back to the chart's colours by index.
  s->SetGaugePalette(nullptr, -1);
  EXPECT_EQ(s->GetValueMarker()->Shape()->Font()->Color(), g.Chart->GetDefaultColor(20));
}

TEST(NumericGauge, CopiesAndChartFilesKeepTheMarkers) {
  TGaugeChart g;
  // Owned by the chart, so that the chart file holds it.
  auto* s = new TNumericGauge(g.Chart);
  s->SetName("Numeric");
  g.Chart->AddSeries(s);
  s->SetValue(42);
  s->SetDigitalFont(dfCustom);
  s->GetUnitsMarker()->SetText("V");
  s->GetTextMarker()->SetPosition(ppRightTop);
  s->Markers()->Add("extra", 9, ppRightBottom, 20, 4);

  TGaugeChart other;
  auto* copy = other.Add<TNumericGauge>("Copy");
  copy->Assign(s);
  ASSERT_EQ(copy->Markers()->Count(), 4);
  EXPECT_EQ(copy->DigitalFont(), dfCustom);
  EXPECT_EQ(copy->GetUnitsMarker()->Text(), "V");
  EXPECT_EQ(copy->Markers()->Get(3)->Gauge(), copy);
  EXPECT_EQ(copy->Markers()->Get(3)->ParentChart(), other.Chart);
  EXPECT_NE(copy->Markers()->Get(3), s->Markers()->Get(3));

  TChart loaded(nullptr);
  TNumericGauge* back = RoundTrip(g, loaded);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Markers()->Count(), 4);
  EXPECT_EQ(back->GetValue(), 42);
  EXPECT_EQ(back->GetValueMarker()->Text(), "42");
  EXPECT_EQ(back->GetUnitsMarker()->Text(), "V");
  EXPECT_EQ(back->GetTextMarker()->Position(), ppRightTop);
  EXPECT_EQ(back->Markers()->Get(3)->Text(), "extra");
  EXPECT_EQ(back->Markers()->Get(3)->Shape()->Font()->Size(), 9);
  EXPECT_EQ(back->Markers()->Get(3)->ParentChart(), &loaded);
  EXPECT_EQ(back->DigitalFont(), dfCustom);
  EXPECT_EQ(loaded.Tools()->Count(), 0);

  // No markers: nothing written, and none after loading.
  s->Markers()->Clear();
  EXPECT_EQ(ComponentText(s).indexOf("InternalMarkers"), -1);
  TChart empty(nullptr);
  TNumericGauge* none = RoundTrip(g, empty);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Markers()->Count(), 0);
}

TEST(NumericGauge, MarkersOfAnotherClassAreAnInvalidCast) {
  TGaugeChart g;
  auto* s = g.Add<TNumericGauge>("Numeric");
  TMemoryStream stream;
  const uint8_t one[4] = {1, 0, 0, 0};
  stream.WriteBuffer(one, 4);
  TAnnotationTool stranger;
  WriteComponent(stream, &stranger);
  stream.SetPosition(0);
  EXPECT_THROW(s->ReadMarkers(stream), EInvalidCast);
  EXPECT_EQ(s->Markers()->Count(), 0);
}

TEST(NumericGauge, PictureOfLcdAndLedGauges) {
  TGaugeChart g(360, 300);
  auto* lcd = g.Add<TNumericGauge>("Lcd");
  lcd->SetValueFormat("0.0");
  lcd->SetValue(88.5);
  auto* led = g.Add<TNumericGauge>("Led");
  led->SetSubGallery(1);
  led->SetValue(1234);
  const QImage image = g.Render();
  TGaugeChart::Keep(image, "numeric");

  // The LED read-out's red digits light up somewhere inside its face, the LCD one shows its
  // dark digits on the pale face.
  auto count = [&image](const TRect& r, auto&& test) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += test(QColor(image.pixel(x, y))) ? 1 : 0;
    return n;
  };
  EXPECT_GT(count(led->FaceRect(), [](const QColor& c) { return c.red() > 200 && c.green() < 80; }), 50);
  EXPECT_GT(count(lcd->FaceRect(), [](const QColor& c) { return c.red() < 60 && c.green() < 60; }), 50);
}
