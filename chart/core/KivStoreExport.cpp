// Series-data exports: the shared base, delimited text, XML and HTML.
#include <QStringBuilder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "FloatText.h"
#include "FormatSettings.h"
#include "Graphics.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivStore.h"
#include "PropTable.h"

namespace {

KivFormatFlag FlagBit(TKivFormatFlagItem item) {
  return static_cast<KivFormatFlag>(1u << item);
}

QString GeneralText(double value) {
  return QString::fromStdString(FloatToStr(value));
}

}  // namespace

// FloatToStr's text of the value appended to out, without a string per step: a text export
// formats millions of values. The same digits: the value's 17 significant digits, rounded
// half up to 15, in fixed notation unless the exponent is below -5 or above 14.
void AppendFloatText(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += FloatToStr(value);
    return;
  }
  if (value == 0) {
    out += '0';
    return;
  }
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
  // "d.dddddddddddddddde+XX"
  char digits[18];
  digits[0] = buf[0];
  std::memcpy(digits + 1, buf + 2, 16);
  const char* e = buf + 18;
  int exp10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exp10);
  int point = exp10 + 1;
  int n = 17;
  while (n > 0 && digits[n - 1] == '0') --n;
  constexpr int kPrecision = 15;
  if (n > kPrecision) {
    const bool up = digits[kPrecision] >= '5';
    n = kPrecision;
    if (up) {
      int i = n - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        n = 1;
        ++point;
      }
    }
    while (n > 0 && digits[n - 1] == '0') --n;
  }
  const std::string& separator = FormatSettings.DecimalSeparator;
  if (value < 0) out += '-';
  if (point > kPrecision || point < -4) {
    out += digits[0];
    if (n > 1) {
      out += separator;
      out.append(digits + 1, static_cast<size_t>(n - 1));
    }
    out += 'E';
    if (point - 1 < 0) out += '-';
    char exp[8];
    const auto r = std::to_chars(exp, exp + sizeof exp, std::abs(point - 1));
    out.append(exp, r.ptr);
  } else if (point <= 0) {
    out += '0';
    out += separator;
    out.append(static_cast<size_t>(-point), '0');
    out.append(digits, static_cast<size_t>(n));
  } else if (n <= point) {
    out.append(digits, static_cast<size_t>(n));
    out.append(static_cast<size_t>(point - n), '0');
  } else {
    out.append(digits, static_cast<size_t>(point));
    out += separator;
    out.append(digits + point, static_cast<size_t>(n - point));
  }
}

QString KivSeriesDataXMLEncoding() {
  return QStringLiteral("UTF-8");
}

QString KivEscapeXML(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case u'&':
        out += QStringLiteral("&amp;");
        break;
      case u'<':
        out += QStringLiteral("&lt;");
        break;
      case u'>':
        out += QStringLiteral("&gt;");
        break;
      case u'"':
        out += QStringLiteral("&quot;");
        break;
      default:
        out += c;
    }
  }
  return out;
}

