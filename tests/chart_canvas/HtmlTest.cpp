// HTML-subset texts, drawn on a recording canvas.
#include <gtest/gtest.h>

#include "CanvasTestUtil.h"
#include "KivHTML.h"
#include "SysErrors.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QRegularExpression>

namespace {
struct Html : ::testing::Test {
  Html() {
    c.Font()->SetName(kTestFont);
    c.Font()->SetSize(10);
    c.Font()->SetColor(clBlack);
    c.CanvasBounds = TRect{0, 0, 400, 300};
  }
  // The text of each TextOut in order.
  QStringList Texts() const {
    QStringList t;
    for (const QString& l : c.Log)
      if (l.startsWith("TextOut(")) t << l.section(',', 2, 2);
    return t;
  }
  QString Field(int i, const char* name) const {
    QStringList outs;
    for (const QString& l : c.Log)
      if (l.startsWith("TextOut(")) outs << l;
    const QString l = outs.value(i);
    const QString key = QString(name) + "=";
    const int at = l.indexOf(key);
    return l.mid(at + key.size()).section(QRegularExpression("[,)]"), 0, 0);
  }
  int X(int i) const { return TextOutArg(i, 0); }
  int Y(int i) const { return TextOutArg(i, 1); }
  int TextOutArg(int i, int k) const {
    int n = 0;
    for (const QString& l : c.Log)
      if (l.startsWith("TextOut(") && n++ == i) return l.mid(8).section(',', k, k).toInt();
    return -1;
  }
  TRecordingCanvas c;
};
}  // namespace

