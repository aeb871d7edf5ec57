// Date steps, number and text helpers, the colour palette, hit tests and sorting.
#include "KivProcs.h"

#include "DateText.h"
#include "DateTime.h"
#include "KivDateTimeText.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

void KivAssertFailed(const QString& message, const char* unit, int line) {
  throw EAssertionFailed(
      QStringLiteral("%1 (%2, line %3)").arg(message, QString::fromLatin1(unit)).arg(line).toStdString());
}

// ---------------------------------------------------------------------------------------------
// Date-time steps.


namespace {
// Dates up to 1 January 1900 (serial 2) are left alone by KivRoundDate.
constexpr TDateTime kRoundDateThreshold = 2;
}  // namespace

double NextDateTimeStep(double value) {
  for (int t = dtSixMonths; t >= dtOneMicroSecond; --t)
    if (value >= DateTimeStep[t]) return DateTimeStep[t + 1];
  return DateTimeStep[dtOneYear];
}

TDateTimeStep FindDateTimeStep(double value) {
  for (int t = dtOneYear; t >= dtOneMicroSecond; --t)
    if (std::fabs(DateTimeStep[t] - value) < DateTimeStep[dtOneMicroSecond])
      return static_cast<TDateTimeStep>(t);
  return dtNone;
}

TDateTime KivRoundDate(TDateTime date, TDateTimeStep step) {
  if (date <= kRoundDateThreshold) return date;
  int year, month, day;
  DecodeDate(date, year, month, day);
  switch (step) {
    case dtHalfMonth:
      day = day < 15 ? 1 : 15;
      break;
    case dtOneMonth:
    case dtTwoMonths:
    case dtThreeMonths:
    case dtFourMonths:
    case dtSixMonths:
      day = 1;
      break;
    case dtOneYear:
      day = 1;
      month = 1;
      break;
    default:
      break;
  }
  return EncodeDate(year, month, day);
}

namespace {
void MonthsForward(int& year, int& month, int n) {
  month += n;
  if (month > 12) {
    ++year;
    month -= 12;
  }
}
void MonthsBack(int& year, int& month, int n) {
  if (n < month) {
    month -= n;
  } else {
    --year;
    month = month + 12 - n;
  }
}
}  // namespace

void KivDateTimeIncrement(bool exact, bool up, TDateTime& date, TDateTimeStep step, double amount) {
  int months = 0;
  switch (step) {
    case dtOneMonth:
      months = 1;
      break;
    case dtTwoMonths:
      months = 2;
      break;
    case dtThreeMonths:
      months = 3;
      break;
    case dtFourMonths:
      months = 4;
      break;
    case dtSixMonths:
      months = 6;
      break;
    default:
      break;
  }
  const bool calendar = exact && (step == dtHalfMonth || step == dtOneYear || months > 0);
  if (!calendar) {
    date = up ? date + amount : date - amount;
    return;
  }
  int year, month, day;
  DecodeDate(date, year, month, day);
  if (step == dtHalfMonth) {
    if (up) {
      // The next half-month boundary.
      if (day < 15) {
        day = 15;
      } else {
        day = 1;
        MonthsForward(year, month, 1);
      }
    } else if (day >= 16) {
      day = 15;
    } else if (day >= 2) {
      day = 1;
    } else {
      day = 15;
      MonthsBack(year, month, 1);
    }
  } else if (step == dtOneYear) {
    year += up ? 1 : -1;
  } else {
    day = 1;
    if (up)
      MonthsForward(year, month, months);
    else
      MonthsBack(year, month, months);
  }
  date = EncodeDate(year, month, day);
}

// ---------------------------------------------------------------------------------------------
// Numbers and texts.

QString KivStr(int value) {
  return QString::number(value);
}

int DaysInMonth(int year, int month) {
  return DaysInAMonth(year, month);
}

QString DateTimeDefaultFormat(double value) {
  return QString::fromStdString(value > 1 ? FormatSettings.ShortDateFormat : FormatSettings.ShortTimeFormat);
}

QString KivDateTimeText(const QString& picture, double value) {
  if (!(value >= MinDateTime && value <= MaxDateTime)) return QString();
  return QString::fromStdString(FormatDateTime(picture.toStdString(), value));
}

