// What an axis draws: value, series and custom labels, their placement for each rotation,
// the title, the axis line, ticks, minor ticks, grids, and the axis' hit rectangle. Drawing
// reads the canvas, the map and the rectangles from the draw context.
#include <algorithm>
#include <bit>
#include <cmath>

#include "KiEngineAxis.h"
#include "KiEngineSeries.h"
#include "FloatText.h"
#include "KivDateTimeText.h"
#include "ScopeGuard.h"

namespace {
const QChar kLineSeparator(KivLineSeparator);

bool IsBetween(int p, int a, int b) {
  return p > std::min(a, b) && p < std::max(a, b);
}
}  // namespace

// ---------------------------------------------------------------- texts

TAxisLabelStyle TChartAxis::CalcLabelStyle() {
  return FLabelStyle != talAuto ? FLabelStyle : InternalCalcLabelStyle();
}

TAxisLabelStyle TChartAxis::InternalCalcLabelStyle() {
  return FChart ? FChart->AxisSeriesLabelStyle(this) : talValue;
}

TAxisLabelStyle TChartDepthAxis::InternalCalcLabelStyle() {
  return ParentChart() ? ParentChart()->AxisSeriesLabelStyle(this) : talText;
}

void TChartDepthAxis::SetInverted(bool v) {
  InternalSetInverted(v);
  if (auto* c = ParentChart())
    for (int i = 4; i <= 5 && i < c->AxisCount(); ++i)
      if (TChartAxis* other = c->AxisAt(i); other != this) other->InternalSetInverted(v);
}

QString TChartAxis::FormatValue(double value) {
  if (IsDateTimeAxis && value < 0) return QString();
  const QString picture = !IsDateTimeAxis          ? FAxisValuesFormat
                          : FDateTimeFormat.isEmpty() ? DateTimeDefaultFormat(WorkRange())
                                                      : FDateTimeFormat;
  TLabelTextMemo& m = FLabelTexts;
  const unsigned settings = FormatSettingsGeneration();
  // Texts of another picture or other settings are stale; a bounded number is kept (a pan or zoom
  // brings new values at every paint).
  if (m.DateTime != IsDateTimeAxis || m.Settings != settings || m.Picture != picture || m.Texts.size() >= 512) {
    m.Texts.clear();
    m.DateTime = IsDateTimeAxis;
    m.Settings = settings;
    m.Picture = picture;
  }
  const quint64 bits = std::bit_cast<quint64>(value);
  if (auto it = m.Texts.constFind(bits); it != m.Texts.cend()) return *it;
  return *m.Texts.insert(bits, IsDateTimeAxis ? KivDateTimeText(picture, value)
                                              : QString::fromStdString(FormatFloat(picture.toStdString(), value)));
}

QString TChartAxis::LabelValue(double value) {
  return LabelText(FormatValue(value));
}

QString TChartAxis::LabelText(QString text) {
  if (FChart && !FNoLabelEvent) FChart->AxisGetLabel(this, nullptr, -1, text);
  if (FLabelsMultiLine) text.replace(QChar(' '), kLineSeparator);
  return text;
}

// ---------------------------------------------------------------- draw context

TAxisDrawContext TChartAxis::ChartDrawContext() {
  TAxisDrawContext c;
  c.Map = FMap;
  if (!FChart) return c;
  TCustomKivPanel* p = FChart->AxisPanel();
  if (p) {
    c.Canvas = p->Canvas();
    c.Depth3D = p->Depth3D;
    c.View3D = p->View3D();
    const TView3DOptions* o = p->View3DOptions();
    c.OrthogonalOr360 = o && (o->Orthogonal() || o->Rotation() == 360);
  }
  c.ChartRect = FChart->AxisChartRect();
  c.AxisBehind = FChart->AxisBehind();
  c.WallOffset = FChart->AxisWallSize(this);
  auto wall = [this](TAxisSide side) {
    TChartAxis* a = FChart->AxisOfSide(side);
    return a ? FChart->AxisWallSize(a) : 0;
  };
  c.LeftWall = wall(asLeft);
  c.RightWall = wall(asRight);
  c.BottomWall = wall(asBottom);
  return c;
}

void TChartAxis::Draw(bool placeLine) {
  Draw(ChartDrawContext(), placeLine);
}

