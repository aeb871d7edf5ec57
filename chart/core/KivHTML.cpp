#include "KivHTML.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "KiCanvas.h"
#include "ScopeGuard.h"
#include "SysErrors.h"
#include "SysUtils.h"

std::unique_ptr<TGraphic> (*GraphicFileExtension)(const QString& extension) = nullptr;
int (*GraphicDownload)(const QString& source, QByteArray& data) = nullptr;

namespace {

QString Unquote(QString v) {
  v = v.trimmed();
  if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
    v = v.mid(1, v.size() - 2).trimmed();
  return v;
}

// name=value pairs; a value runs to the last blank before the next "=".
// One pass over the tag, whatever the number of pairs.
QList<QPair<QString, QString>> ParseAttributes(QStringView s) {
  QList<QPair<QString, QString>> out;
  std::vector<qsizetype> eq;
  for (qsizetype i = 0; i < s.size(); ++i)
    if (s[i] == u'=') eq.push_back(i);
  qsizetype start = 0;
  for (size_t i = 0; i < eq.size(); ++i) {
    const QString name = s.mid(start, eq[i] - start).trimmed().toString().toUpper();
    QStringView value;
    if (i + 1 < eq.size()) {
      qsizetype sp = eq[i + 1];
      for (qsizetype k = eq[i + 1] - 1; k > eq[i]; --k)
        if (s[k] == u' ') {
          sp = k;
          break;
        }
      value = s.mid(eq[i] + 1, sp - eq[i] - 1);
      start = sp;
    } else {
      value = s.mid(eq[i] + 1);
    }
    out.append({name, value.trimmed().toString()});
  }
  return out;
}

// The font and style stacks are shared by every text: a text that leaves a font or a style
// open leaves it for the next one. A pushed font also keeps the baseline offset it replaced.
struct TPushedFont {
  QString tag;
  int shift;
};
std::vector<TPushedFont>& FontStack() {
  static std::vector<TPushedFont> stack;
  return stack;
}
QStringList& StyleStack() {
  static QStringList stack;
  return stack;
}

}  // namespace

TColor KivStringToColor(const QString& s) {
  const std::string t = s.trimmed().toStdString();
  int64_t v = 0;
  if (IdentToColor(t, v) || TryStrToInt64(t, v)) return static_cast<TColor>(static_cast<uint32_t>(v));
  throw std::invalid_argument("'" + t + "' is not a valid integer value");
}

namespace {

// The picture of an image tag's source, or null for the placeholder. The hooks are asked at every
// draw: a source that failed once (a file not yet written, a host not yet up) shows once it can
// be had.
std::unique_ptr<TGraphic> LoadImage(const QString& src) {
  const QString ext = "." + QFileInfo(src).suffix().toUpper();
  std::unique_ptr<TGraphic> g = GraphicFileExtension ? GraphicFileExtension(ext) : nullptr;
  if (!g) return nullptr;
  bool loaded = false;
  if (GraphicDownload) {
    QByteArray data;
    try {
      loaded = GraphicDownload(src, data) == 0 && !data.isEmpty() && g->LoadFromData(data);
    } catch (...) {
      loaded = false;  // a picture that fails to load shows the placeholder
    }
  }
  return loaded ? std::move(g) : nullptr;
}

// A number of a tag; one that is none fails the text as any number read from a text does.
int64_t HtmlInteger(const QString& value) {
  int64_t v = 0;
  if (!TryStrToInt64(value.toStdString(), v))
    throw EConvertError("'" + value.toStdString() + "' is not a valid integer value");
  return v;
}

TColor HtmlColor(const QString& value) {
  const QString v = value.trimmed().toUpper();
  if (v == "BLACK") return 0x000000;
  if (v == "RED") return 0x0000FF;
  if (v == "BLUE") return 0xFF0000;
  if (v == "YELLOW") return 0x00FFFF;
  if (v == "WHITE") return 0xFFFFFF;
  if (v == "GREEN") return 0x008000;
  if (v == "LIME") return 0x00FF00;
  try {
    if (v.startsWith('#')) {
      const uint32_t rgb = uint32_t(KivStringToColor("$" + v.mid(1, 6)));
      return RGBColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
    }
    return KivStringToColor(value.trimmed());
  } catch (const std::invalid_argument& e) {
    throw EConvertError(e.what());
  }
}

// One walk over the text: tokens are cut at '<' and '>' by position, never by
// copying the rest. Each line is collected as runs and laid out when it ends,
// so that every run of a line shares one baseline: the line is as tall as its
// tallest run (the first line at least as tall as the font the text starts
// with), and raised or lowered runs (sub- and superscript) only move
// themselves. Moved as single steps of y, a smaller run would push every run
// after it lower, and closing a subscript (up by the restored, larger font's
// height) would lift the rest of the line above the text before it.
struct HtmlWalk {
  // Sizes and positions stay far inside int, whatever a tag asks for.
  static constexpr int kMaxExtent = 1 << 20;
  static constexpr int kMaxFontSize = 4096;

