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
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Characters XML does not allow at all, even as references, become the replacement
    // character: control characters other than tab and line ends, unpaired surrogates,
    // U+FFFE and U+FFFF.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += c;
      out += text[++i];
      continue;
    }
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != 9 && u != 10 && u != 13) || c.isSurrogate() || u >= 0xFFFE) {
      out += QChar(0xFFFD);
      continue;
    }
    switch (u) {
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

namespace {
bool IsNameStart(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}
bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}
}  // namespace

// Colons stay out: a name with one would ask for a namespace prefix nobody declared.
QString KivXMLAttributeName(const QString& name) {
  // "xmlns" itself would declare a namespace.
  if (name == QStringLiteral("xmlns")) return QStringLiteral("_xmlns");
  // Walked by code point in place: a name of megabytes is not copied out as UCS-4 first. An
  // unpaired surrogate counts as U+FFFD, which is what the name then holds.
  const qsizetype n = name.size();
  const auto codeAt = [&name, n](qsizetype i, qsizetype& units) -> char32_t {
    const QChar c = name.at(i);
    units = 1;
    if (c.isHighSurrogate() && i + 1 < n && name.at(i + 1).isLowSurrogate()) {
      units = 2;
      return QChar::surrogateToUcs4(c, name.at(i + 1));
    }
    return c.isSurrogate() ? char32_t(0xFFFD) : char32_t(c.unicode());
  };
  bool valid = n > 0, changed = false;
  for (qsizetype i = 0, units = 1; i < n && valid; i += units) {
    const char32_t c = codeAt(i, units);
    valid = i == 0 ? IsNameStart(c) : IsNameChar(c);
    changed = changed || (units == 1 && name.at(i).isSurrogate());
  }
  if (valid && !changed) return name;
  QString out;
  out.reserve(n + 1);
  for (qsizetype i = 0, units = 1; i < n; i += units) {
    const char32_t c = codeAt(i, units);
    if (i == 0 && !IsNameStart(c)) out += u'_';
    if (!IsNameChar(c))
      out += u'_';
    else if (units == 2)
      out += QStringView(name).mid(i, 2);
    else
      out += QChar(char16_t(c));
  }
  if (out.isEmpty()) out += u'_';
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
    : TSeriesData(chart, series), FEncoding(KivDefaultXMLEncoding()) {
  FIncludeHeader = true;
}

bool TSeriesDataXML::IsEncodingStored() const {
  return !FEncoding.isEmpty() && FEncoding != KivDefaultXMLEncoding();
}

// Writes one XML document as UTF-8, in blocks to a stream or whole into a string: a series of a
// million points, or a value-list name of megabytes repeated on every point, is never held as
// one text.
class TSeriesDataXML::TDocument {
 public:
  TDocument(TSeriesDataXML& data, TStream* stream) : FData(data), FStream(stream) {
    if (FStream) FOut.reserve(kBlock + 4096);
  }

  std::string Document() {
    FData.Prepare();
    // The bytes are UTF-8 whatever the property says: the declaration names what is written.
    if (FData.FIncludeHeader) {
      FOut += "<?xml version=\"1.0\"";
      if (!FData.FEncoding.isEmpty()) {
        FOut += " encoding=\"";
        FOut += KivSeriesDataXMLEncoding().toStdString();
        FOut += '"';
      }
      FOut += "?>\r\n";
    }
    if (FData.FSeries) {
      Series(FData.FSeries);
    } else {
      FOut += "<chart>\r\n";
      for (TChartSeries* s : FData.ExportedSeries()) Series(s);
      FOut += "</chart>";
    }
    Flush();
    return std::move(FOut);
  }

 private:
  static constexpr size_t kBlock = 256 * 1024;

  void Flush() {
    if (!FStream || FOut.empty()) return;
    FStream->WriteBuffer(FOut.data(), static_cast<int64_t>(FOut.size()));
    FOut.clear();
  }
  // A piece of a block or more (a name of megabytes) goes straight to the stream: appended it
  // would first double the buffer.
  void Put(const char* data, size_t size) {
    if (FStream && size >= kBlock) {
      Flush();
      FStream->WriteBuffer(data, static_cast<int64_t>(size));
      return;
    }
    FOut.append(data, size);
  }
  void Put(const std::string& piece) { Put(piece.data(), piece.size()); }
  void Put(const QByteArray& piece) { Put(piece.constData(), size_t(piece.size())); }
  void Text(const QString& text) { Put(KivEscapeXML(text).toStdString()); }

  void Series(TChartSeries* s) {
    FOut += "<series title=\"";
    Text(SeriesTitleOrName(s));
    FOut += "\" type=\"";
    Text(GetGallerySeriesName(s));
    FOut += "\" color=\"";
    FOut += SeriesDataColorText(s->GetSeriesColor()).toStdString();
    FOut += "\">\r\n<points count=\"";
    FOut += std::to_string(s->Count());
    FOut += "\">\r\n";
    // The value attributes, named once per series: each name distinct from the others and
    // from the index, text and colour attributes of the same element.
    std::vector<const TChartValueList*> lists;
    if (FData.HasFlag(tfNoMandatory)) lists.push_back(s->NotMandatoryValueList());
    lists.push_back(s->MandatoryValueList());
    const TChartValueLists& all = s->ValuesLists();
    for (int l = 2; l < all.Count(); ++l) lists.push_back(all[l]);
    // Kept as UTF-8 only: a name of megabytes is held once, not once more in UTF-16.
    std::vector<QByteArray> taken;
    if (FData.FShowIndexColumn) taken.push_back(QByteArrayLiteral("index"));
    if (FData.HasFlag(tfLabel)) taken.push_back(QByteArrayLiteral("text"));
    if (FData.HasFlag(tfColor)) taken.push_back(QByteArrayLiteral("color"));
    std::vector<QByteArray> names;
    for (const TChartValueList* list : lists) {
      const QByteArray name = KivXMLAttributeName(list->Name()).toUtf8();
      QByteArray unique = name;
      for (int k = 2; std::find(taken.begin(), taken.end(), unique) != taken.end(); ++k)
        unique = name + '_' + QByteArray::number(k);
      taken.push_back(unique);
      names.push_back(unique);
    }
    for (int i = 0; i < s->Count(); ++i) {
      FOut += "<point ";
      if (FData.FShowIndexColumn) {
        FOut += "index=\"";
        FOut += std::to_string(i);
        FOut += '"';
      }
      if (FData.HasFlag(tfLabel)) {
        FOut += " text=\"";
        Text(s->GetXLabel(i));
        FOut += '"';
      }
      if (FData.HasFlag(tfColor)) {
        FOut += " color=\"";
        FOut += SeriesDataColorText(s->GetValueColor(i)).toStdString();
        FOut += '"';
      }
      for (size_t l = 0; l < lists.size(); ++l) {
        FOut += ' ';
        Put(names[l]);
        FOut += "=\"";
        AppendFloatText(FOut, lists[l]->GetValue(i));
        FOut += '"';
      }
      FOut += "/>\r\n";
      if (FOut.size() >= kBlock) Flush();
    }
    FOut += "</points>\r\n</series>\r\n\r\n";
  }

  TSeriesDataXML& FData;
  TStream* FStream;
  std::string FOut;
};

QString TSeriesDataXML::AsString() {
  return QString::fromStdString(TDocument(*this, nullptr).Document());
}

void TSeriesDataXML::SaveToStream(TStream& stream) {
  TDocument(*this, &stream).Document();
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

QString TSeriesDataHTML::HeaderText() const {
  const QString crlf = QStringLiteral("\r\n");
  // The bytes are UTF-8: without the meta element a browser guesses another encoding and shows
  // every non-Latin name and label garbled.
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
  return out;
}

QString TSeriesDataHTML::AsString() {
  // The rows' cells come first: Prepare sets the flags the header row needs.
  const QString rows = TSeriesData::AsString();
  return HeaderText() + rows + QStringLiteral("\r\n</table>");
}

void TSeriesDataHTML::SaveToStream(TStream& stream) {
  constexpr size_t kBlock = 256 * 1024;
  Prepare();
  std::string out = HeaderText().toStdString();
  const auto flush = [&] {
    stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
    out.clear();
  };
  const int n = MaxSeriesCount();
  for (int i = 0; i < n; ++i) {
    out += PointToString(i).toStdString();
    out += "\r\n";
    if (out.size() >= kBlock) flush();
  }
  out += "\r\n</table>";
  flush();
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