TEST_F(Html, StylesOnOneLine) {
  HtmlTextOut(&c, 5, 7, "a<B>b</B>c");
  EXPECT_EQ(Texts(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(Field(0, "style"), "");
  EXPECT_EQ(Field(1, "style"), "B");
  EXPECT_EQ(Field(2, "style"), "");
  EXPECT_EQ(Y(0), 7);
  EXPECT_EQ(Y(1), 7);
  EXPECT_EQ(Y(2), 7);
  EXPECT_EQ(X(0), 5);
  EXPECT_GT(X(1), X(0));
  EXPECT_GT(X(2), X(1));
}

TEST_F(Html, EntitiesAndUnknownTags) {
  HtmlTextOut(&c, 0, 0, "x&lt;y &amp; &quot;z&quot;&gt;");
  EXPECT_EQ(Texts(), (QStringList{"x<y & \"z\">"}));
  c.Log.clear();
  HtmlTextOut(&c, 0, 0, "<FOO>");
  EXPECT_EQ(Texts(), (QStringList{"<FOO>"}));
}

TEST_F(Html, HeadingRestoresTheFont) {
  HtmlTextOut(&c, 0, 0, "<H1>T</>u");
  EXPECT_EQ(Field(0, "size"), "48");
  EXPECT_EQ(Field(1, "size"), "10");
  EXPECT_EQ(c.Font()->Size(), 10);
}

TEST_F(Html, LineBreak) {
  const int h = c.GetFontHeight();
  HtmlTextOut(&c, 3, 10, "a<BR>b");
  EXPECT_EQ(X(1), 3);
  EXPECT_EQ(Y(1), 10 + h);
  const TSize ext = HtmlTextExtent(&c, "a<BR>b");
  EXPECT_EQ(ext.cy, 2 * h);  // both lines are measured
  // A token that starts with a line break moves down one font height more than a <BR>; a
  // break moves the next text, however many breaks come before it.
  const struct {
    const char* text;
    int lines;  // lines below the first that the last text starts
  } cases[] = {{"a<B>\r\nb", 2}, {"\r\nb", 2},      {"a<BR>\r\nb", 2}, {"<BR>b", 1},
               {"a<BR><BR>b", 1},  {"a\r\n<B>b", 1}, {"a<P>b", 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    c.Log.clear();
    HtmlTextOut(&c, 3, 10, k.text);
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(X(int(Texts().size()) - 1), 3);
    EXPECT_EQ(Y(int(Texts().size()) - 1), 10 + k.lines * h);
  }
}

TEST_F(Html, FontColoursAndNames) {
  HtmlTextOut(&c, 0, 0, "<FONT COLOR=#FF0000>r</FONT>k<FONT color=#00FF00 name=DejaVu Serif>g</FONT>");
  EXPECT_EQ(Field(0, "color"), "0000ff");
  EXPECT_EQ(Field(1, "color"), "000000");
  EXPECT_EQ(Field(2, "color"), "00ff00");
  EXPECT_EQ(Field(2, "name"), "DejaVu Serif");
  c.Log.clear();
  HtmlTextOut(&c, 0, 0, "<FONT SIZE=+4 COLOR=BLUE>big</FONT>");
  EXPECT_EQ(Field(0, "size"), "14");
  EXPECT_EQ(Field(0, "color"), "ff0000");
  // Quotes are part of a value: a quoted colour is no colour, a quoted name keeps them.
  c.Log.clear();
  HtmlTextOut(&c, 0, 0, "<PRE>mono</PRE><FONT NAME=\"DejaVu Serif\">q</FONT>");
  EXPECT_EQ(Field(0, "name"), "\"COURIER NEW\"");
  EXPECT_EQ(Field(1, "name"), "\"DejaVu Serif\"");
  EXPECT_THROW(HtmlTextOut(&c, 0, 0, "<FONT COLOR=\"#00FF00\">g</FONT>"), EConvertError);
  // A pushed font keeps its colour as it was, a system colour included.
  c.Log.clear();
  c.Font()->SetColor(clWindowText);
  HtmlTextOut(&c, 0, 0, "<BIG>x</>y");
  EXPECT_EQ(Field(1, "color"), QString("%1").arg(uint32_t(clWindowText), 6, 16, QChar('0')));
  c.Font()->SetColor(clBlack);
}

TEST_F(Html, NestedStylesUnderAPushedFont) {
  // The pushed font carries two style words; popping it must not fail.
  EXPECT_NO_THROW(HtmlTextOut(&c, 0, 0, "<B><I><BIG>x</>y"));
  EXPECT_EQ(Texts(), (QStringList{"x", "y"}));
  EXPECT_EQ(Field(1, "style"), "BI");
  EXPECT_EQ(Field(1, "size"), "10");
}

// Size tags close with </> or </FONT>: their own closing forms are no tags and show as text.
TEST_F(Html, ClosingFormsOfSizeTagsAreText) {
  for (const char* tag : {"BIG", "SMALL", "H1", "H6"}) {
    SCOPED_TRACE(tag);
    c.Log.clear();
    HtmlTextOut(&c, 0, 0, QString("<%1>x</%1>y</>z").arg(tag));
    EXPECT_EQ(Texts(), (QStringList{"x", QString("</%1>").arg(tag), "y", "z"}));
    EXPECT_EQ(Field(3, "size"), "10");
  }
}

// The font and style stacks are shared by all texts: what one leaves open, the next closes.
TEST_F(Html, TextsShareTheStacks) {
  HtmlTextOut(&c, 0, 0, "<SMALL>left open");
  EXPECT_EQ(c.Font()->Size(), 10);  // the canvas' font comes back
  c.Font()->SetSize(20);
  c.Log.clear();
  HtmlTextOut(&c, 0, 0, "a</FONT>b");  // pops the font the first text pushed
  EXPECT_EQ(Field(0, "size"), "20");
  EXPECT_EQ(Field(1, "size"), "10");
  c.Font()->SetSize(10);
  HtmlTextOut(&c, 0, 0, "<U>open");
  c.Font()->SetStyle(FontStyleBit(fsUnderline));
  c.Log.clear();
  HtmlTextOut(&c, 0, 0, "a</>b");  // </> closes the first text's <U>
  EXPECT_EQ(Field(0, "style"), "U");
  EXPECT_EQ(Field(1, "style"), "");
  c.Font()->SetStyle(0);
  HtmlTextOut(&c, 0, 0, "</FONT></FONT></></>");  // nothing left: nothing applied
}

TEST_F(Html, Errors) {
  try {
    HtmlTextOut(&c, 0, 0, "ok<B");
    FAIL() << "no exception";
  } catch (const HtmlParserException& e) {
    EXPECT_EQ(e.Message, "Missing > at B");
  }
  EXPECT_EQ(Texts(), (QStringList{"ok"}));
  try {
    HtmlTextOut(&c, 0, 0, "<FONT FOO=1>x</FONT>");
    FAIL() << "no exception";
  } catch (const HtmlParserException& e) {
    EXPECT_EQ(e.Message, "Unknown field in FONT: FOO");
  }
  try {
    HtmlTextOut(&c, 0, 0, "<FONT WEIGHT=HEAVY>x</FONT>");
    FAIL() << "no exception";
  } catch (const HtmlParserException& e) {
    EXPECT_EQ(e.Message, "Unknown field in FONT WEIGHT=HEAVY");
  }
  // Colours and sizes that are no numbers fail as any number read from a text does: with the
  // conversion error, the text drawn up to the faulty tag.
  const struct {
    const char* text;
    const char* message;
  } numbers[] = {{"ok<FONT COLOR=#GG0000>x", "'$GG0000' is not a valid integer value"},
                 {"ok<FONT COLOR=purplish>x", "'purplish' is not a valid integer value"},
                 {"ok<FONT SIZE=big>x", "'big' is not a valid integer value"},
                 {"ok<IMG SRC=a.zzz WIDTH=wide>", "'wide' is not a valid integer value"}};
  for (const auto& k : numbers) {
    SCOPED_TRACE(k.text);
    c.Log.clear();
    try {
      HtmlTextOut(&c, 0, 0, k.text);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), k.message);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a conversion error: " << e.what();
    }
    EXPECT_EQ(Texts(), (QStringList{"ok"}));
  }
  EXPECT_EQ(c.Font()->Size(), 10);
}

// The canvas draws a chart's texts: the faulty tag ends the text, what came before stays.
TEST_F(Html, AFaultyTagEndsAChartText) {
  const TSize ok = HtmlTextExtent(&c, "ok");
  for (const char* text : {"ok<B", "ok<FONT FOO=1>x</FONT>", "ok<FONT WEIGHT=HEAVY>x", "ok<FONT SIZE=big>x"}) {
    SCOPED_TRACE(text);
    c.Log.clear();
    EXPECT_NO_THROW(c.TextOut(0, 0, text, true));
    EXPECT_EQ(Texts(), (QStringList{"ok"}));
    TSize size{};
    EXPECT_NO_THROW(size = HtmlTextExtent(&c, text, THtmlFault::Stop));
    EXPECT_EQ(size.cx, ok.cx);
    EXPECT_EQ(size.cy, ok.cy);
    EXPECT_ANY_THROW(HtmlTextExtent(&c, text));
  }
  EXPECT_EQ(c.Font()->Size(), 10);
}

// A subscript goes down by its own font height, a superscript up by half of it; the text after
// them keeps the line's baseline.
TEST_F(Html, SubAndSuperscriptMoveOnlyThemselves) {
  const int h = c.GetFontHeight();
  const int ascent = QFontMetrics(c.Font()->ToQFont()).ascent();
  c.Font()->SetSize(5);
  const int smallHeight = c.GetFontHeight();
  const int smallAscent = QFontMetrics(c.Font()->ToQFont()).ascent();
  c.Font()->SetSize(10);
  HtmlTextOut(&c, 0, 20, "H<SUB>2</SUB>O a<SUPER>2</SUPER>b");
  ASSERT_EQ(Texts(), (QStringList{"H", "2", "O a", "2", "b"}));
  EXPECT_EQ(Field(1, "size"), "5");
  EXPECT_EQ(Field(3, "size"), "5");
  EXPECT_EQ(Y(2), Y(0));
  EXPECT_EQ(Y(4), Y(0));
  const int baseline = Y(0) + ascent;
  EXPECT_EQ(Y(1) + smallAscent, baseline + smallHeight);
  EXPECT_EQ(Y(3) + smallAscent, baseline - smallHeight / 2);
  // Measured like drawn: the subscript makes the line deeper, nothing more.
  const TSize ext = HtmlTextExtent(&c, "H<SUB>2</SUB>O");
  EXPECT_GT(ext.cy, h);
  EXPECT_LT(ext.cy, 2 * h);
}

// The first line is as tall as the font the text starts with: a smaller text alone sits on
// that font's baseline, and the text measures one font height.
TEST_F(Html, FirstLineStartsAtTheFontHeight) {
  const int h = c.GetFontHeight();
  const int ascent = QFontMetrics(c.Font()->ToQFont()).ascent();
  c.Font()->SetSize(8);
  const int smallAscent = QFontMetrics(c.Font()->ToQFont()).ascent();
  c.Font()->SetSize(10);
  HtmlTextOut(&c, 0, 20, "<SMALL>x</>");
  ASSERT_EQ(Texts(), (QStringList{"x"}));
  EXPECT_EQ(Field(0, "size"), "8");
  EXPECT_EQ(Y(0) + smallAscent, 20 + ascent);
  EXPECT_EQ(HtmlTextExtent(&c, "<SMALL>x</>").cy, h);
  // Tags alone measure nothing.
  EXPECT_EQ(HtmlTextExtent(&c, "<B></B>").cy, 0);
}

TEST_F(Html, LinesAreAsTallAsTheirTallestText) {
  HtmlTextOut(&c, 0, 0, "a<FONT SIZE=30>B</FONT>c<BR>d");
  ASSERT_EQ(Texts(), (QStringList{"a", "B", "c", "d"}));
  c.Font()->SetSize(30);
  const int big = c.TextHeight("B");
  c.Font()->SetSize(10);
  // One baseline: the small texts sit lower than the big one's top.
  EXPECT_GT(Y(0), Y(1));
  EXPECT_EQ(Y(0), Y(2));
  // The next line starts below the big text.
  EXPECT_GE(Y(3), Y(1) + big);
  EXPECT_EQ(HtmlTextExtent(&c, "a<FONT SIZE=30>B</FONT>c<BR>d").cy, big + c.GetFontHeight());
}

// The rule lies at the top of the current line; the text after it goes one font height lower.
TEST_F(Html, RuleAtTheLineTopThenDown) {
  const int h = c.GetFontHeight();
  const struct {
    const char* text;
    int ruleY, lastY;
  } cases[] = {{"a<HR>b", 10, 10 + h}, {"<HR>b", 10, 10 + h}, {"a<BR><HR>b", 10, 10 + 2 * h}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    c.Log.clear();
    HtmlTextOut(&c, 4, 10, k.text);
    EXPECT_EQ(c.Count(QString("MoveTo(4,%1)").arg(k.ruleY)), 1) << c.Log.join(" ").toStdString();
    EXPECT_EQ(c.Count(QString("LineTo(104,%1)").arg(k.ruleY)), 1);
    EXPECT_EQ(X(int(Texts().size()) - 1), 4);
    EXPECT_EQ(Y(int(Texts().size()) - 1), k.lastY);
  }
  // The rule takes no room of its own.
  const TSize rule = HtmlTextExtent(&c, "<HR>");
  EXPECT_EQ(rule.cx, 0);
  EXPECT_EQ(rule.cy, 0);
}

TEST_F(Html, HugeSizesAreClamped) {
  GraphicFileExtension = [](const QString&) { return std::make_unique<TGraphic>(); };
  GraphicDownload = [](const QString&, QByteArray& data) {
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::green);
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return 0;
  };
  const QString img = "<IMG SRC=big.png WIDTH=2147483647 HEIGHT=2147483647>";
  const TSize ext = HtmlTextExtent(&c, img + img + img + "x<FONT SIZE=+2147483647>y</FONT><FONT SIZE=-99999999999>z");
  EXPECT_GT(ext.cx, 0);
  EXPECT_GT(ext.cy, 0);
  EXPECT_EQ(c.Font()->Size(), 10);
  GraphicFileExtension = nullptr;
  GraphicDownload = nullptr;
}

