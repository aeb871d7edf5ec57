// The map series: polygon geometry, the one-to-one tie of polygons and map points, drawing
// (single-vertex points, missing colours, depth order), hit tests, sample values and chart files.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <memory>

#include "OhlcTestEnv.h"
#include "KivFunci.h"
#include "KivMapSeries.h"
#include "KivRecCanvas.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "Streams.h"

namespace {

struct TXY {
  double x, y;
};

struct TMapChart {
  TChartOnForm Form{400, 300};
  TMapSeries* Map = Form.Add<TMapSeries>("Map");
  TMapChart() { Form.Chart->SetView3D(false); }
  TKivPolygon* Add(std::initializer_list<TXY> vertices, double z, const char* text) {
    TKivPolygon* p = Map->Shapes()->Add();
    for (const TXY& v : vertices) p->AddXY(v.x, v.y);
    p->SetZ(z);
    p->SetText(text);
    return p;
  }
  // Draws once for real (axes, rectangle), then records the map alone.
  TKivRecordingCanvas* Record() {
    Form.Render();
    if (!FCanvas) {
      FCanvas = new TKivRecordingCanvas;
      Form.Chart->SetInternalCanvas(FCanvas);
    }
    FCanvas->Log.clear();
    Map->DrawAllValues(Map->CurrentContext());
    return FCanvas;
  }
  TKivRecordingCanvas* FCanvas = nullptr;
};

QStringList Matching(const QStringList& log, const QString& prefix) {
  QStringList out;
  for (const QString& l : log)
    if (l.startsWith(prefix)) out << l;
  return out;
}

}  // namespace

TEST(MapGeometry, AreaAndCentroid) {
  const std::vector<TPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<TPoint> reversed(square.rbegin(), square.rend());
  for (const auto& pts : {square, reversed}) {
    EXPECT_DOUBLE_EQ(PolygonArea(pts), 100);
    const TMapFloatPoint c = PolygonCentroid(pts);
    EXPECT_FLOAT_EQ(c.X, 5);
    EXPECT_FLOAT_EQ(c.Y, 5);
  }
  struct TCase {
    std::vector<TPoint> Points;
    float X, Y;
  };
  const TCase cases[] = {
      {{}, 7, 8},                          // untouched
      {{{3, 4}}, 3, 4},                    // the point
      {{{0, 0}, {4, 6}}, 2, 3},            // the midpoint
      {{{0, 0}, {6, 0}, {0, 6}}, 2, 2},    // a triangle's centre of mass
      {{{0, 0}, {1, 1}, {2, 2}}, 0, 0},    // no area: sums divided by 6
  };
  for (const TCase& c : cases) {
    const TMapFloatPoint r = PolygonCentroid(c.Points, {7, 8});
    EXPECT_FLOAT_EQ(r.X, c.X) << c.Points.size();
    EXPECT_FLOAT_EQ(r.Y, c.Y) << c.Points.size();
  }
  EXPECT_DOUBLE_EQ(PolygonArea(std::vector<TPoint>{{0, 0}, {6, 0}, {0, 6}}), 18);
}

// The polygons' Z values are what the map holds: a function fed from it reads them.
TEST(MapSeries, ZIsTheListFunctionsRead) {
  TMapChart f;
  f.Add({{0, 0}, {1, 0}, {0, 1}}, 10, "A");
  f.Add({{2, 0}, {3, 0}, {2, 1}}, 30, "B");
  f.Add({{4, 0}, {5, 0}, {4, 1}}, 20, "C");
  EXPECT_EQ(f.Map->MandatoryValueList(), f.Map->ZValues());
  EXPECT_TRUE(f.Map->YMandatory()) << "the map stays a vertical series";
  auto* high = f.Form.Add<TLineSeries>("High");
  high->SetFunction(new THighKivFunction(f.Form.Form.get()));
  high->SetDataSource(f.Map);
  high->CheckDataSource();
  // A line output shows the one result as a level line.
  ASSERT_EQ(high->Count(), 2);
  EXPECT_EQ(high->YValue(0), 30);
  EXPECT_EQ(high->YValue(1), 30);
}

