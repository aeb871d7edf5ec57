#include "KivHTML.h"

#include <QFileInfo>
#include <QHash>

#include "KiCanvas.h"
#include "SysUtils.h"

std::unique_ptr<TGraphic> (*GraphicFileExtension)(const QString& extension) = nullptr;
int (*GraphicDownload)(const QString& source, QByteArray& data) = nullptr;

namespace {

// Pictures of image tags by source; a null entry is a source that failed.
QHash<QString, std::shared_ptr<TGraphic>>& ImageCache() {
  static QHash<QString, std::shared_ptr<TGraphic>> cache;
  return cache;
}

QString Unquote(QString v) {
  v = v.trimmed();
  if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
    v = v.mid(1, v.size() - 2).trimmed();
  return v;
}

// name=value pairs; a value runs to the last blank before the next "=".
QList<QPair<QString, QString>> ParseAttributes(QString s) {
  QList<QPair<QString, QString>> out;
  const int n = s.count('=');
  for (int i = 0; i < n; ++i) {
    const int e = s.indexOf('=');
    const QString name = s.left(e).trimmed().toUpper();
    QString rest = s.mid(e + 1);
    const int next = rest.indexOf('=');
    QString value;
    if (next >= 0 && i < n - 1) {
      int sp = rest.lastIndexOf(' ', next);
      if (sp < 0) sp = next;
      value = rest.left(sp);
      s = rest.mid(sp);
    } else {
      value = rest;
      s.clear();
    }
    out.append({name, Unquote(value)});
  }
  return out;
}

}  // namespace

TColor KivStringToColor(const QString& s) {
  const std::string t = s.trimmed().toStdString();
  int64_t v = 0;
  if (IdentToColor(t, v) || TryStrToInt64(t, v)) return static_cast<TColor>(static_cast<uint32_t>(v));
  throw std::invalid_argument("'" + t + "' is not a valid integer value");
}

namespace {

TColor HtmlColor(const QString& value) {
  const QString v = value.trimmed().toUpper();
  if (v == "BLACK") return 0x000000;
  if (v == "RED") return 0x0000FF;
  if (v == "BLUE") return 0xFF0000;
  if (v == "YELLOW") return 0x00FFFF;
  if (v == "WHITE") return 0xFFFFFF;
  if (v == "GREEN") return 0x008000;
  if (v == "LIME") return 0x00FF00;
  if (v.startsWith('#')) {
    bool ok = false;
    const unsigned rgb = v.mid(1, 6).toUInt(&ok, 16);
    if (!ok) throw HtmlParserException("Invalid color: " + value);
    return RGBColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
  }
  try {
    return KivStringToColor(value.trimmed());
  } catch (const std::invalid_argument& e) {
    throw HtmlParserException(QString::fromStdString(e.what()));
  }
}

struct HtmlWalk {
  TKivCanvas* c;
  int lineStart;
  int x, y;
  int top;
  int lineHeight;
  bool center = false;
  bool draw;
  TSize result;
  bool lastPushedFont = false;
  // Kept per text: a text never leaves fonts or styles behind for the next.
  QStringList fontStack;
  QStringList styleStack;

  TFont* F() { return c->Font(); }

  void PushFont() {
    TFont* f = F();
    QStringList words;
    if (f->Style() & FontStyleBit(fsBold)) words << "BOLD";
    if (f->Style() & FontStyleBit(fsItalic)) words << "ITALIC";
    if (f->Style() & FontStyleBit(fsUnderline)) words << "UNDERLINE";
    if (f->Style() & FontStyleBit(fsStrikeOut)) words << "STRIKE";
    fontStack.append(QString("<FONT size=%1 name=%2 color=%3 weight=%4>")
                         .arg(f->Size())
                         .arg(f->Name())
                         .arg(ColorToRGB(f->Color()))
                         .arg(words.isEmpty() ? QStringLiteral("NORMAL") : words.join(", ")));
  }