QString SeriesDataColorText(TColor color) {
  const TColor rgb = color == clDefault ? 0 : ColorToRGB(color);
  return QString::asprintf("#%.2X%.2X%.2X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// ------------------------------------------------------------------------------------- base

TSeriesData::TSeriesData(TCustomAxisPanel* chart, TChartSeries* series) : FChart(chart), FSeries(series) {}

std::vector<TChartSeries*> TSeriesData::ExportedSeries() const {
  if (FSeries) return {FSeries};
  std::vector<TChartSeries*> all;
  if (FChart)
    for (int i = 0; i < FChart->SeriesCount(); ++i) all.push_back(FChart->Series(i));
  return all;
}

void TSeriesData::GuessSeriesFormat() {
  TChartSeries* source = FSeries;
  if (!source)
    for (TChartSeries* s : ExportedSeries())
      if (s->Count() > 0) {
        source = s;
        break;
      }
  if (source) FExportFormatFlags = source->SeriesGuessContents();
}

void TSeriesData::Prepare() {
  GuessSeriesFormat();
  if (!FShowLabelColumn) FExportFormatFlags &= ~FlagBit(tfLabel);
  if (!FShowColorColumn) FExportFormatFlags &= ~FlagBit(tfColor);
}

int TSeriesData::MaxSeriesCount() const {
  int n = 0;
  for (TChartSeries* s : ExportedSeries()) n = std::max(n, s->Count());
  return n;
}

QString TSeriesData::PointToString(int) {
  return QString();
}

QString TSeriesData::AsString() {
  Prepare();
  QString text;
  const int n = MaxSeriesCount();
  for (int i = 0; i < n; ++i) text += PointToString(i) + QStringLiteral("\r\n");
  return text;
}

KIV_IMPLEMENT(TSeriesData)

// ------------------------------------------------------------------------------------- text

// Builds the lines of one export as UTF-8: a chart of a few million values is formatted into
// one buffer, not into a string per field.
class TSeriesDataText::TLineBuilder {
 public:
  TLineBuilder(const TSeriesDataText& data, std::vector<TChartSeries*> series)
      : FData(data),
        FSeries(std::move(series)),
        FSeparator(QString(data.FieldSeparator()).toStdString()),
        FQuote(data.QuoteText().toStdString()),
        FPicture(data.NumberFormat().toStdString()) {}

  std::string Out;

  void Line(int i) {
    FFirst = true;
    if (FData.ShowIndexColumn()) Field(std::to_string(i));
    for (size_t k = 0; k < FSeries.size(); ++k) {
      TChartSeries* s = FSeries[k];
      const bool has = i < s->Count();
      if (k == 0 && FData.HasFlag(tfLabel)) {
        const QString label = Label(i);
        if (label.isEmpty())
          Field({});
        else
          Quoted(label.toStdString());
      }
      if (k == 0 && FData.HasFlag(tfColor))
        Field(SeriesDataColorText(has ? s->GetValueColor(i) : clDefault).toStdString());
      if (FData.HasFlag(tfNoMandatory)) Value(s->NotMandatoryValueList(), i, has);
      Value(s->MandatoryValueList(), i, has);
      const TChartValueLists& lists = s->ValuesLists();
      for (int l = 2; l < lists.Count(); ++l) Value(lists[l], i, has);
    }
  }

 private:
  void Begin() {
    if (!FFirst) Out += FSeparator;
    FFirst = false;
  }
  void Field(std::string_view text) {
    Begin();
    Out += text;
  }
  void Quoted(std::string_view text) {
    Begin();
    Out += FQuote;
    Out += text;
    Out += FQuote;
  }
  void Value(const TChartValueList* list, int i, bool has) {
    if (!has) return Field({});
    const double v = list->GetValue(i);
    if (list->DateTime()) {
      Begin();
      Out += FQuote;
      AppendFloatText(Out, v);
      Out += FQuote;
    } else if (!FPicture.empty()) {
      Field(FormatFloat(FPicture, v));
    } else {
      Begin();
      AppendFloatText(Out, v);
    }
  }
  // One series: its label. All series: the first label of point i among those that have it.
  QString Label(int i) const {
    if (FData.Series()) return FData.Series()->GetXLabel(i);
    for (TChartSeries* s : FSeries)
      if (i < s->Count()) {
        const QString label = s->GetXLabel(i);
        if (!label.isEmpty()) return label;
      }
    return QString();
  }

  const TSeriesDataText& FData;
  std::vector<TChartSeries*> FSeries;
  std::string FSeparator, FQuote, FPicture;
  bool FFirst = true;
};

TSeriesDataText::TSeriesDataText(TCustomAxisPanel* chart, TChartSeries* series) : TSeriesData(chart, series) {}

void TSeriesDataText::GuessSeriesFormat() {
  TSeriesData::GuessSeriesFormat();
  if (FSeries || !FShowLabelColumn || HasFlag(tfLabel)) return;
  for (TChartSeries* s : ExportedSeries())
    if (HasLabels(s)) {
      FExportFormatFlags |= FlagBit(tfLabel);
      return;
    }
}

QString TSeriesDataText::Header() const {
  const QString& q = FQuoteText;
  const QString s(FFieldSeparator);
  QStringList fields;
  if (FShowIndexColumn) fields << q + KivMsg_Index + q;
  if (HasFlag(tfLabel)) fields << q + KivMsg_Text + q;
  if (HasFlag(tfColor)) fields << q + KivMsg_Colors + q;
  QString line = fields.join(s);
  if (!fields.isEmpty()) line += s;
  QStringList series;
  for (TChartSeries* one : ExportedSeries()) {
    QStringList names;
    if (HasFlag(tfNoMandatory)) names << q + one->NotMandatoryValueList()->Name() + q;
    const TChartValueLists& lists = one->ValuesLists();
    if (lists.Count() == 2) {
      names << q + SeriesTitleOrName(one) + q;
    } else {
      names << q + one->MandatoryValueList()->Name() + q;
      for (int l = 2; l < lists.Count(); ++l) names << q + lists[l]->Name() + q;
    }
    series << names.join(s);
  }
  return line + series.join(s) + QStringLiteral("\r\n");
}

QString TSeriesDataText::PointToString(int index) {
  TLineBuilder b(*this, ExportedSeries());
  b.Line(index);
  return QString::fromStdString(b.Out);
}

QString TSeriesDataText::AsString() {
  Prepare();
  QString text;
  if (FIncludeHeader) text = Header();
  TLineBuilder b(*this, ExportedSeries());
  const int n = MaxSeriesCount();
  for (int i = 0; i < n; ++i) {
    b.Line(i);
    b.Out += "\r\n";
  }
  b.Out += "\r\n";
  return text + QString::fromStdString(b.Out);
}

void TSeriesDataText::SaveToStream(TStream& stream) {
  // A few million values are not first held whole, widened to UTF-16 and narrowed back: the
  // lines go out in blocks as they are formed.
  constexpr size_t kBlock = 256 * 1024;
  Prepare();
  TLineBuilder b(*this, ExportedSeries());
  b.Out.reserve(kBlock + 4096);
  if (FIncludeHeader) b.Out = Header().toStdString();
  const auto flush = [&] {
    stream.WriteBuffer(b.Out.data(), static_cast<int64_t>(b.Out.size()));
    b.Out.clear();
  };
  const int n = MaxSeriesCount();
  for (int i = 0; i < n; ++i) {
    b.Line(i);
    b.Out += "\r\n";
    if (b.Out.size() >= kBlock) flush();
  }
  b.Out += "\r\n";
  flush();
}

KIV_IMPLEMENT(TSeriesDataText)

// -------------------------------------------------------------------------------------- XML

TSeriesDataXML::TSeriesDataXML(TCustomAxisPanel* chart, TChartSeries* series)
    : TSeriesData(chart, series), FEncoding(KivSeriesDataXMLEncoding()) {
  FIncludeHeader = true;
}

bool TSeriesDataXML::IsEncodingStored() const {
  return !FEncoding.isEmpty() && FEncoding != KivSeriesDataXMLEncoding();
}

QString TSeriesDataXML::AsString() {
  Prepare();
  const QString crlf = QStringLiteral("\r\n");
  QString out;
  // The bytes are UTF-8 whatever the property says: the declaration names what is written.
  if (FIncludeHeader)
    out += QStringLiteral("<?xml version=\"1.0\"") +
           (FEncoding.isEmpty() ? QString() : QStringLiteral(" encoding=\"") + KivSeriesDataXMLEncoding() + "\"") +
           QStringLiteral("?>") + crlf;
  auto seriesElement = [&](TChartSeries* s) {
    out += QStringLiteral("<series title=\"") % KivEscapeXML(SeriesTitleOrName(s)) % QStringLiteral("\" type=\"") %
           KivEscapeXML(GetGallerySeriesName(s)) % QStringLiteral("\" color=\"") %
           SeriesDataColorText(s->GetSeriesColor()) % QStringLiteral("\">") % crlf;
    out += QStringLiteral("<points count=\"") % QString::number(s->Count()) % QStringLiteral("\">") % crlf;
    const TChartValueLists& lists = s->ValuesLists();
    auto attribute = [&](const TChartValueList* list, int i) {
      out += u' ' % KivEscapeXML(list->Name()) % QStringLiteral("=\"") %
             GeneralText(list->GetValue(i)) % u'"';
    };
    for (int i = 0; i < s->Count(); ++i) {
      out += QStringLiteral("<point ");
      if (FShowIndexColumn) out += QStringLiteral("index=\"") % QString::number(i) % u'"';
      if (HasFlag(tfLabel)) out += QStringLiteral(" text=\"") % KivEscapeXML(s->GetXLabel(i)) % u'"';
      if (HasFlag(tfColor)) out += QStringLiteral(" color=\"") % SeriesDataColorText(s->GetValueColor(i)) % u'"';
      if (HasFlag(tfNoMandatory)) attribute(s->NotMandatoryValueList(), i);
      attribute(s->MandatoryValueList(), i);
      for (int l = 2; l < lists.Count(); ++l) attribute(lists[l], i);
      out += QStringLiteral("/>") % crlf;
    }
    out += QStringLiteral("</points>") % crlf % QStringLiteral("</series>") % crlf % crlf;
  };
  if (FSeries) {
    seriesElement(FSeries);
  } else {
    out += QStringLiteral("<chart>") + crlf;
    for (TChartSeries* s : ExportedSeries()) seriesElement(s);
    out += QStringLiteral("</chart>");
  }
  return out;
}

KIV_PROPERTIES(TSeriesDataXML) {
  return {
      PropStr("Encoding", &Self::EncodingUtf8, &Self::SetEncodingUtf8).Stored(&Self::IsEncodingStored),
      PropBool("IncludeHeader", &Self::IncludeHeader, &Self::SetIncludeHeader, true),
  };
}

// ------------------------------------------------------------------------------------- HTML

namespace {
QString Cell(const QString& text) {
  return QStringLiteral("<td>") + text + QStringLiteral("</td>");
}
}  // namespace

QString TSeriesDataHTML::AsString() {
  const QString crlf = QStringLiteral("\r\n");
  // The rows' cells come first: Prepare sets the flags the header row needs.
  const QString rows = TSeriesData::AsString();
  // The table is a fragment; the meta element tells a browser the bytes are UTF-8.
  QString out = QStringLiteral("<meta charset=\"UTF-8\">") + crlf + QStringLiteral("<table border=\"1\">") + crlf;
  if (FIncludeHeader) {
    out += QStringLiteral("<tr>");
    if (FShowIndexColumn) out += Cell(KivEscapeXML(KivMsg_Index));
    for (TChartSeries* s : ExportedSeries()) {
      if (HasFlag(tfLabel)) out += Cell(KivEscapeXML(KivMsg_Text));
      if (HasFlag(tfColor)) out += Cell(KivEscapeXML(KivMsg_Colors));
      if (HasFlag(tfNoMandatory)) out += Cell(KivEscapeXML(s->NotMandatoryValueList()->Name()));
      const TChartValueLists& lists = s->ValuesLists();
      if (lists.Count() == 2) {
        out += Cell(KivEscapeXML(SeriesTitleOrName(s)));
      } else {
        out += Cell(KivEscapeXML(s->MandatoryValueList()->Name()));
        for (int l = 2; l < lists.Count(); ++l) out += Cell(KivEscapeXML(lists[l]->Name()));
      }
    }
    out += QStringLiteral("</tr>") + crlf;
  }
  return out + rows + crlf + QStringLiteral("</table>");
}

QString TSeriesDataHTML::PointToString(int index) {
  QString row = QStringLiteral("<tr>");
  if (FShowIndexColumn) row += Cell(QString::number(index));
  for (TChartSeries* s : ExportedSeries()) {
    const TChartValueLists& lists = s->ValuesLists();
    const bool has = index < s->Count();
    auto value = [&](const TChartValueList* list) {
      row += Cell(has ? GeneralText(list->GetValue(index)) : QString());
    };
    if (HasFlag(tfLabel)) row += Cell(has ? KivEscapeXML(s->GetXLabel(index)) : QString());
    if (HasFlag(tfColor)) row += Cell(has ? SeriesDataColorText(s->GetValueColor(index)) : QString());
    if (HasFlag(tfNoMandatory)) value(s->NotMandatoryValueList());
    value(s->MandatoryValueList());
    for (int l = 2; l < lists.Count(); ++l) value(lists[l]);
  }
  return row + QStringLiteral("</tr>");
}

KIV_IMPLEMENT(TSeriesDataHTML)