  struct Piece {
    enum Kind { rkText, rkPlaceholder } kind = rkText;
    QString text;
    std::unique_ptr<TFont> font;
    int64_t x = 0;
    int64_t y = 0;  // a placeholder's top
    int width = 0, ascent = 0, descent = 0;
    int shift = 0;  // baseline offset of the run, downwards
    int w = 0, h = 0;
  };

  TKivCanvas* c;
  int64_t lineStart;
  int64_t x;
  int64_t top;     // top of the line being collected
  int64_t origin;  // the Y given
  bool draw;
  bool center = false;
  int shift = 0;
  TSize result{0, 0};
  bool lastPushedFont = false;
  // A line is open until a line break; the next text after a break starts a line below, by
  // the height of the line laid out before it (-1: none, the font height).
  bool open = true;
  int64_t advance = -1;
  // The first line is at least as tall as the font the text starts with.
  bool firstLine = true;
  int seedAscent = 0, seedDescent = 0;
  std::vector<TPushedFont>& fontStack = FontStack();
  QStringList& styleStack = StyleStack();
  std::vector<Piece> line;

  HtmlWalk(TKivCanvas* canvas, int X, int Y, bool drawing)
      : c(canvas), lineStart(X), x(X), top(Y), origin(Y), draw(drawing) {
    seedAscent = Ascent();
    seedDescent = std::max(0, c->GetFontHeight() - seedAscent);
  }

  TFont* F() { return c->Font(); }
  static int ClampInt(int64_t v) { return int(std::clamp<int64_t>(v, -kMaxExtent * 64LL, kMaxExtent * 64LL)); }
  int Ascent() { return QFontMetrics(F()->ToQFont()).ascent(); }
  void SetSize(int64_t size) { F()->SetSize(int(std::clamp<int64_t>(size, 1, kMaxFontSize))); }

  void PushFont() {
    TFont* f = F();
    QStringList words;
    if (f->Style() & FontStyleBit(fsBold)) words << "BOLD";
    if (f->Style() & FontStyleBit(fsItalic)) words << "ITALIC";
    if (f->Style() & FontStyleBit(fsUnderline)) words << "UNDERLINE";
    if (f->Style() & FontStyleBit(fsStrikeOut)) words << "STRIKE";
    fontStack.push_back({QString("<FONT size=%1 name=%2 color=%3 weight=%4>")
                             .arg(f->Size())
                             .arg(f->Name())
                             .arg(f->Color())
                             .arg(words.isEmpty() ? QStringLiteral("NORMAL") : words.join(", ")),
                         shift});
  }

  void PopFont() {
    if (fontStack.empty()) return;
    TPushedFont p = std::move(fontStack.back());
    fontStack.pop_back();
    shift = p.shift;
    ApplyFont(p.tag);
  }