TEST(MapSeries, PolygonsAndPointsStayPaired) {
  TMapChart f;
  for (int i = 0; i < 5; ++i) f.Add({{double(i), 0}, {i + 1.0, 0}, {double(i), 1}}, i * 10, QString("S%1").arg(i).toLatin1());
  f.Map->GetPolygon(4)->SetColor(clRed);
  ASSERT_EQ(f.Map->Count(), 5);
  EXPECT_EQ(f.Map->ZValue(2), 20);
  EXPECT_EQ(f.Map->GetXLabel(2), "S2");
  EXPECT_EQ(f.Map->GetValueColor(4), clRed);
  EXPECT_EQ(f.Map->Shapes()->GetByName("s3"), f.Map->GetPolygon(3));
  EXPECT_EQ(f.Map->Shapes()->GetByName("nothing"), nullptr);

  // Deleting point 3 frees polygon 3; the later one moves down with its Z, text and colour.
  f.Map->Delete(3);
  ASSERT_EQ(f.Map->Shapes()->Count(), 4);
  ASSERT_EQ(f.Map->Count(), 4);
  TKivPolygon* moved = f.Map->GetPolygon(3);
  EXPECT_EQ(moved->Text(), "S4");
  EXPECT_EQ(moved->Z(), 40);
  EXPECT_EQ(moved->Color(), clRed);
  EXPECT_EQ(moved->Points()->XValue(0), 4);

  f.Map->Delete(0, 2);
  EXPECT_EQ(f.Map->Shapes()->Count(), 2);
  EXPECT_EQ(f.Map->GetPolygon(0)->Text(), "S2");

  // The axes span every polygon's vertices.
  EXPECT_EQ(f.Map->MinXValue(), 2);
  EXPECT_EQ(f.Map->MaxXValue(), 5);
  EXPECT_EQ(f.Map->MaxYValue(), 1);

  // Transparency and transparency style reach every polygon.
  f.Map->SetTransparency(30);
  f.Map->SetTransparent(true);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(f.Map->GetPolygon(i)->Transparency(), 30);
    EXPECT_TRUE(f.Map->GetPolygon(i)->Transparent());
    EXPECT_FALSE(f.Map->GetPolygon(i)->ParentBrush());
  }
  EXPECT_EQ(f.Map->Shapes()->Add()->Transparency(), 30) << "a new polygon takes the map's transparency";

  f.Map->Clear();
  EXPECT_EQ(f.Map->Shapes()->Count(), 0);
  EXPECT_EQ(f.Map->MaxXValue(), 0);
}

TEST(MapSeries, DrawsPointsPolygonsAndOutlines) {
  TMapChart f;
  f.Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, "Box");
  TKivPolygon* dot = f.Add({{5, 5}}, 2, "Dot");
  TKivRecordingCanvas* c = f.Record();
  dot->GetPoints();
  const TPoint p = dot->ScreenPoints()[0];
  ASSERT_EQ(Matching(c->Log, "Polygon(").size(), 1);
  EXPECT_EQ(Matching(c->Log, "SetPixel(").size(), 1) << c->Log.join('\n').toStdString();
  EXPECT_TRUE(c->Log.contains(QString("SetPixel(%1,%2,").arg(p.x).arg(p.y) +
                              QString("%1)").arg(uint32_t(f.Map->GetValueColor(1)), 6, 16, QChar('0'))));

  f.Map->SetPointSize(4);  // S = 5, H = 2
  c = f.Record();
  EXPECT_TRUE(c->Log.contains(QString("Rectangle(%1,%2,%3,%4)").arg(p.x - 1).arg(p.y - 1).arg(p.x + 3).arg(p.y + 3)))
      << c->Log.join('\n').toStdString();
  EXPECT_NE(c->Pen()->Style(), psClear);

  f.Map->SetPointSize(2);
  c = f.Record();
  EXPECT_EQ(c->Pen()->Style(), psClear) << "a two-pixel point has no outline";

  // A missing colour leaves the outline only.
  f.Map->Delete(1);
  f.Map->SetValueColor(0, clNone);
  c = f.Record();
  EXPECT_EQ(c->Brush()->Style(), bsClear);
  f.Map->GetPolygon(0)->SetColor(clGreen);
  c = f.Record();
  EXPECT_EQ(c->Brush()->Style(), bsSolid);
  EXPECT_EQ(c->Brush()->Color(), clGreen);

  // Open shapes are lines.
  f.Map->GetPolygon(0)->SetClosed(false);
  c = f.Record();
  EXPECT_EQ(Matching(c->Log, "Polygon(").size(), 0);
  EXPECT_EQ(Matching(c->Log, "Polyline(").size(), 1);
}