namespace {
int gDownloads = 0;
int FailingDownload(const QString&, QByteArray&) {
  ++gDownloads;
  return 5;
}
int PngDownload(const QString&, QByteArray& data) {
  ++gDownloads;
  QImage img(12, 9, QImage::Format_RGB32);
  img.fill(Qt::green);
  QBuffer b(&data);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return 0;
}
std::unique_ptr<TGraphic> AnyGraphic(const QString& ext) {
  return ext == ".ZZZ" ? nullptr : std::make_unique<TGraphic>();
}
}  // namespace

TEST_F(Html, ImagesAndPlaceholders) {
  GraphicFileExtension = AnyGraphic;
  GraphicDownload = FailingDownload;
  gDownloads = 0;
  HtmlTextOut(&c, 10, 10, "<IMG SRC=x.zzz>");
  EXPECT_EQ(c.Log.first(), "Rectangle(10,10,50,50)");  // 40 x 40 placeholder
  c.Log.clear();
  // A source that failed is asked again at the next draw, and drawn once it can be had.
  const QString remote = "<IMG SRC=\"http://host/p.png\" WIDTH=20>";
  HtmlTextOut(&c, 0, 0, remote);
  HtmlTextOut(&c, 0, 0, remote);
  EXPECT_EQ(gDownloads, 2);
  EXPECT_EQ(c.Count("Rectangle(0,0,20,40)"), 2);
  c.Log.clear();
  GraphicDownload = PngDownload;
  gDownloads = 0;
  HtmlTextOut(&c, 0, 0, remote);
  EXPECT_EQ(gDownloads, 1);
  EXPECT_EQ(c.Log.filter("Draw(").value(0), "StretchDraw(0,0,20,9)");
  EXPECT_EQ(c.Count("Rectangle("), 0);
  c.Log.clear();
  gDownloads = 0;
  HtmlTextOut(&c, 5, 5, "a<IMG SRC=ok.png>t");
  // The picture hangs from the line's top after the text before it; the text after it goes on
  // to its right and lower by its height.
  const int wa = c.TextWidth("a");
  ASSERT_EQ(Texts(), (QStringList{"a", "t"}));
  EXPECT_EQ(c.Log.filter("Draw(").value(0), QString("Draw(%1,5,12x9)").arg(5 + wa));
  EXPECT_EQ(Y(0), 5);
  EXPECT_EQ(X(1), 5 + wa + 12);
  EXPECT_EQ(Y(1), 5 + 9);
  // A picture that loads is asked of the hooks every time.
  HtmlTextExtent(&c, "<IMG SRC=ok.png>");
  EXPECT_EQ(gDownloads, 2);
  c.Log.clear();
  HtmlTextOut(&c, 0, 0, "<IMG SRC=ok.png WIDTH=24 HEIGHT=18>");
  EXPECT_EQ(c.Log.first(), "StretchDraw(0,0,24,18)");
  // After a line break the picture starts the next line (at the y of the line before it would
  // cover that line's text).
  c.Log.clear();
  HtmlTextOut(&c, 0, 0, "a<BR><IMG SRC=ok.png>");
  EXPECT_EQ(c.Log.filter("Draw(").value(0), QString("Draw(0,%1,12x9)").arg(c.GetFontHeight()));
  // Measured with the picture.
  const TSize ext = HtmlTextExtent(&c, "<IMG SRC=ok.png>");
  EXPECT_EQ(ext.cx, 12);
  EXPECT_EQ(ext.cy, 9);
  GraphicFileExtension = nullptr;
  GraphicDownload = nullptr;
}

TEST_F(Html, ExtentMatchesTheDrawnWidth) {
  const TSize plain = HtmlTextExtent(&c, "abc");
  EXPECT_EQ(plain.cx, c.TextWidth("abc"));
  EXPECT_EQ(plain.cy, c.TextHeight("abc"));
  EXPECT_TRUE(c.Log.isEmpty());
  c.TextOut(0, 0, "<B>x</B>", true);
  EXPECT_EQ(Field(0, "style"), "B");
}