  void ApplyFont(const QString& tag) {
    TFont* f = F();
    for (const auto& [name, value] : ParseAttributes(QStringView(tag).mid(6, tag.size() - 7))) {
      if (name == "NAME" || name == "FAMILY") {
        f->SetName(value);
      } else if (name == "SIZE") {
        const int64_t v = HtmlInteger(value);
        if (value.startsWith('+') || value.startsWith('-'))
          SetSize(f->Size() + std::clamp<int64_t>(v, -kMaxFontSize, kMaxFontSize));
        else
          SetSize(v);
      } else if (name == "COLOR") {
        f->SetColor(HtmlColor(value));
      } else if (name == "WEIGHT") {
        // One style word, or several joined by commas (as a pushed font writes them).
        TFontStyles st = 0;
        for (const QString& w0 : value.split(',')) {
          const QString w = w0.trimmed().toUpper();
          if (w == "BOLD")
            st |= FontStyleBit(fsBold);
          else if (w == "ITALIC")
            st |= FontStyleBit(fsItalic);
          else if (w == "STRIKE")
            st |= FontStyleBit(fsStrikeOut);
          else if (w == "UNDERLINE")
            st |= FontStyleBit(fsUnderline);
          else if (w != "NORMAL")
            throw HtmlParserException("Unknown field in FONT WEIGHT=" + value);
        }
        f->SetStyle(st);
      } else {
        throw HtmlParserException("Unknown field in FONT: " + name);
      }
    }
  }

  void AddStyle(TFontStyle s) { F()->SetStyle(F()->Style() | FontStyleBit(s)); }
  void RemoveStyle(TFontStyle s) { F()->SetStyle(F()->Style() & ~FontStyleBit(s)); }

  void Extend(int64_t right, int64_t bottom) {
    result.cx = std::max(result.cx, ClampInt(right - lineStart));
    result.cy = std::max(result.cy, ClampInt(bottom - origin));
  }

  // Lays out and draws the collected line at the line's top; the next line begins below it
  // (at the next text) by the height the line took.
  void Flush() {
    if (line.empty()) return;
    bool hasText = false;
    int ascent = firstLine ? seedAscent : 0, descent = firstLine ? seedDescent : 0;
    for (const Piece& r : line) {
      if (r.kind == Piece::rkPlaceholder) continue;
      hasText = true;
      ascent = std::max(ascent, r.ascent - r.shift);
      descent = std::max(descent, r.descent + r.shift);
    }
    if (!hasText) {
      // Placeholders alone take no room: the line keeps what it had.
      if (draw) DrawLine(top);
      line.clear();
      return;
    }
    const int64_t baseline = top + ascent;
    if (draw) DrawLine(baseline);
    line.clear();
    advance = ascent + descent;
    Extend(lineStart, top + advance);
  }

  // A line break: the line ends, x goes back to the line start.
  void Break() {
    x = lineStart;
    firstLine = false;
    if (!open) return;
    Flush();
    open = false;
  }

  // The first text after a break starts the next line.
  void StartLine() {
    if (open) return;
    top += advance >= 0 ? advance : c->GetFontHeight();
    advance = -1;
    open = true;
  }

  void DrawLine(int64_t baseline) {
    TFont current;
    current.AssignFont(*F());
    for (const Piece& r : line) {
      const int rx = ClampInt(r.x);
      const int ry = ClampInt(baseline + r.shift - r.ascent);
      switch (r.kind) {
        case Piece::rkText:
          F()->AssignFont(*r.font);
          c->TextOut(rx, ry, r.text);
          break;
        case Piece::rkPlaceholder:
          DrawPlaceholder(rx, ClampInt(r.y), r.w, r.h);
          break;
      }
    }
    F()->AssignFont(current);
  }

  void AddRun(Piece r) {
    StartLine();
    x += r.width;
    Extend(x, top);
    line.push_back(std::move(r));
  }

  void Text(QStringView token) {
    if (token.startsWith(u"\r\n")) {
      // A line break of its own, one font height further down than a <BR>.
      token = token.mid(2);
      Break();
      StartLine();
      open = false;
    }
    bool brk = false;
    if (token.endsWith(u"\r\n")) {
      token.chop(2);
      brk = true;
    }
    QString t = token.toString();
    t.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&").replace("&quot;", "\"");
    if (!t.isEmpty()) {
      Piece r;
      r.kind = Piece::rkText;
      r.width = c->TextWidth(t);
      r.ascent = Ascent();
      r.descent = std::max(0, c->TextHeight(t) - r.ascent);
      r.shift = shift;
      if (center) x = (c->CanvasBounds.Left + c->CanvasBounds.Right) / 2 - r.width / 2;
      StartLine();
      r.x = x;
      if (draw) {
        r.font = std::make_unique<TFont>();
        r.font->AssignFont(*F());
      }
      r.text = std::move(t);
      AddRun(std::move(r));
    }
    if (brk) Break();
  }