// A visible gradient fills the shape; what is drawn over it keeps the outline only, for a
// one-vertex point as for a polygon.
TEST(MapSeries, GradientLeavesTheShapeItsOutlineOnly) {
  const std::vector<std::vector<TXY>> shapes{{{5, 5}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  for (const auto& vertices : shapes) {
    SCOPED_TRACE(vertices.size());
    TMapChart f;
    f.Map->SetPointSize(4);
    TKivPolygon* p = f.Map->Shapes()->Add();
    for (const TXY& v : vertices) p->AddXY(v.x, v.y);
    p->Gradient()->SetVisible(true);
    TKivRecordingCanvas* c = f.Record();
    ASSERT_EQ(Matching(c->Log, "ClipPolygon(").size(), 1) << c->Log.join('\n').toStdString();
    if (vertices.size() == 1) {
      EXPECT_EQ(Matching(c->Log, "Rectangle(").size(), 1);
    }
    EXPECT_EQ(c->Brush()->Style(), bsClear);
    EXPECT_NE(c->Pen()->Style(), psClear);
  }
}

// The axes span the extremes of every polygon, an empty one (whose extremes are 0) included.
TEST(MapSeries, ExtremesOverEveryPolygon) {
  const struct {
    std::vector<std::vector<TXY>> Polygons;
    double MinX, MaxX, MinY, MaxY;
  } cases[] = {
      {{{}, {{5, 6}, {10, 6}, {10, 12}}}, 0, 10, 0, 12},
      {{{{-10, -8}, {-5, -8}, {-5, -3}}, {}}, -10, 0, -8, 0},
      {{{{2, 3}, {4, 3}, {4, 7}}, {{6, 1}, {9, 9}}}, 2, 9, 1, 9},
  };
  for (const auto& k : cases) {
    TMapChart f;
    for (const auto& vertices : k.Polygons) {
      TKivPolygon* p = f.Map->Shapes()->Add();
      for (const TXY& v : vertices) p->AddXY(v.x, v.y);
    }
    EXPECT_EQ((std::vector<double>{f.Map->MinXValue(), f.Map->MaxXValue(), f.Map->MinYValue(), f.Map->MaxYValue()}),
              (std::vector<double>{k.MinX, k.MaxX, k.MinY, k.MaxY}));
  }
}

TEST(MapSeries, DepthOrderAndClicks) {
  TMapChart f;
  f.Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, "Low");
  f.Add({{5, 5}, {15, 5}, {15, 15}, {5, 15}}, 9, "High");
  f.Add({{20, 0}, {30, 0}, {30, 10}}, 5, "Mid");
  // 2D: index order.
  TKivRecordingCanvas* c = f.Record();
  QStringList polys = Matching(c->Log, "Polygon(");
  ASSERT_EQ(polys.size(), 3);
  const QString first2D = polys[0];
  f.Map->GetPolygon(0)->GetPoints();
  EXPECT_EQ(first2D, "Polygon(" + TKivRecordingCanvas::Points(f.Map->GetPolygon(0)->ScreenPoints().data(), 3) + ")");

  // Overlap: the later polygon is hit; outside all of them nothing.
  const TPoint a = f.Map->GetPolygon(0)->ScreenPoints()[0];  // (0,0)
  f.Map->GetPolygon(1)->GetPoints();
  const TPoint b = f.Map->GetPolygon(1)->ScreenPoints()[2];  // (15,15)
  const TPoint overlap{(a.x + b.x) / 2, (a.y + b.y) / 2};    // (7.5, 7.5): inside both
  EXPECT_EQ(f.Map->Clicked(overlap.x, overlap.y), 1);
  EXPECT_EQ(f.Map->Clicked(a.x + 2, a.y - 2), 0);
  EXPECT_EQ(f.Map->Clicked(0, 0), -1);

  // 3D: the highest Z first, the lowest last.
  f.Form.Chart->SetView3D(true);
  c = f.Record();
  polys = Matching(c->Log, "Polygon(");
  ASSERT_GE(polys.size(), 3);
  auto zOf = [&](const QString& line) {
    for (int i = 0; i < 3; ++i) {
      TKivPolygon* p = f.Map->GetPolygon(i);
      TPointArray pts = p->GetPoints(), projected;
      c->Calc3DPoints(pts.data(), int(pts.size()) - 1, projected, f.Map->CalcZPos(i));
      if (line == "Polygon(" + TKivRecordingCanvas::Points(projected.data(), int(projected.size()) - 1) + ")")
        return p->Z();
    }
    return -1.0;
  };
  EXPECT_EQ(zOf(polys[polys.size() - 3]), 9);
  EXPECT_EQ(zOf(polys[polys.size() - 2]), 5);
  EXPECT_EQ(zOf(polys[polys.size() - 1]), 1);
}

TEST(MapSeries, SampleValuesAreTheLetterMap) {
  TMapChart f;
  f.Map->FillSampleValues();
  ASSERT_EQ(f.Map->Count(), 12);
  QString letters;
  for (int i = 0; i < 12; ++i) letters += f.Map->GetPolygon(i)->Text();
  EXPECT_EQ(letters, "ABCDEFGHIJKL");
  TPolygonSeries* b = f.Map->GetPolygon(1)->Points();
  ASSERT_EQ(b->Count(), 9);
  EXPECT_EQ(b->XValue(0), 5);
  EXPECT_EQ(b->YValue(0), 4);
  EXPECT_EQ(b->XValue(8), 4);
  for (int i = 0; i < 12; ++i) {
    EXPECT_GE(f.Map->ZValue(i), 0);
    EXPECT_LT(f.Map->ZValue(i), 1);
  }
  EXPECT_EQ(f.Map->MinXValue(), 1);
  EXPECT_EQ(f.Map->MaxXValue(), 21);
}

TEST(MapSeries, PolygonsRoundTripThroughChartFiles) {
  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "text form" : "binary form");
    TMapChart f;
    f.Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 3.5, "Square")->SetColor(clWhite);
    TKivPolygon* open = f.Add({{1.25, 2}, {3, 4.5}}, -2, "Line");
    open->SetClosed(false);
    open->SetParentPen(false);
    open->Pen()->SetColor(clRed);
    f.Add({{7, 7}}, 0, "");  // automatic colour
    f.Map->SetPointSize(3);

    TMemoryStream stream;
    SaveChartToStream(f.Form.Chart, stream, true, text);
    stream.Seek(0, soBeginning);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TCustomAxisPanel> owned(loaded);
    auto* back = dynamic_cast<TMapSeries*>(loaded->Series(0));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Shapes()->Count(), 3);
    ASSERT_EQ(back->Count(), 3) << "one map point per polygon, no more";
    EXPECT_EQ(back->PointSize(), 3);
    for (int i = 0; i < 3; ++i) {
      TKivPolygon* want = f.Map->GetPolygon(i);
      TKivPolygon* got = back->GetPolygon(i);
      EXPECT_EQ(got->Text(), want->Text()) << i;
      EXPECT_EQ(got->Z(), want->Z()) << i;
      EXPECT_EQ(back->GetValueColor(i), f.Map->GetValueColor(i)) << i;
      // The polygon's own colour, white or automatic, and not what the palette would give.
      EXPECT_EQ(got->OwnColor(), want->OwnColor()) << i;
      EXPECT_EQ(got->Closed(), want->Closed()) << i;
      ASSERT_EQ(got->Points()->Count(), want->Points()->Count()) << i;
      for (int v = 0; v < got->Points()->Count(); ++v) {
        EXPECT_EQ(got->Points()->XValue(v), want->Points()->XValue(v));
        EXPECT_EQ(got->Points()->YValue(v), want->Points()->YValue(v));
      }
    }
    EXPECT_FALSE(back->GetPolygon(1)->ParentPen());
    EXPECT_EQ(back->GetPolygon(1)->Pen()->Color(), clRed);

    // Vertices read from a file count as entered data: they are written again by any save.
    EXPECT_TRUE(back->HasManualData);
  }
}