namespace {
// Replaces a by toA and b by toB in one pass, so that swapped separators do not collide.
QString SwapSeparators(const QString& text, const QString& a, const QString& toA, const QString& b,
                       const QString& toB) {
  if (a.isEmpty() || b.isEmpty()) return text;
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    if (text.mid(i, a.size()) == a) {
      out += toA;
      i += a.size();
    } else if (text.mid(i, b.size()) == b) {
      out += toB;
      i += b.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}
}  // namespace

QString FixedToLocalFormat(const QString& format, const TFormatSettings& fs) {
  const QString thousand = QString::fromStdString(fs.ThousandSeparator);
  const QString decimal = QString::fromStdString(fs.DecimalSeparator);
  if (thousand == decimal) return format;
  return SwapSeparators(format, QStringLiteral(","), thousand, QStringLiteral("."), decimal);
}

QString FixedToLocalFormat(const QString& format) {
  return FixedToLocalFormat(format, FormatSettings);
}

QString LocalToFixedFormat(const QString& format, const TFormatSettings& fs) {
  const QString thousand = QString::fromStdString(fs.ThousandSeparator);
  const QString decimal = QString::fromStdString(fs.DecimalSeparator);
  if (thousand == decimal) return format;
  return SwapSeparators(format, thousand, QStringLiteral(","), decimal, QStringLiteral("."));
}

QString LocalToFixedFormat(const QString& format) {
  return LocalToFixedFormat(format, FormatSettings);
}

QString KivFieldsSeparator = QStringLiteral(";");

int KivNumFields(const QString& text, const QString& separator) {
  if (text.isEmpty()) return 0;
  if (separator.isEmpty()) return 1;
  // Counted the way KivExtractField splits: a match starts after the previous one ends.
  int fields = 1;
  for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, at + separator.size()))
    ++fields;
  return fields;
}

int KivNumFields(const QString& text) {
  return KivNumFields(text, KivFieldsSeparator);
}

QString KivExtractField(const QString& text, int index, const QString& separator) {
  if (text.isEmpty() || index < 1) return {};
  if (separator.isEmpty()) return text;
  qsizetype start = 0;
  for (int field = 1;; ++field) {
    const qsizetype end = text.indexOf(separator, start);
    if (end < 0) return text.mid(start);  // the last field
    if (field == index) return text.mid(start, end - start);
    start = end + separator.size();
  }
}

QString KivExtractField(const QString& text, int index) {
  return KivExtractField(text, index, KivFieldsSeparator);
}