void TChartAxis::Draw(const TAxisDrawContext& context, bool placeLine) {
  if (!context.Canvas) return;
  FContext = context;
  auto done = sysutils::ScopeGuard([this] { FContext.Canvas = nullptr; });
  FMap = context.Map;
  WorkMinimum = FMap.Minimum;
  WorkMaximum = FMap.Maximum;
  TCanvas3D* c = context.Canvas;
  c->BeginEntity("axis");
  auto endEntity = sysutils::ScopeGuard([c] { c->EndEntity(); });

  IsDateTimeAxis = IsDateTime();
  if (placeLine) AxisLinePos = ApplyPosition(GetRectangleEdge(context.ChartRect), context.ChartRect);

  if (FTitle->Visible() && !FTitle->Caption().isEmpty()) {
    if (IsDepth)
      DrawTitle(TitlePos, DepthAxisPos());
    else if (FHorizontal)
      DrawTitle(FMap.CenterPixel, TitlePos);
    else
      DrawTitle(TitlePos, FMap.CenterPixel);
  }

  TickPositions.clear();
  FAlternateToggle = FHorizontal;
  if (FItems->Auto) {
    FItems->ClearRecorded();
    FRecordShape.reset();
    FRecordShapeHeight = {};
    const TAxisLabelStyle s = CalcLabelStyle();
    if (s != talNone) {
      c->AssignFont(LabelsFont());
      const double i = CalcIncrement();
      const TDateTimeStep t = AxisDateTimeStep(IsDateTimeAxis, FExactDateTime, FIncrement, i);
      if ((i > 0 || (t >= dtHalfMonth && t <= dtOneYear)) && WorkMaximum >= WorkMinimum) {
        switch (s) {
          case talValue:
            if (FChart && FChart->AxisHasNextLabel())
              DrawUserLabels(i, t);
            else
              DrawValueLabels(i, t);
            break;
          case talMark:
            DrawSeriesLabels(s);
            break;
          case talText:
            if (IsDepth)
              DrawDepthTitles();
            else
              DrawSeriesLabels(s);
            break;
          default:
            break;
        }
      }
    }
  } else
    DrawCustomItems();
  DrawTicksAndGrids();
}

// ---------------------------------------------------------------- label loops

TAxisLabelLoop TChartAxis::LabelLoop(double increment, TDateTimeStep step) {
  TAxisLabelLoop l;
  l.Minimum = WorkMinimum;
  l.Maximum = WorkMaximum;
  l.Increment = increment;
  l.Step = step;
  l.DateTime = IsDateTimeAxis;
  l.ExactDateTime = FExactDateTime;
  l.RoundFirstLabel = FRoundFirstLabel;
  l.LogarithmicBase = FLogarithmicBase;
  l.Text = [this](double v) { return LabelValue(v); };
  return l;
}

void TChartAxis::DrawValueLabels(double increment, TDateTimeStep step) {
  if (FLogarithmic && FIncrement == 0)
    DrawLogLabels();
  else
    DrawLinearLabels(increment, step);
}

void TChartAxis::DrawLinearLabels(double increment, TDateTimeStep step) {
  TLabelLayoutKey key;
  if (!LabelLayoutKey(key)) {
    for (double v : LinearLabelValues(LabelLoop(increment, step))) DrawValueLabel(v);
    return;
  }
  std::vector<TKeptLabel> labels;
  TLabelLayout* kept = FindLayout(key);
  if (kept && kept->HasLabels && kept->LabelsIncrement == increment && kept->LabelsStep == step) {
    labels = std::move(kept->Labels);
    kept->HasLabels = false;
  } else
    for (double v : LinearLabelValues(LabelLoop(increment, step))) labels.push_back({v, FormatValue(v)});
  // Drawing a label may measure the labels (alternate rows) and so renew the layouts: the list
  // goes back once every label is drawn.
  for (const TKeptLabel& l : labels) DrawValueLabel(l.Value, &l.Text);
  TLabelLayout& l = UseLayout(std::move(key));
  l.Labels = std::move(labels);
  l.LabelsIncrement = increment;
  l.LabelsStep = step;
  l.HasLabels = true;
}

void TChartAxis::DrawLogLabels() {
  double minimum = WorkMinimum;
  const std::vector<double> values = LogLabelValues(LabelLoop(0, dtNone), &minimum);
  if (WorkMinimum == WorkMaximum) return;
  // A working minimum of 0 or below has no logarithm: the axis works from the raised one.
  WorkMinimum = minimum;
  const bool minorGrid = FMinorGrid->Visible();
  const double s = values.empty() ? (WorkMinimum > 0 ? RoundLogPower(WorkMinimum) : minimum) : values.front();
  if (minorGrid) {
    // The minor grid starts one power below the first label.
    const double w = s >= minimum ? std::pow(FLogarithmicBase, std::log(s) / std::log(FLogarithmicBase) - 1) : s;
    if (w < minimum) TickPositions.push_back(CalcPosValue(w));
  }
  for (double v : values) DrawValueLabel(v);
  if (minorGrid && s > WorkMaximum) TickPositions.push_back(CalcPosValue(s));
}