TEST(MapSeries, ChartFileWithoutDataKeepsShapesButNoVertices) {
  TMapChart f;
  f.Map->FillSampleValues();  // sample values are not the user's data
  TMemoryStream stream;
  SaveChartToStream(f.Form.Chart, stream, false, false);
  stream.Seek(0, soBeginning);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, stream);
  std::unique_ptr<TCustomAxisPanel> owned(loaded);
  auto* back = dynamic_cast<TMapSeries*>(loaded->Series(0));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Shapes()->Count(), 12);
  EXPECT_EQ(back->GetPolygon(0)->Text(), "A");
  EXPECT_EQ(back->GetPolygon(0)->Points()->Count(), 0);
}

// A map opened from a file holds entered vertices: a later save without data keeps them, or the
// map would reopen without a single shape.
TEST(MapSeries, EnteredVerticesSurviveASaveWithoutData) {
  auto reload = [](TCustomAxisPanel* chart, bool includeData) {
    TMemoryStream stream;
    SaveChartToStream(chart, stream, includeData, false);
    stream.Seek(0, soBeginning);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    return std::unique_ptr<TCustomAxisPanel>(loaded);
  };
  TMapChart f;
  f.Add({{0, 0}, {10, 0}, {10, 10}}, 1, "T");
  f.Add({{2.5, 3}}, 2, "P");
  ASSERT_FALSE(f.Map->HasManualData);
  const std::unique_ptr<TCustomAxisPanel> opened = reload(f.Form.Chart, true);
  ASSERT_TRUE(dynamic_cast<TMapSeries*>(opened->Series(0))->HasManualData);
  const std::unique_ptr<TCustomAxisPanel> again = reload(opened.get(), false);
  auto* back = dynamic_cast<TMapSeries*>(again->Series(0));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Shapes()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    TPolygonSeries* want = f.Map->GetPolygon(i)->Points();
    TPolygonSeries* got = back->GetPolygon(i)->Points();
    ASSERT_EQ(got->Count(), want->Count()) << i;
    for (int v = 0; v < got->Count(); ++v) {
      EXPECT_EQ(got->XValue(v), want->XValue(v)) << i << " " << v;
      EXPECT_EQ(got->YValue(v), want->YValue(v)) << i << " " << v;
    }
  }
  // Saved without data, the flag stays on and the next save keeps them too.
  EXPECT_TRUE(back->HasManualData);
}