QString ReplaceChar(const QString& text, QChar oldChar, QChar newChar) {
  QString out = text;
  if (newChar.isNull())
    out.remove(oldChar);
  else
    out.replace(oldChar, newChar);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Colour palette.

namespace {
const TColor kBuiltInPalette[] = {clRed,  clGreen, clYellow,     clBlue,    clWhite, clGray,   clFuchsia,
                                  clTeal, clNavy,  clMaroon,     clLime,    clOlive, clPurple, clSilver,
                                  clAqua, clBlack, clMoneyGreen, clSkyBlue, clCream, clMedGray};
}  // namespace

std::vector<TColor> ColorPalette(std::begin(kBuiltInPalette), std::end(kBuiltInPalette));

TColor GetDefaultColor(int index) {
  const std::vector<TColor>& palette = ColorPalette;
  if (palette.empty()) {
    const int n = static_cast<int>(std::size(kBuiltInPalette));
    return kBuiltInPalette[((index % n) + n) % n];
  }
  const int n = static_cast<int>(palette.size());
  return palette[static_cast<size_t>(((index % n) + n) % n)];
}

void SetDefaultColorPalette() {
  ColorPalette.assign(std::begin(kBuiltInPalette), std::end(kBuiltInPalette));
}

void SetDefaultColorPalette(std::span<const TColor> colors) {
  if (colors.size() < 2)
    SetDefaultColorPalette();
  else
    ColorPalette.assign(colors.begin(), colors.end());
}

// ---------------------------------------------------------------------------------------------
// Hit tests.

bool PointInLineTolerance(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance) {
  if ((p.x == x0 && p.y == y0) || (p.x == x1 && p.y == y1)) return true;
  const double px = p.x, py = p.y;
  const double dx = double(x1) - x0, dy = double(y1) - y0;
  double qx = x0, qy = y0;
  const double len2 = dx * dx + dy * dy;
  if (len2 != 0) {
    const double t = ((px - x0) * dx + (py - y0) * dy) / len2;
    if (t > 1) {
      qx = x1;
      qy = y1;
    } else if (t >= 0) {
      qx = x0 + t * dx;
      qy = y0 + t * dy;
    }
  }
  return std::hypot(px - qx, py - qy) <= tolerance + 1;
}

bool PointInLine(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance) {
  return PointInLineTolerance(p, x0, y0, x1, y1, tolerance);
}
bool PointInLine(const TPoint& p, int x0, int y0, int x1, int y1) {
  return PointInLineTolerance(p, x0, y0, x1, y1, 0);
}
bool PointInLine(const TPoint& p, const TPoint& a, const TPoint& b) {
  return PointInLineTolerance(p, a.x, a.y, b.x, b.y, 0);
}
bool PointInLine(const TPoint& p, const TPoint& a, const TPoint& b, int tolerance) {
  return PointInLineTolerance(p, a.x, a.y, b.x, b.y, tolerance);
}

bool PointInPolygon(const TPoint& p, const TPoint* points, int high) {
  if (high < 0 || points == nullptr) return false;
  bool inside = false;
  int j = high;
  for (int i = 0; i <= high; ++i) {
    const TPoint& a = points[i];
    const TPoint& b = points[j];
    if (((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) &&
        p.x < double(b.x - a.x) * double(p.y - a.y) / double(b.y - a.y) + a.x)
      inside = !inside;
    j = i;
  }
  return inside;
}

bool PointInPolygon(const TPoint& p, std::span<const TPoint> points) {
  return PointInPolygon(p, points.data(), static_cast<int>(points.size()) - 1);
}

bool PointInTriangle(const TPoint& p, const TPoint& a, const TPoint& b, const TPoint& c) {
  const TPoint pts[3] = {a, b, c};
  return PointInPolygon(p, pts, 2);
}

bool PointInTriangle(const TPoint& p, int x0, int x1, int y0, int y1) {
  return PointInTriangle(p, TPoint{x0, y0}, TPoint{(x0 + x1) / 2, y1}, TPoint{x1, y0});
}

bool PointInHorizTriangle(const TPoint& p, int y0, int y1, int x0, int x1) {
  return PointInTriangle(p, TPoint{x0, y0}, TPoint{x1, (y0 + y1) / 2}, TPoint{x0, y1});
}

bool PointInEllipse(const TPoint& p, int left, int top, int right, int bottom) {
  const int cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double a = cx - left, b = cy - top;
  if (a == 0 || b == 0) return false;
  const double dx = p.x - cx, dy = p.y - cy;
  return dx * dx / (a * a) + dy * dy / (b * b) <= 1;
}

bool PointInEllipse(const TPoint& p, const TRect& rect) {
  return PointInEllipse(p, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

namespace {
int SideOf(double x, double y, double xa, double ya, double xb, double yb) {
  const double s = (yb - ya) * x - (xb - xa) * y - (xa * yb - xb * ya);
  return (s > 0) - (s < 0);
}
}  // namespace

bool CrossingLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double& x, double& y) {
  const bool vertical1 = x1 == x2, vertical2 = x3 == x4;
  if (vertical1 && vertical2) {
    // Parallel: as for any other parallel pair, the second end point.
    x = x2;
    y = y2;
  } else if (vertical1) {
    const double m2 = (y4 - y3) / (x4 - x3);
    x = x1;
    y = m2 * x + (y3 - m2 * x3);
  } else if (vertical2) {
    const double m1 = (y2 - y1) / (x2 - x1);
    x = x3;
    y = m1 * x + (y1 - m1 * x1);
  } else {
    const double m1 = (y2 - y1) / (x2 - x1), m2 = (y4 - y3) / (x4 - x3);
    const double b1 = y1 - m1 * x1, b2 = y3 - m2 * x3;
    x = std::fabs(m2 - m1) > 1e-15 ? (b1 - b2) / (m2 - m1) : x2;
    y = m1 * x + b1;
  }
  return SideOf(x3, y3, x1, y1, x2, y2) * SideOf(x4, y4, x1, y1, x2, y2) < 0 &&
         SideOf(x1, y1, x3, y3, x4, y4) * SideOf(x2, y2, x3, y3, x4, y4) < 0;
}

// ---------------------------------------------------------------------------------------------
// Sorting. The left part is sorted before the right one, so items with equal keys end where
// callers expect them; the parts still to do wait on a list of their own instead of the call
// stack, which a hostile input would otherwise exhaust.

void KivSort(int first, int last, const TKivSortCompare& compare, const TKivSortSwap& swap) {
  std::vector<std::pair<int, int>> pending;
  for (;;) {
    while (first < last) {
      int i = first, j = last, p = (first + last) / 2;
      while (i < j) {
        while (compare(i, p) < 0) ++i;
        while (compare(p, j) < 0) --j;
        if (i < j) {
          swap(i, j);
          if (p == i)
            p = j;
          else if (p == j)
            p = i;
        }
        if (i <= j) {
          ++i;
          --j;
        }
      }
      if (i < last) pending.emplace_back(i, last);
      if (first >= j) break;
      last = j;
    }
    if (pending.empty()) return;
    std::tie(first, last) = pending.back();
    pending.pop_back();
  }
}

// ---------------------------------------------------------------------------------------------
// Components.

QString KivGetUniqueName(const TComponent* owner, const QString& base) {
  if (owner == nullptr) return base + QLatin1Char('1');
  for (int n = 1;; ++n) {
    const QString name = base + QString::number(n);
    if (owner->FindComponent(name.toStdString()) == nullptr) return name;
  }
}