  void PopFont() {
    if (fontStack.isEmpty()) return;
    ApplyFont(fontStack.takeLast());
  }

  void ApplyFont(const QString& tag) {
    TFont* f = F();
    for (const auto& [name, value] : ParseAttributes(tag.mid(6, tag.size() - 7))) {
      if (name == "NAME" || name == "FAMILY") {
        f->SetName(value);
      } else if (name == "SIZE") {
        const int v = value.toInt();
        if (value.startsWith('+') || value.startsWith('-'))
          f->SetSize(f->Size() + v);
        else
          f->SetSize(v);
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

  void NewLine() {
    x = lineStart;
    lineHeight = 0;
  }

  void Text(QString t) {
    if (t.startsWith("\r\n")) {
      t = t.mid(2);
      NewLine();
    }
    t.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&").replace("&quot;", "\"");
    bool brk = false;
    if (t.endsWith("\r\n")) {
      t.chop(2);
      brk = true;
    }
    if (!t.isEmpty()) {
      const int tw = c->TextWidth(t), th = c->TextHeight(t);
      if (center) x = (c->CanvasBounds.Left + c->CanvasBounds.Right) / 2 - tw / 2;
      int ty = y;
      if (lineHeight == 0) {
        lineHeight = c->GetFontHeight();
        y += lineHeight;
        ty = y;
      } else if (th < lineHeight) {
        // A smaller text sits on the bottom of the line; the line top stays.
        ty = y + (lineHeight - th - 1);
      }
      if (draw) c->TextOut(x, ty, t);
      x += tw;
      lineHeight = std::max(lineHeight, th);
      result.cx = std::max(result.cx, x - lineStart);
      result.cy = std::max(result.cy, y - top + lineHeight);
    }
    if (brk) NewLine();
  }

  void Placeholder(int w, int h) {
    if (!draw) return;
    if (w == 0) w = 40;
    if (h == 0) h = 40;
    TPen* pen = c->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(clRed);
    c->Brush()->SetBitmap(nullptr);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(x, y, x + w, y + h);
    c->Line(x, y, x + w, y + h);
    c->Line(x + w, y, x, y + h);
  }

  void Image(const QString& tag) {
    QString s = tag.mid(5);
    if (s.startsWith("\r\n")) s = s.mid(2);
    if (s.endsWith('>')) s.chop(1);
    int w = 0, h = 0;
    QString src;
    for (const auto& [name, value] : ParseAttributes(s)) {
      if (name == "WIDTH")
        w = value.toInt();
      else if (name == "HEIGHT")
        h = value.toInt();
      else if (name == "SRC")
        src = value;
    }
    std::shared_ptr<TGraphic> g;
    if (!src.isEmpty()) {
      auto& cache = ImageCache();
      auto it = cache.find(src);
      if (it != cache.end()) {
        g = it.value();
      } else {
        const QString ext = "." + QFileInfo(src).suffix().toUpper();
        std::unique_ptr<TGraphic> made = GraphicFileExtension ? GraphicFileExtension(ext) : nullptr;
        if (made && GraphicDownload) {
          QByteArray data;
          try {
            if (GraphicDownload(src, data) == 0 && !data.isEmpty() && made->LoadFromData(data))
              g = std::shared_ptr<TGraphic>(std::move(made));
          } catch (...) {
            g.reset();
          }
        }
        cache.insert(src, g);  // a failure is remembered too
      }
    }
    if (!g || g->Empty()) {
      Placeholder(w, h);
      return;
    }
    if (w == 0) w = g->Width();
    if (h == 0) h = g->Height();
    if (draw) {
      if (g->Width() == w && g->Height() == h)
        c->Draw(x, y, g.get());
      else
        c->StretchDraw(TRect{x, y, x + w, y + h}, g.get());
    }
    x += w;
    y += h;
    result.cx = std::max(result.cx, x - lineStart);
    result.cy = std::max(result.cy, y - top);
  }

  void Tag(const QString& token) {
    const QString t = token.toUpper();
    bool pushed = false;
    if (t == "<BR>" || t == "<P>") {
      NewLine();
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
      F()->SetSize(F()->Size() + (t == "<BIG>" ? 2 : -2));
    } else if (t.size() == 4 && t.startsWith("<H") && t[2] >= '1' && t[2] <= '6' && t[3] == '>') {
      static const int sizes[6] = {48, 36, 24, 18, 12, 8};
      PushFont();
      pushed = true;
      F()->SetSize(sizes[t[2].unicode() - '1']);
    } else if (t == "</BIG>" || t == "</SMALL>" ||
               (t.size() == 5 && t.startsWith("</H") && t[3] >= '1' && t[3] <= '6' && t[4] == '>')) {
      PopFont();
    } else if (t == "<SUB>") {
      PushFont();
      pushed = true;
      F()->SetSize(F()->Size() / 2);
      y += c->GetFontHeight();
    } else if (t == "</SUB>") {
      PopFont();
      y -= c->GetFontHeight();
    } else if (t == "<SUPER>") {
      PushFont();
      pushed = true;
      F()->SetSize(F()->Size() / 2);
      y -= c->GetFontHeight() / 2;
    } else if (t == "</SUPER>") {
      PopFont();
      y += c->GetFontHeight() / 2;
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
      ApplyFont(token);
    } else if (t.startsWith("</FONT")) {
      PopFont();
    } else if (t == "</>") {
      if (lastPushedFont) {
        PopFont();
      } else if (!styleStack.isEmpty()) {
        const QString open = styleStack.takeLast();
        Tag("</" + open.mid(1));
      }
    } else if (t == "<HR>") {
      x = lineStart;
      if (draw) {
        TPen* pen = c->Pen();
        pen->SetStyle(psSolid);
        pen->SetWidth(1);
        pen->SetColor(clGray);
        c->Line(x, y, x + 100, y);
      }
      y += c->GetFontHeight();
    } else if (t.startsWith("<IMG ") || t.startsWith("<IMG\r\n")) {
      Image(token);
    } else {
      Text(token);
      return;
    }
    lastPushedFont = pushed;
  }

  void Run(const QString& text) {
    QString rest = text;
    while (!rest.isEmpty()) {
      const int lt = rest.indexOf('<');
      QString token;
      if (lt < 0) {
        token = rest;
        rest.clear();
      } else if (lt == 0) {
        const int gt = rest.indexOf('>');
        if (gt < 0) throw HtmlParserException("Missing > at " + rest.mid(1));
        token = rest.left(gt + 1);
        rest = rest.mid(gt + 1);
        Tag(token);
        continue;
      } else {
        token = rest.left(lt);
        rest = rest.mid(lt);
      }
      Text(token);
    }
  }
};

TSize Walk(TKivCanvas* canvas, int X, int Y, const QString& text, bool draw) {
  TFont saved;
  saved.AssignFont(*canvas->Font());
  HtmlWalk w{canvas, X, X, Y, Y, 0, false, draw, TSize{0, 0}, false, {}, {}};
  w.lineHeight = canvas->GetFontHeight();
  auto restore = [&] {
    if (!(canvas->Font()->Name() == saved.Name() && canvas->Font()->Height() == saved.Height() &&
          canvas->Font()->Style() == saved.Style() && canvas->Font()->Color() == saved.Color()))
      canvas->Font()->AssignFont(saved);
  };
  try {
    w.Run(text);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return w.result;
}

}  // namespace

void HtmlTextOut(TKivCanvas* canvas, int X, int Y, const QString& text) {
  Walk(canvas, X, Y, text, true);
}

TSize HtmlTextExtent(TKivCanvas* canvas, const QString& text) {
  return Walk(canvas, 0, 0, text, false);
}

void HtmlClearImageCache() {
  ImageCache().clear();
}