TEST(MapSeries, AssignCopiesThePolygons) {
  TMapChart f;
  f.Map->FillSampleValues();
  f.Map->SetPointSize(5);
  auto* copy = f.Form.Add<TMapSeries>("Copy");
  copy->Assign(f.Map);
  ASSERT_EQ(copy->Shapes()->Count(), 12);
  EXPECT_EQ(copy->Count(), 12);
  EXPECT_EQ(copy->PointSize(), 5);
  EXPECT_EQ(copy->GetPolygon(2)->Points()->Count(), f.Map->GetPolygon(2)->Points()->Count());
  EXPECT_EQ(copy->GetXLabel(2), "C");
}

TEST(MapSeries, Picture) {
  TMapChart f;
  f.Map->FillSampleValues();
  f.Map->Marks()->SetVisible(true);
  const QImage image = f.Form.Render();
  TChartOnForm::Keep(image, "map");
  // Some of the palette's fill reaches the picture.
  int coloured = 0;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) {
      const QColor c = image.pixelColor(x, y);
      if (c.saturation() > 40) ++coloured;
    }
  EXPECT_GT(coloured, 200);
  f.Form.Chart->SetView3D(true);
  TChartOnForm::Keep(f.Form.Render(), "map3d");
}

TEST(MapSeries, ZValueDrivesThePaletteColour) {
  TMapChart f;
  f.Add({{0, 0}, {1, 0}, {0, 1}}, 10, "Low");
  f.Add({{2, 0}, {3, 0}, {2, 1}}, 20, "High");
  f.Add({{4, 0}, {5, 0}, {4, 1}}, 15, "Mid");
  f.Form.Render();
  EXPECT_EQ(f.Map->GetValueColor(0), f.Map->EndColor());
  EXPECT_EQ(f.Map->GetValueColor(1), f.Map->StartColor());
  EXPECT_NE(f.Map->GetValueColor(2), f.Map->StartColor());
  EXPECT_NE(f.Map->GetValueColor(2), f.Map->EndColor());
  // A colour of its own wins over the palette.
  f.Map->GetPolygon(2)->SetColor(clRed);
  EXPECT_EQ(f.Map->GetValueColor(2), clRed);
  f.Map->GetPolygon(2)->SetColor(clDefault);
  EXPECT_NE(f.Map->GetValueColor(2), clRed);
}

