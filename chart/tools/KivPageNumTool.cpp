#include "KivPageNumTool.h"

#include <algorithm>

#include "KivDrawLimits.h"

#include "KivConst.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "KivToolsUnits.h"

KIV_PROPERTIES(TPageNumTool) {
  return {
      PropObject("ButtonPen", &Self::ButtonPen, &Self::SetButtonPen),
      PropInt("ButtonWidth", &Self::ButtonWidth, &Self::SetButtonWidth, 12),
      PropObject("DisabledButton", &Self::DisabledButton, &Self::SetDisabledButton),
      PropObject("EnabledButton", &Self::EnabledButton, &Self::SetEnabledButton),
      PropStr("Format", &Self::Format, &Self::SetFormat).NoDefault().Stored(&Self::IsFormatStored),
      PropBool("ShowButtons", &Self::ShowButtons, &Self::SetShowButtons, true),
  };
}

namespace {
// A file could ask for a field gigabytes wide.
constexpr int kMaxFieldWidth = 1000;

// Digits at text[i..] as a number no larger than kMaxFieldWidth; i moves past them.
int FieldNumber(const QString& text, qsizetype& i) {
  int n = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    n = std::min(n * 10 + (text[i].unicode() - '0'), kMaxFieldWidth);
  return n;
}

struct IntegerField {
  bool left = false, plus = false, space = false, zero = false;
  int width = 0;
  int precision = -1;  // -1: none given
  QChar conversion;
};

// One printf integer conversion at text[i] (just past the '%'); false when it is none.
bool ParseIntegerField(const QString& text, qsizetype& i, IntegerField& f) {
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'-')
      f.left = true;
    else if (c == u'+')
      f.plus = true;
    else if (c == u' ')
      f.space = true;
    else if (c == u'0')
      f.zero = true;
    else if (c != u'#')  // the alternate form changes no decimal
      break;
  }
  f.width = FieldNumber(text, i);
  if (i < text.size() && text[i] == u'.') {
    ++i;
    f.precision = FieldNumber(text, i);
  }
  if (i >= text.size()) return false;
  f.conversion = text[i];
  return f.conversion == u'd' || f.conversion == u'i' || f.conversion == u'u';
}

QString FormatIntegerField(const IntegerField& f, int value) {
  const bool isUnsigned = f.conversion == u'u';
  const qint64 v = isUnsigned ? qint64(unsigned(value)) : qint64(value);
  QString digits = QString::number(v < 0 ? -v : v);
  if (f.precision == 0 && v == 0) digits.clear();
  if (f.precision > digits.size()) digits.prepend(QString(f.precision - digits.size(), u'0'));
  QString sign;
  if (v < 0)
    sign = QStringLiteral("-");
  else if (!isUnsigned && f.plus)
    sign = QStringLiteral("+");
  else if (!isUnsigned && f.space)
    sign = QStringLiteral(" ");
  const int pad = f.width - int(sign.size() + digits.size());
  if (pad <= 0) return sign + digits;
  if (f.left) return sign + digits + QString(pad, u' ');
  if (f.zero && f.precision < 0) return sign + QString(pad, u'0') + digits;
  return QString(pad, u' ') + sign + digits;
}
}  // namespace

// The format comes from chart files: only integer conversions take the numbers, formatted
// here; every other sequence stays as written.
QString KivFormatPageNumber(const QString& format, int current, int count) {
  const int numbers[2] = {current, count};
  int next = 0;
  QString out;
  out.reserve(format.size() + 8);
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'%' && i + 1 < format.size()) {
      if (format[i + 1] == u'%') {
        out += u'%';
        ++i;
        continue;
      }
      qsizetype end = i + 1;
      IntegerField field;
      if (ParseIntegerField(format, end, field)) {
        if (next < 2) out += FormatIntegerField(field, numbers[next++]);
        i = end;
        continue;
      }
    }
    out += c;
  }
  return out;
}

namespace {
// A gradient with its stored defaults (visible, start and end colour) set quietly.
std::unique_ptr<TKivGradient> ButtonGradient(TColor start, TColor end, TNotifyCallback changed) {
  auto g = std::make_unique<TKivGradient>();
  g->SetVisible(true);
  g->SetStartColor(start);
  g->SetEndColor(end);
  g->OnChange = std::move(changed);
  return g;
}
}  // namespace

TPageNumTool::TPageNumTool(TComponent* owner) : TAnnotationTool(owner), FFormat(KivMsg_PageOfPages) {
  FButtonPen = CreateChartPen();
  FEnabledButton = ButtonGradient(clBlack, clSilver, [this] { Repaint(); });
  FDisabledButton = ButtonGradient(clWhite, clSilver, [this] { Repaint(); });
}

TPageNumTool::~TPageNumTool() = default;

QString TPageNumTool::Description() const {
  return KivMsg_PageNumber;
}

QString TPageNumTool::LongDescription() const {
  return KivMsg_PageNumberDesc;
}

void TPageNumTool::SetButtonWidth(int v) {
  SetIntegerProperty(FButtonWidth, v);
}