void TChartAxis::DrawUserLabels(double increment, TDateTimeStep step) {
  double v = WorkMinimum;
  for (int k = 0; k <= 2000; ++k) {
    bool stop = true;
    FChart->AxisGetNextLabel(this, k, v, stop);
    if (stop) {
      if (k == 0) DrawValueLabels(increment, step);
      return;
    }
    if (!(v >= WorkMinimum - 1e-7 && v <= WorkMaximum + 1e-7)) return;
    DrawValueLabel(v);
  }
}

void TChartAxis::DrawValueLabel(double value, const QString* formatted) {
  const int p = CalcPosValue(value);
  if (!FLabelsOnAxis && !IsBetween(p, FMap.StartPixel, FMap.EndPixel)) return;
  if (!FTickOnLabelsOnly) TickPositions.push_back(p);
  if (Labels()) DrawThisLabel(p, LabelText(formatted ? *formatted : FormatValue(value)), value, nullptr);
}

void TChartAxis::DrawSeriesLabels(TAxisLabelStyle style) {
  if (!FChart) return;
  TCanvas3D* c = Canvas();
  bool hasPrevious = false;
  int q = 0, hq = 0;
  auto emptied = sysutils::ScopeGuard([this] { LabelSeries.clear(); });
  for (const TAxisSeriesLabel& l : FChart->AxisSeriesLabels(this, style)) {
    if (l.Text.isEmpty() || l.Value < WorkMinimum || l.Value > WorkMaximum) continue;
    const int p = CalcPosValue(l.Value);
    if (!FTickOnLabelsOnly) TickPositions.push_back(p);
    if (!Labels()) continue;
    c->AssignFont(LabelsFont());
    int lines = 1;
    const int width = AxisMultiLineTextWidth(c, l.Text, lines);
    const bool along = FHorizontal ? (FLabelsAngle != 90 && FLabelsAngle != 270)
                                   : (FLabelsAngle == 90 || FLabelsAngle == 270);
    const int size = along ? width : c->GetFontHeight() * lines;
    int half = size / 2;
    if (FLabelsSeparation != 0 && hasPrevious) {
      const int d = (size + int(std::trunc(size * FLabelsSeparation * 0.02))) / 2;
      const bool clear = p < q ? q - hq >= p + d : p - d >= q + hq;
      if (!clear) continue;
      half = d;
    }
    DrawThisLabel(p, l.Text, l.Value, nullptr);
    hasPrevious = true;
    q = p;
    hq = half;
  }
}

void TChartAxis::DrawDepthTitles() {
  if (!FChart) return;
  if (!FChart->AxisHasActiveSeries()) return;
  const QStringList titles = FChart->AxisSeriesTitles();
  // A range typed in by the user may hold more slots than an int or a drawing can: the same
  // bound of labels as the value loops.
  const double first = std::trunc(WorkMinimum), last = std::trunc(WorkMaximum);
  if (!std::isfinite(first) || !std::isfinite(last) || last - first >= 10000) return;
  for (double a = first; a <= last; ++a) {
    const double value = WorkMaximum - a - 0.5;
    const int p = CalcPosValue(value);
    if (!FTickOnLabelsOnly) TickPositions.push_back(p);
    if (!Labels()) continue;
    QString text = a >= 0 && a < titles.size() ? titles[int(a)] : QString();
    FChart->AxisGetLabel(this, nullptr, int(a), text);
    DrawThisLabel(p, text, value, nullptr);
  }
}

void TChartAxis::DrawCustomItems() {
  for (int i = 0; i < FItems->Count(); ++i) {
    TAxisItem* item = FItems->Item(i);
    const double v = item->Value();
    if (v < FMinimum || v > FMaximum) continue;
    const int p = CalcPosValue(v);
    if (!FTickOnLabelsOnly) TickPositions.push_back(p);
    if (item->Visible()) DrawThisLabel(p, item->Text().isEmpty() ? LabelValue(v) : item->Text(), v, item);
  }
}

// ---------------------------------------------------------------- one label

TAxisItem* TChartAxis::RecordShape() {
  if (!FRecordShape) FRecordShape = std::make_unique<TAxisItem>(FItems->Format()->Parent());
  FRecordShape->ShapeBounds = TRect{};
  return FRecordShape.get();
}