// However the value is written (the polygon, the Z list, the list's array), the colour and the
// colour range follow it.
TEST(MapSeries, ColourFollowsTheValueHoweverItIsWritten) {
  enum TWay { wPolygon, wList, wArray };
  for (TWay way : {wPolygon, wList, wArray}) {
    SCOPED_TRACE(int(way));
    TMapChart f;
    f.Add({{0, 0}, {1, 0}, {0, 1}}, 10, "A");
    f.Add({{2, 0}, {3, 0}, {2, 1}}, 20, "B");
    f.Add({{4, 0}, {5, 0}, {4, 1}}, 15, "C");
    f.Form.Render();
    ASSERT_EQ(f.Map->GetValueColor(1), f.Map->StartColor());
    // A becomes the highest, B the lowest.
    auto write = [&](int i, double v) {
      switch (way) {
        case wPolygon: f.Map->GetPolygon(i)->SetZ(v); break;
        case wList: f.Map->ZValues()->SetValue(i, v); break;
        case wArray:
          f.Map->ZValues()->EditValues()[size_t(i)] = v;
          break;
      }
    };
    write(0, 30);
    write(1, 5);
    // The value is the map point's Z: its Y stays as the polygon's creation left it.
    EXPECT_EQ(f.Map->ZValues()->GetValue(0), 30);
    EXPECT_EQ(f.Map->YValues()->GetValue(0), 0);
    EXPECT_EQ(f.Map->YValues()->GetValue(1), 0);
    f.Form.Render();
    EXPECT_EQ(f.Map->GetValueColor(0), f.Map->StartColor());
    EXPECT_EQ(f.Map->GetValueColor(1), f.Map->EndColor());
    EXPECT_NE(f.Map->GetValueColor(2), f.Map->StartColor());
    EXPECT_NE(f.Map->GetValueColor(2), f.Map->EndColor());
  }
}
