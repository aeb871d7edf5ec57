// Free procedures and globals of the panel unit that the whole chart library shares:
// date-time steps and calendar stepping of time axes, hit tests, segment intersection,
// number-format conversion, field extraction, quicksort, unique component names, editor
// bitmaps, editor options, component text to XML, URL opening, the default colour palette
// and the translation hook of the editor forms.
#pragma once

#include <QCursor>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "SysUtils.h"

class QWidget;
class TCustomKivPanel;

// ---------------------------------------------------------------------------------------------
// Consistency checks of the library stop the operation: KivAssertFailed throws the runtime's
// EAssertionFailed (SysErrors.h) with the message followed by " (<unit>, line <n>)".
[[noreturn]] void KivAssertFailed(const QString& message, const char* unit, int line);

// ---------------------------------------------------------------------------------------------
// Date-time steps.
enum TDateTimeStep {
  dtOneMicroSecond,
  dtOneMillisecond,
  dtOneSecond,
  dtFiveSeconds,
  dtTenSeconds,
  dtFifteenSeconds,
  dtThirtySeconds,
  dtOneMinute,
  dtFiveMinutes,
  dtTenMinutes,
  dtFifteenMinutes,
  dtThirtyMinutes,
  dtOneHour,
  dtTwoHours,
  dtSixHours,
  dtTwelveHours,
  dtOneDay,
  dtTwoDays,
  dtThreeDays,
  dtOneWeek,
  dtHalfMonth,
  dtOneMonth,
  dtTwoMonths,
  dtThreeMonths,
  dtFourMonths,
  dtSixMonths,
  dtOneYear,
  dtNone
};
constexpr int KivDateTimeStepCount = dtNone + 1;

// Length of each step in days; a global that other code may change.
inline std::array<double, KivDateTimeStepCount> DateTimeStep = {
    1.0 / 86400000000.0,  // one microsecond
    1.0 / 86400000.0,     // one millisecond
    1.0 / 86400.0,
    5.0 / 86400.0,
    10.0 / 86400.0,
    15.0 / 86400.0,
    30.0 / 86400.0,
    1.0 / 1440.0,
    5.0 / 1440.0,
    10.0 / 1440.0,
    15.0 / 1440.0,
    30.0 / 1440.0,
    1.0 / 24.0,
    2.0 / 24.0,
    0.25,
    0.5,
    1,
    2,
    3,
    7,
    15,
    30,
    60,
    90,
    120,
    182,
    365,
    1,  // none
};

// The step after the largest one (one microsecond .. six months) that is not above value;
// one year for values of six months and more, and for values below one microsecond.
double NextDateTimeStep(double value);
// The step whose length is within one microsecond of value (searched from one year down);
// dtNone when there is none.
TDateTimeStep FindDateTimeStep(double value);
// The date (without time of day) at the start of its step: half months start on the 1st or
// the 15th, months on the 1st, years on 1 January; other steps keep the day. Dates on or
// before 1 January 1900 are returned unchanged.
TDateTime KivRoundDate(TDateTime date, TDateTimeStep step);
// Moves date by one step. Without exact: plus or minus amount. With exact, half months,
// months and years move by the calendar (the time of day is dropped); other steps add or
// subtract amount. Upward, a half month goes to the next boundary (the 15th, or the 1st of the
// next month). An impossible date (29 February plus one year) raises EConvertError.
void KivDateTimeIncrement(bool exact, bool up, TDateTime& date, TDateTimeStep step, double amount);

// ---------------------------------------------------------------------------------------------
// Numbers and texts.
QString KivStr(int value);
int DaysInMonth(int year, int month);
// The locale's short date format for values above one day, else its short time format.
QString DateTimeDefaultFormat(double value);

// Number pictures are stored with "," grouping and "." decimals; these convert to and from
// the separators the user edits with (only when the two separators differ).
QString FixedToLocalFormat(const QString& format);
QString FixedToLocalFormat(const QString& format, const TFormatSettings& fs);
QString LocalToFixedFormat(const QString& format);
QString LocalToFixedFormat(const QString& format, const TFormatSettings& fs);

// Separator of KivNumFields / KivExtractField; ";" by default.
extern QString KivFieldsSeparator;
// 0 for an empty text, else 1 + the number of separators.
int KivNumFields(const QString& text);
int KivNumFields(const QString& text, const QString& separator);
// The index-th field (1-based); empty for an empty text or index < 1; the last field when
// the text has fewer fields.
QString KivExtractField(const QString& text, int index);
QString KivExtractField(const QString& text, int index, const QString& separator);
// Every oldChar becomes newChar; a newChar of 0 deletes them.
QString ReplaceChar(const QString& text, QChar oldChar, QChar newChar);

// ---------------------------------------------------------------------------------------------
// Default colour palette.
extern std::vector<TColor> ColorPalette;
// ColorPalette[index mod length] (the built-in palette while none is installed).
TColor GetDefaultColor(int index);
// Installs the built-in 20 colours.
void SetDefaultColorPalette();
// Installs colors; with fewer than two colours the built-in palette.
void SetDefaultColorPalette(std::span<const TColor> colors);