void TChartAxis::DrawThisLabel(int p, const QString& text, double value, TAxisItem* item) {
  TCanvas3D* c = Canvas();
  if (FTickOnLabelsOnly) TickPositions.push_back(p);
  TKivCustomShape* shape = item;
  const bool recorded = !item && FItems->Auto;
  if (item)
    c->AssignFont(item->Font());
  else if (recorded) {
    shape = RecordShape();
    FItems->Record(value, text);
  } else
    c->AssignFont(LabelsFont());
  // The recorded label keeps the frame its drawing gave the shape.
  auto keepBounds = sysutils::ScopeGuard([&] {
    if (recorded) FItems->SetLastBounds(shape->ShapeBounds);
  });
  c->Brush()->SetStyle(bsClear);
  c->SetBackMode(cbmTransparent);

  if (IsDepth) {
    if (FContext.OrthogonalOr360) p += c->GetFontHeight() / 2;
    const int x = FOtherSide ? LabelsPos : LabelsPos - c->TextWidth(QStringLiteral("W")) / 2 - 2;
    DrawAxisLabel(x, DepthAxisPos(), p, text, shape, FLabelsAngle);
    return;
  }
  int pos = LabelsPos;
  if (FLabelsAlternate) {
    if (!FAlternateToggle) {
      if (FHorizontal)
        pos += FOtherSide ? -c->GetFontHeight() : c->GetFontHeight();
      else
        pos += FOtherSide ? MaxLabelsWidth() : -MaxLabelsWidth();
    }
    FAlternateToggle = !FAlternateToggle;
  }
  if (FHorizontal)
    DrawAxisLabel(p, pos, 0, text, shape, FLabelsAngle);
  else
    DrawAxisLabel(pos, p, 0, text, shape, FLabelsAngle);
}

namespace {
// Separators, plus one unless the text after the last one is empty (so none for no text).
int LineCount(const QString& text) {
  const int seps = int(text.count(kLineSeparator));
  return seps + (text.isEmpty() || text.endsWith(kLineSeparator) ? 0 : 1);
}
}  // namespace