void TPageNumTool::SetFormat(const QString& v) {
  SetStringProperty(FFormat, v);
}

void TPageNumTool::SetShowButtons(bool v) {
  SetBooleanProperty(FShowButtons, v);
}

int TPageNumTool::CurrentPage() const {
  return ParentChart() ? ParentChart()->Pages()->Current() : 1;
}

int TPageNumTool::PageCount() const {
  return ParentChart() ? ParentChart()->Pages()->Count() : 1;
}

QString TPageNumTool::GetText() const {
  return KivFormatPageNumber(FFormat, CurrentPage(), PageCount());
}

int TPageNumTool::DrawnButtonWidth() const {
  return KivDrawnPosition(FButtonWidth);
}

int TPageNumTool::GetXOffset() {
  if (!FShowButtons) return 0;
  switch (TextAlignment()) {
    case taLeftJustify:
      return DrawnButtonWidth() + 4;
    case taRightJustify:
      return -(DrawnButtonWidth() + 4);
    default:
      return 0;
  }
}

TRect TPageNumTool::GetTextBounds(int& numLines, int& x, int& y) {
  TRect r = TAnnotationTool::GetTextBounds(numLines, x, y);
  if (AutoSize() && FShowButtons) {
    const int grow = 2 * DrawnButtonWidth() + 8;
    if (Shape()->CustomPosition() || Position() == ppLeftTop || Position() == ppLeftBottom)
      r.Right = KivSaturatedSum(r.Right, grow);
    else
      r.Left = KivSaturatedSum(r.Left, -grow);
  }
  x = GetXOffset();
  Shape()->ShapeBounds = r;
  return r;
}

TPageNumTool::TTriangle TPageNumTool::LeftTriangle() const {
  const TRect& b = Shape()->ShapeBounds;
  const int mid = (b.Top + b.Bottom) / 2, w = DrawnButtonWidth();
  return {TPoint{b.Left + 3, mid}, TPoint{KivSaturatedSum(b.Left + 3, w), b.Top + 4},
          TPoint{KivSaturatedSum(b.Left + 3, w), b.Bottom - 4}};
}

TPageNumTool::TTriangle TPageNumTool::RightTriangle() const {
  const TRect& b = Shape()->ShapeBounds;
  const int mid = (b.Top + b.Bottom) / 2, w = DrawnButtonWidth();
  return {TPoint{b.Right - 4, mid}, TPoint{KivSaturatedSum(b.Right - 4, -w), b.Top + 4},
          TPoint{KivSaturatedSum(b.Right - 4, -w), b.Bottom - 4}};
}

void TPageNumTool::DrawText() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  TAnnotationTool::DrawText();
  if (!FShowButtons) return;
  TCanvas3D* canvas = ParentChart()->Canvas();
  canvas->AssignVisiblePen(FButtonPen.get());
  const int current = CurrentPage();
  const int count = PageCount();
  const TTriangle left = LeftTriangle();
  const TTriangle right = RightTriangle();
  canvas->PolygonGradient(left.data(), 2, current < 2 ? FDisabledButton.get() : FEnabledButton.get());
  canvas->PolygonGradient(right.data(), 2, current < count ? FEnabledButton.get() : FDisabledButton.get());
}

void TPageNumTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TCustomAxisPanel* chart = ParentChart();
  if (FShowButtons && chart != nullptr) {
    const TPoint p{x, y};
    const TTriangle left = LeftTriangle();
    const TTriangle right = RightTriangle();
    const bool inLeft = PointInPolygon(p, left);
    const bool inRight = PointInPolygon(p, right);
    if (event == cmeDown && button == mbLeft) {
      // The click still reaches later tools and the chart.
      if (inLeft) {
        chart->Pages()->PreviousPage();
        return;
      }
      if (inRight) {
        chart->Pages()->NextPage();
        return;
      }
    } else if (event == cmeMove) {
      if ((CurrentPage() > 1 && inLeft) || (CurrentPage() < PageCount() && inRight)) {
        chart->SetCursor(crHandPoint);
        chart->MouseHandled = true;
        return;
      }
    }
  }
  TAnnotationTool::ChartMouseEvent(event, button, shift, x, y);
}

void TPageNumTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TPageNumTool*>(source)) {
    FButtonWidth = s->FButtonWidth;
    FButtonPen->Assign(s->FButtonPen.get());
    FEnabledButton->Assign(s->FEnabledButton.get());
    FDisabledButton->Assign(s->FDisabledButton.get());
    FFormat = s->FFormat;
    FShowButtons = s->FShowButtons;
  }
  TAnnotationTool::Assign(source);
}

void RegisterKivPageNumToolUnit() {
  // The editor's paging page finds or creates its page-number tool through this class.
  RegisterKivTools({TPageNumTool::StaticClass()});
  KivPageNumToolClass = TPageNumTool::StaticClass();
}

void UnRegisterKivPageNumToolUnit() {
  KivPageNumToolClass = nullptr;
  UnRegisterKivTools({TPageNumTool::StaticClass()});
}