  void DrawPlaceholder(int px, int py, int w, int h) {
    TPen* pen = c->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(clRed);
    c->Brush()->SetBitmap(nullptr);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(px, py, px + w, py + h);
    c->Line(px, py, px + w, py + h);
    c->Line(px + w, py, px, py + h);
  }

  static int ImageSize(const QString& v) { return int(std::clamp<int64_t>(HtmlInteger(v), 0, kMaxExtent)); }

  void Image(QStringView tag) {
    QStringView s = tag.mid(5);
    if (s.startsWith(u"\r\n")) s = s.mid(2);
    if (s.endsWith(u'>')) s.chop(1);
    int w = 0, h = 0;
    QString src;
    for (const auto& [name, value] : ParseAttributes(s)) {
      if (name == "WIDTH")
        w = ImageSize(value);
      else if (name == "HEIGHT")
        h = ImageSize(value);
      else if (name == "SRC")
        src = Unquote(value);
    }
    std::unique_ptr<TGraphic> g = src.isEmpty() ? nullptr : LoadImage(src);
    // After a line break the picture starts the new line: left at the y of the line before, it
    // would cover that line's text.
    StartLine();
    if (!g || g->Empty()) {
      // The placeholder stands where the picture would, and takes no room.
      Piece r;
      r.kind = Piece::rkPlaceholder;
      r.x = x;
      r.y = top;
      r.w = w == 0 ? 40 : w;
      r.h = h == 0 ? 40 : h;
      line.push_back(std::move(r));
      return;
    }
    if (w == 0) w = g->Width();
    if (h == 0) h = g->Height();
    // The picture hangs from the current y; what follows goes right of it and lower by its
    // height. The text before it keeps the y it had.
    Flush();
    if (draw) {
      const int px = ClampInt(x), py = ClampInt(top);
      if (g->Width() == w && g->Height() == h)
        c->Draw(px, py, g.get());
      else
        c->StretchDraw(TRect{px, py, ClampInt(int64_t(px) + w), ClampInt(int64_t(py) + h)}, g.get());
    }
    x += w;
    top += h;
    // Measured with the picture: a text of a picture alone would otherwise measure nothing and
    // its frame would not hold it.
    Extend(x, top);
  }

  // A grey rule at the top of the current line; what follows goes one font height lower. The
  // rule itself takes no room in the text's size.
  void Rule() {
    x = lineStart;
    Flush();
    if (draw) {
      TPen* pen = c->Pen();
      pen->SetStyle(psSolid);
      pen->SetWidth(1);
      pen->SetColor(clGray);
      const int ly = ClampInt(top), lx = ClampInt(lineStart);
      c->Line(lx, ly, lx + 100, ly);
    }
    top += c->GetFontHeight();
    if (open) advance = -1;
  }