void TChartAxis::DrawAxisLabel(int x, int y, int z, const QString& label, TKivCustomShape* shape, int angle) {
  TCanvas3D* c = Canvas();
  if (!c) return;
  QString text = label;
  const int h = c->GetFontHeight() / 2;
  const bool other = FOtherSide;
  int a = TA_LEFT;
  if (angle == 360) angle = 0;
  if (FHorizontal) {
    switch (angle) {
      case 0:
        a = other ? TA_CENTER + TA_BOTTOM : TA_CENTER;
        break;
      case 45:
        a = TA_LEFT;
        if (!other) {
          const int d = int(std::nearbyint(c->TextWidth(text) * std::sin(M_PI / 4)));
          x -= d;
          y += d;
        } else {
          const int w = c->TextWidth("Wj");
          x -= w;
          y -= w;
        }
        break;
      case 90:
        a = other ? TA_LEFT : TA_RIGHT;
        x -= h;
        break;
      case 180:
        a = other ? TA_CENTER : TA_CENTER + TA_BOTTOM;
        break;
      case 270:
        a = other ? TA_RIGHT : TA_LEFT;
        x += h;
        break;
      default:
        a = TA_LEFT;
    }
  } else {
    switch (angle) {
      case 0:
        if (FLabelsAlign == alDefault)
          a = other ? TA_LEFT : TA_RIGHT;
        else if (!other) {
          a = TA_LEFT;
          x -= SizeLabels();
        } else {
          a = TA_RIGHT;
          x += SizeLabels();
        }
        if (!IsDepth) y -= h;
        break;
      case 90:
        a = other ? TA_CENTER : TA_CENTER + TA_BOTTOM;
        if (IsDepth) y += h;
        break;
      case 180:
        a = other ? TA_RIGHT : TA_LEFT;
        y += IsDepth ? 2 * h : h;
        break;
      case 270:
        a = other ? TA_CENTER + TA_BOTTOM : TA_CENTER;
        if (IsDepth) y += h;
        break;
      default:
        a = TA_LEFT;
    }
  }
  if (!IsDepth) z = DepthPos;

  int n = LineCount(text);
  int lh = c->GetFontHeight();
  if (angle == 180 || angle == 270) lh = -lh;
  const int total = lh * n;
  if (FHorizontal) {
    if (angle == 0)
      y -= other ? total : lh;
    else if (angle == 90 || angle == 270)
      x -= int(std::nearbyint(lh * 0.5 * (n + 1)));
    else if (angle == 180)
      y -= other ? lh : total;
  } else {
    if (angle == 0 || angle == 180)
      y -= int(std::nearbyint(lh * 0.5 * (n + 1)));
    else if (angle == 90)
      x -= other ? lh : total;
    else if (angle == 270)
      x -= other ? total : lh;
  }

  // The frame of a title or item shape (the shared label format has none): kept as the
  // shape's bounds for hit tests, drawn unless the shape is transparent.
  if (shape && shape != FItems->Format()) {
    const int w = c->TextWidth(QStringLiteral("W")), hw = w / 2;
    int lines = 1;
    const int tw = AxisMultiLineTextWidth(c, text, lines);
    TKivFont* textFont = c->CurrentFont;
    // The shape's font height; an automatic label's shape is the same fresh item all the paint:
    // measured once.
    auto& kept = FRecordShapeHeight;
    const bool keep = shape == FRecordShape.get() && textFont;
    int fontHeight;
    if (keep && kept.Height >= 0 && kept.Canvas == c && kept.FontZoom == c->FontZoom) {
      fontHeight = kept.Height;
    } else {
      c->AssignFont(shape->Font());
      fontHeight = c->GetFontHeight();
      if (keep) kept = {c, c->FontZoom, fontHeight};
    }
    const int th = fontHeight * LineCount(text);
    if (textFont) c->AssignFont(textFont);
    int left = x, top = y + lh;
    int fa = a;
    if (fa & TA_BOTTOM) {
      top -= th;
      fa -= TA_BOTTOM;
    }
    if (angle == 90) {
      if (fa == TA_LEFT) {
        left = x + hw - th / 2;
        top = y - 2 * th;
      } else if (fa == TA_RIGHT) {
        left = x + tw - w;
        top = y + th + w;
      } else {
        left = other ? x + th + hw : x + th / 2;
        top = y + th + hw - tw / 2;
      }
    } else if (angle == 180) {
      if (fa != TA_CENTER) {
        left = fa == TA_LEFT ? x - tw : x + tw + hw / 2;
        top = y - 2 * th;
      } else
        top = (a & TA_BOTTOM) ? y - th : y - 2 * th;
    } else if (angle == 270) {
      if (fa == TA_CENTER) {
        left = x - (other ? th : tw) / 2;
        top = y - w;
      } else if (fa == TA_LEFT) {
        left = x + w - tw;
        top = y + th + w;
      } else
        top = y - tw / 2 - w;
    }
    TRect frame{left, top, left + tw, top + th};
    if (fa == TA_RIGHT) {
      frame.Right = frame.Left;
      frame.Left -= tw;
    } else if (fa == TA_CENTER) {
      frame.Left -= tw / 2;
      frame.Right -= tw / 2;
    }
    frame.Left -= hw;
    frame.Right += hw;
    if (z != 0) frame = c->CalcRect3D(frame, z);
    shape->ShapeBounds = frame;
    if (!shape->Transparent()) {
      shape->DrawRectRotated(frame, angle, z);
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetStyle(bsClear);
    }
  }

  c->SetTextAlign(a);
  auto resetAlign = sysutils::ScopeGuard([c] { c->SetTextAlign(TA_LEFT); });
  if (OnDrawLabel) {
    bool draw = true;
    OnDrawLabel(this, x, y, z, text, draw);
    if (!draw) return;
    n = LineCount(text);
  }
  auto drawLine = [&](const QString& line) {
    if (angle == 0) {
      y += lh;
      if (FLabelsExponent)
        DrawExponentLabel(x, y, z, line);
      else
        c->TextOut3D(x, y, z, line);
      return;
    }
    if (angle == 90 || angle == 270)
      x += lh;
    else if (angle == 180)
      y += lh;
    c->RotateLabel3D(x, y, z, line, angle);
  };
  // Most labels are one line: drawn without splitting.
  if (!text.contains(kLineSeparator)) {
    if (n > 0) drawLine(text);
    return;
  }
  const QStringList lines = text.split(kLineSeparator);
  for (int i = 0; i < n && i < lines.size(); ++i) drawLine(lines[i]);
}