// ---------------------------------------------------------------------------------------------
// Hit tests (integer pixels).
// True when p is an end point or lies within tolerance + 1 pixels of the segment.
bool PointInLine(const TPoint& p, int x0, int y0, int x1, int y1);
bool PointInLine(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance);
bool PointInLine(const TPoint& p, const TPoint& a, const TPoint& b);
bool PointInLine(const TPoint& p, const TPoint& a, const TPoint& b, int tolerance);
bool PointInLineTolerance(const TPoint& p, int x0, int y0, int x1, int y1, int tolerance);
// Even-odd rule over points[0..high]; false for high < 0.
bool PointInPolygon(const TPoint& p, const TPoint* points, int high);
bool PointInPolygon(const TPoint& p, std::span<const TPoint> points);
bool PointInTriangle(const TPoint& p, const TPoint& a, const TPoint& b, const TPoint& c);
// Triangle (x0, y0), ((x0 + x1) div 2, y1), (x1, y0).
bool PointInTriangle(const TPoint& p, int x0, int x1, int y0, int y1);
// Triangle (x0, y0), (x1, (y0 + y1) div 2), (x0, y1).
bool PointInHorizTriangle(const TPoint& p, int y0, int y1, int x0, int x1);
bool PointInEllipse(const TPoint& p, const TRect& rect);
bool PointInEllipse(const TPoint& p, int left, int top, int right, int bottom);
// Intersection (x, y) of the lines through 1-2 and 3-4 (x2, y2 for parallel lines); true when
// the two segments cross (each pair of end points strictly on different sides of the other
// line). Vertical segments are handled without the slope form.
bool CrossingLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   double& x, double& y);

// ---------------------------------------------------------------------------------------------
// Sorting by index: compare(a, b) < 0 when item a sorts before item b; swap exchanges them.
using TKivSortCompare = std::function<int(int a, int b)>;
using TKivSortSwap = std::function<void(int a, int b)>;
void KivSort(int first, int last, const TKivSortCompare& compare, const TKivSortSwap& swap);

// ---------------------------------------------------------------------------------------------
// Components, controls and resources.
// base + n for the smallest n >= 1 that no component of owner is named; base + "1" without owner.
QString KivGetUniqueName(const TComponent* owner, const QString& base);
// Enables or disables every non-null control.
void EnableControls(bool enable, std::span<QWidget* const> controls);

// Editor bitmaps are Qt resources ":/kivgraf/bitmaps/<name>.png" (or .bmp); the first of name
// and otherName that loads goes into bitmap. False (bitmap unchanged) when neither does.
inline constexpr char KivBitmapResourceFolder[] = ":/kivgraf/bitmaps/";
bool KivLoadBitmap(TBitmap* bitmap, const QString& name, const QString& otherName);
// The bitmap named after the object's class, else after its parent class.
bool KivGetBitmapEditor(const TPersistent* object, TBitmap* bitmap);
// A 13 x 13 check box (box) or radio button at (x, y), checked or not, in the style of the
// platform (backColor is not used).
void KivDrawCheckBox(int x, int y, TCanvas* canvas, bool checked, TColor backColor, bool box = true);

// The library's own hand cursor, next to the platform's named cursors.
constexpr int crKivHand = 2020;
QCursor KivHandCursor();

// A 24-bit picture of the panel's client area, softened; the caller owns it.
TBitmap* KivAntiAlias(TCustomKivPanel* panel);

// Opens url (at most 255 characters) with the desktop's handler; false when that fails.
bool KivGotoURL(QWidget* window, const QString& url);

// ---------------------------------------------------------------------------------------------
// Translation of editor forms: the translation unit installs the hook; every editor form
// passes itself through KivTranslateControl after creation.
using TKivTranslateHook = void (*)(QWidget* control, std::span<QWidget* const> skip);
extern TKivTranslateHook KivTranslateHook;
void KivTranslateControl(QWidget* control);
void KivTranslateControl(QWidget* control, std::span<QWidget* const> skip);

// ---------------------------------------------------------------------------------------------
// Editor options: QSettings("Orvane Software", "Kivgraf Pro"), group "Editor". Reads return
// the default when the value is missing or unreadable; saves do nothing when the store
// cannot be written.
bool KivReadBoolOption(const QString& name, bool defaultValue);
int KivReadIntegerOption(const QString& name, int defaultValue);
QString KivReadStringOption(const QString& name, const QString& defaultValue);
void KivSaveBoolOption(const QString& name, bool value);
void KivSaveIntegerOption(const QString& name, int value);
void KivSaveStringOption(const QString& name, const QString& value);

// ---------------------------------------------------------------------------------------------
// XML.
// "shift_jis" when the system's language is Japanese, else "ISO-8859-1".
QString KivDefaultXMLEncoding();
// Rewrites the component text form held in stream (from position 0) as XML, optionally with
// an XML declaration; the stream then holds only the XML. A malformed line raises
// EAssertionFailed "Wrong DFM format: <line>".
void ConvertTextToXML(TStream& stream, bool header);