  void Tag(QStringView token) {
    const QString t = token.toString().toUpper();
    bool pushed = false;
    if (t == "<BR>" || t == "<P>") {
      Break();
    } else if (t == "<B>" || t == "<BOLD>" || t == "<STRONG>") {
      AddStyle(fsBold);
      styleStack.append(t);
    } else if (t == "<I>") {
      AddStyle(fsItalic);
      styleStack.append(t);
    } else if (t == "<U>") {
      AddStyle(fsUnderline);
      styleStack.append(t);
    } else if (t == "<STRIKE>") {
      AddStyle(fsStrikeOut);
      styleStack.append(t);
    } else if (t == "</B>" || t == "</BOLD>" || t == "</STRONG>") {
      RemoveStyle(fsBold);
    } else if (t == "</I>") {
      RemoveStyle(fsItalic);
    } else if (t == "</U>") {
      RemoveStyle(fsUnderline);
    } else if (t == "</STRIKE>") {
      RemoveStyle(fsStrikeOut);
    } else if (t == "<BIG>" || t == "<SMALL>") {
      PushFont();
      pushed = true;
      SetSize(F()->Size() + (t == "<BIG>" ? 2 : -2));
    } else if (t.size() == 4 && t.startsWith("<H") && t[2] >= '1' && t[2] <= '6' && t[3] == '>') {
      static const int sizes[6] = {48, 36, 24, 18, 12, 8};
      PushFont();
      pushed = true;
      SetSize(sizes[t[2].unicode() - '1']);
    } else if (t == "<SUB>") {
      // Half size, lowered by its own font height.
      PushFont();
      pushed = true;
      SetSize(F()->Size() / 2);
      shift += c->GetFontHeight();
    } else if (t == "<SUPER>") {
      // Half size, raised by half its own font height.
      PushFont();
      pushed = true;
      SetSize(F()->Size() / 2);
      shift -= c->GetFontHeight() / 2;
    } else if (t == "</SUB>" || t == "</SUPER>") {
      PopFont();
    } else if (t == "<PRE>") {
      PushFont();
      pushed = true;
      ApplyFont(QStringLiteral("<FONT NAME=\"COURIER NEW\">"));
    } else if (t == "</PRE>") {
      PopFont();
    } else if (t == "<CENTER>") {
      center = true;
    } else if (t == "</CENTER>") {
      center = false;
    } else if (t.startsWith("<FONT ")) {
      PushFont();
      pushed = true;
      ApplyFont(token.toString());
    } else if (t.startsWith("</FONT")) {
      PopFont();
    } else if (t == "</>") {
      if (lastPushedFont) {
        PopFont();
      } else if (!styleStack.isEmpty()) {
        const QString open = styleStack.takeLast();
        Tag(QString("</" + open.mid(1)));
      }
    } else if (t == "<HR>") {
      Rule();
    } else if (t.startsWith("<IMG ")) {
      Image(token);
    } else {
      Text(token);
      return;
    }
    lastPushedFont = pushed;
  }

  void Run(const QString& text) {
    const QStringView all(text);
    qsizetype pos = 0;
    const qsizetype n = all.size();
    while (pos < n) {
      const qsizetype lt = all.indexOf(u'<', pos);
      if (lt == pos) {
        const qsizetype gt = all.indexOf(u'>', pos);
        if (gt < 0) {
          Flush();  // what came before the faulty tag is drawn
          throw HtmlParserException("Missing > at " + all.mid(pos + 1).toString());
        }
        try {
          Tag(all.mid(pos, gt + 1 - pos));
        } catch (...) {
          Flush();  // what came before the faulty tag is drawn
          throw;
        }
        pos = gt + 1;
      } else {
        const qsizetype end = lt < 0 ? n : lt;
        Text(all.mid(pos, end - pos));
        pos = end;
      }
    }
    Flush();
  }
};

TSize Walk(TKivCanvas* canvas, int X, int Y, const QString& text, bool draw, THtmlFault fault) {
  // The canvas' font comes back after the text: the legend draws all its items in the font it
  // set once, and an item that leaves a tag open (a bold or a size) would otherwise change
  // every item after it.
  TFont saved;
  saved.AssignFont(*canvas->Font());
  sysutils::ScopeGuard restore([&] {
    if (!(canvas->Font()->Name() == saved.Name() && canvas->Font()->Height() == saved.Height() &&
          canvas->Font()->Style() == saved.Style() && canvas->Font()->Color() == saved.Color()))
      canvas->Font()->AssignFont(saved);
  });
  HtmlWalk w(canvas, X, Y, draw);
  try {
    w.Run(text);
  } catch (const HtmlParserException&) {
    if (fault == THtmlFault::Raise) throw;
  } catch (const EConvertError&) {
    if (fault == THtmlFault::Raise) throw;
  }
  return w.result;
}

}  // namespace

void HtmlTextOut(TKivCanvas* canvas, int X, int Y, const QString& text, THtmlFault fault) {
  Walk(canvas, X, Y, text, true, fault);
}

TSize HtmlTextExtent(TKivCanvas* canvas, const QString& text, THtmlFault fault) {
  return Walk(canvas, 0, 0, text, false, fault);
}