void TChartAxis::DrawExponentLabel(int x, int y, int z, const QString& text) {
  TCanvas3D* c = Canvas();
  const int e = int(text.indexOf(QChar('E'), 0, Qt::CaseInsensitive));
  if (e < 0) {
    c->TextOut3D(x, y, z, text);
    return;
  }
  const QString mantissa = text.left(e), exponent = text.mid(e + 1);
  TFont* font = c->Font();
  const int size = font->Size();
  const int raisedY = y - (c->GetFontHeight() - 1) / 2 + 2;
  const int mantissaWidth = c->TextWidth(mantissa);
  auto small = [&](bool on) { font->SetSize(on ? size - size / 4 : size); };
  if (c->GetTextAlign() == TA_LEFT) {
    c->TextOut3D(x, y, z, mantissa);
    small(true);
    c->TextOut3D(x + mantissaWidth + 1, raisedY, z, exponent);
    small(false);
    return;
  }
  small(true);
  const int ew = c->TextWidth(exponent);
  const int ex = (c->GetTextAlign() & TA_CENTER) == TA_CENTER ? x + (ew + 1) / 2 : x;
  c->TextOut3D(ex, raisedY, z, exponent);
  small(false);
  c->TextOut3D(x - (ew + 1), y, z, mantissa);
}

void TChartAxis::DrawTitle(int x, int y) {
  TCanvas3D* c = Canvas();
  if (!c) return;
  c->BeginEntity("title");
  auto end = sysutils::ScopeGuard([c] { c->EndEntity(); });
  c->AssignFont(FTitle->Font());
  c->SetBackMode(cbmTransparent);
  if (IsDepth) {
    c->SetTextAlign(DepthAxisAlign());
    c->RotateLabel3D(x, y, FContext.Depth3D / 2, FTitle->Caption(), FTitle->Angle());
    c->SetTextAlign(TA_LEFT);
    return;
  }
  auto keep = sysutils::ScopedAssign(FLabelsExponent, false);
  DrawAxisLabel(x, y, 0, FTitle->Caption(), FTitle.get(), FTitle->Angle());
}

// ---------------------------------------------------------------- line, ticks and grids

void TChartAxis::DrawTicksAndGrids() {
  TCanvas3D* c = Canvas();
  c->Brush()->SetStyle(bsClear);
  c->SetBackMode(cbmTransparent);
  WallOffset = FContext.WallOffset;
  if (FAxis->Visible()) {
    c->AssignVisiblePen(FAxis.get());
    if (FAxis->LineMode() != lmLine) {
      c->Pen()->SetStyle(psClear);
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(FAxis->Color());
    }
    DrawLineSegment(FMap.StartPixel, FMap.EndPixel);
  }
  if (FTicks->Visible()) {
    c->AssignVisiblePen(FTicks.get());
    DrawTicks(TickPositions, 1, FTickLength);
  }
  DrawGrids(int(TickPositions.size()));
  if (FTicksInner->Visible()) {
    c->AssignVisiblePen(FTicksInner.get());
    DrawTicks(TickPositions, -1, -FTickInnerLength);
  }
  const bool minorTicks = FMinorTicks->Visible(), minorGrid = FMinorGrid->Visible();
  if ((minorTicks || minorGrid) && !TickPositions.empty()) {
    const std::vector<int> minor = MinorTickPositions(TickPositions, FMinorTickCount, FMap, FLogarithmicBase);
    c->Brush()->SetStyle(bsClear);
    c->SetBackMode(cbmTransparent);
    if (minorTicks) {
      c->AssignVisiblePen(FMinorTicks.get());
      DrawTicks(minor, 1, FMinorTickLength);
    }
    if (minorGrid) {
      c->AssignVisiblePen(FMinorGrid.get());
      DrawGridLines(minor);
    }
  }
  c->SetBackMode(cbmOpaque);
}

void TChartAxis::DrawTick(int p, int o, int length) {
  if (length == 0) return;  // inner ticks are 0 long by default
  TCanvas3D* c = Canvas();
  const int d = DepthPos, a = AxisLinePos;
  if (IsDepth) {
    const int y = DepthAxisPos();
    if (FOtherSide)
      c->HorizLine3D(a + o, a + o + length, y, p);
    else
      c->HorizLine3D(a - o, a - o - length, y, p);
    return;
  }
  if (FOtherSide) {
    if (FHorizontal)
      c->VertLine3D(p, a - o, a - o - length, d);
    else
      c->HorizLine3D(a + o + WallOffset, a + o + WallOffset + length, p, d);
    return;
  }
  const int o2 = o + WallOffset;
  if (FHorizontal) {
    if (FContext.View3D)
      c->VertLine3D(p, a + o2, a + o2 + length, d);
    else
      c->DoVertLine(p, a + o2, a + o2 + length);
  } else if (FContext.View3D)
    c->HorizLine3D(a - o2, a - o2 - length, p, d);
  else
    c->DoHorizLine(a - o2, a - o2 - length, p);
}

void TChartAxis::DrawGrids(int count) {
  if (DrawGridsHook) DrawGridsHook(this);
  if (!FGrid->Visible()) return;
  TCanvas3D* c = Canvas();
  c->SetBackMode(cbmTransparent);
  c->Brush()->SetStyle(bsClear);
  if (FGrid->Color() == clDefault)
    c->AssignVisiblePenColor(FGrid.get(), clGray);
  else
    c->AssignVisiblePen(FGrid.get());
  const int e = std::max(1, FGrid->DrawEvery());
  count = std::min(count, int(TickPositions.size()));
  std::vector<int> lines;
  if (FGrid->Centered()) {
    for (int i = 1; i < count; ++i)
      if (i % e == 0) lines.push_back(int(std::nearbyint((TickPositions[i] + TickPositions[i - 1]) / 2.0)));
  } else
    for (int i = 0; i < count; ++i)
      if (i % e == 0) lines.push_back(TickPositions[i]);
  DrawGridLines(lines);
}

void TChartAxis::DrawTicks(const std::vector<int>& positions, int o, int length) {
  if (length == 0) return;
  // What DrawTick draws as a flat line, all at once.
  if (!IsDepth && !FOtherSide && !FContext.View3D) {
    const int a = AxisLinePos + o + WallOffset;
    TCanvas3D* c = Canvas();
    if (FHorizontal)
      c->DoVertLines(positions, a, a + length);
    else
      c->DoHorizLines(AxisLinePos - o - WallOffset, AxisLinePos - o - WallOffset - length, positions);
    return;
  }
  for (int p : positions) DrawTick(p, o, length);
}

void TChartAxis::DrawGridLines(const std::vector<int>& positions) {
  if (IsDepth || FContext.View3D) {
    for (int p : positions) DrawGridLine(p);
    return;
  }
  // What DrawGridLine draws as flat lines, all at once.
  std::vector<int> shown;
  for (int p : positions)
    if (p > FMap.StartPixel && p < FMap.EndPixel) shown.push_back(p);
  const TRect& r = FContext.ChartRect;
  if (FHorizontal)
    Canvas()->DoVertLines(shown, r.Top + 1, r.Bottom);
  else
    Canvas()->DoHorizLines(r.Left + 1, r.Right, shown);
}

void TChartAxis::DrawGridLine(int p) {
  if (!(p > FMap.StartPixel && p < FMap.EndPixel)) return;
  TCanvas3D* c = Canvas();
  const TRect& r = FContext.ChartRect;
  const int depth = FContext.Depth3D;
  if (IsDepth) {
    c->VertLine3D(r.Left, r.Top, r.Bottom, p);
    c->HorizLine3D(r.Left, r.Right, r.Bottom, p);
    return;
  }
  if (FContext.View3D) {
    const int back = FContext.AxisBehind ? depth : 0;
    if (!FContext.AxisBehind || !BackGridHidden) {
      if (FHorizontal)
        c->VertLine3D(p, r.Top, r.Bottom, back);
      else
        c->HorizLine3D(r.Left, r.Right, p, back);
    }
    if (!FContext.AxisBehind || !SideGridHidden) {
      const int zg = int(std::nearbyint(depth * FGrid->ZPosition() * 0.01));
      if (zg != back) {
        if (FHorizontal)
          c->ZLine3D(p, AxisLinePos, back, zg);
        else
          c->ZLine3D(AxisLinePos, p, back, zg);
      }
    }
    return;
  }
  if (FHorizontal)
    c->DoVertLine(p, r.Top + 1, r.Bottom);
  else
    c->DoHorizLine(r.Left + 1, r.Right, p);
}

void TChartAxis::DrawLineSegment(int start, int end) {
  TCanvas3D* c = Canvas();
  const TRect& r = FContext.ChartRect;
  const int w = FAxis->Width();
  const TAxisLineMode mode = FAxis->LineMode();
  if (IsDepth) {
    const int y = FOtherSide ? r.Bottom + FContext.BottomWall - DepthPos : r.Top - DepthPos;
    c->ZLine3D(AxisLinePos, y, start, end);
    return;
  }
  if (FHorizontal) {
    int x0 = start, x1 = end, y = AxisLinePos;
    if (!FOtherSide) {
      x0 -= FContext.LeftWall;
      x1 += FContext.RightWall;
      y += WallOffset;
    }
    if (mode == lmLine)
      c->HorizLine3D(x0, x1, y, DepthPos);
    else if (mode == lmCylinder)
      c->Cylinder(false, x0, y - w, x1, y + w, DepthPos - w, DepthPos + w, true);
    else
      c->Cube(x0, x1, y - w, y + w, DepthPos - w, DepthPos + w);
    return;
  }
  const int x = FOtherSide ? AxisLinePos + WallOffset : AxisLinePos - WallOffset;
  const int y1 = end + FContext.BottomWall;
  if (mode == lmLine)
    c->VertLine3D(x, start, y1, DepthPos);
  else if (mode == lmCylinder)
    c->Cylinder(true, x - w, start, x + w, y1, DepthPos - w, DepthPos + w, true);
  else
    c->Cube(x - w, x + w, start, y1, DepthPos - w, DepthPos + w);
}

// ---------------------------------------------------------------- hit test

TRect TChartAxis::AxisRect() {
  const int a0 = std::min(FMap.StartPixel, FMap.EndPixel), a1 = std::max(FMap.StartPixel, FMap.EndPixel);
  int c0 = AxisLinePos, c1 = AxisLinePos;
  if (Labels()) {
    if (LabelsPos < AxisLinePos) {
      c0 = LabelsPos;
      c1 = AxisLinePos + KivAxisClickGap;
    } else {
      c0 = AxisLinePos - KivAxisClickGap;
      c1 = LabelsPos;
    }
  }
  return FHorizontal ? TRect{a0, c0, a1, c1} : TRect{c0, a0, c1, a1};
}

bool TChartAxis::Clicked(int x, int y) {
  if (!VisibleNow) return false;
  TRect r = AxisRect();
  TCustomKivPanel* p = Panel();
  if (p && p->View3D() && p->Canvas()) r = p->Canvas()->CalcRect3D(r, FOtherSide ? p->Depth3D : 0);
  return PointInRect(r, x, y);
}

// ---------------------------------------------------------------- drawing at given places

void TChartAxis::CustomDraw(int posLabels, int posTitle, int posAxis, bool gridVisible) {
  InternalCalcPositions();
  CustomDrawStartEnd(posLabels, posTitle, posAxis, gridVisible, FMap.StartPixel, FMap.EndPixel);
}

void TChartAxis::CustomDrawStartEnd(int posLabels, int posTitle, int posAxis, bool gridVisible, int startPos,
                                    int endPos) {
  LabelsPos = posLabels;
  TitlePos = posTitle;
  AxisLinePos = posAxis;
  FMap.StartPixel = startPos;
  FMap.EndPixel = endPos;
  RecalcSizeCenter();
  // Showing or hiding the grid for this drawing must not repaint the chart.
  const bool oldVisible = FGrid->Visible();
  TNotifyCallback notify = std::move(FGrid->OnChange);
  FGrid->OnChange = nullptr;
  auto restore = sysutils::ScopeGuard([&] {
    FGrid->SetVisible(oldVisible);
    FGrid->OnChange = std::move(notify);
  });
  FGrid->SetVisible(gridVisible);
  Draw(false);
}

void TChartAxis::CustomDrawMinMax(int posLabels, int posTitle, int posAxis, bool gridVisible, double minimum,
                                  double maximum, double increment) {
  CustomDrawMinMaxStartEnd(posLabels, posTitle, posAxis, gridVisible, minimum, maximum, increment,
                           FMap.StartPixel, FMap.EndPixel);
}

void TChartAxis::CustomDrawMinMaxStartEnd(int posLabels, int posTitle, int posAxis, bool gridVisible,
                                          double minimum, double maximum, double increment, int startPos,
                                          int endPos) {
  auto keepMin = sysutils::ScopedAssign(FMinimum, minimum);
  auto keepMax = sysutils::ScopedAssign(FMaximum, maximum);
  auto keepInc = sysutils::ScopedAssign(FIncrement, increment);
  auto keepAuto = sysutils::ScopedAssign(FAutomatic, false);
  auto keepWorkMin = sysutils::ScopedAssign(WorkMinimum, minimum);
  auto keepWorkMax = sysutils::ScopedAssign(WorkMaximum, maximum);
  // The range goes back; the pixel span stays where this drawing put it.
  const double oldMin = FMap.Minimum, oldMax = FMap.Maximum;
  auto restoreRange = sysutils::ScopeGuard([&] {
    FMap.Minimum = oldMin;
    FMap.Maximum = oldMax;
    FMap.Recalc();
  });
  CustomDrawStartEnd(posLabels, posTitle, posAxis, gridVisible, startPos, endPos);
}
