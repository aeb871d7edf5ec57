// The link tool: what a click on its text opens (through the recording hook instead of the
// desktop), the hint over the text, the address as text, links on a hyperlink canvas, copying
// and its editor page.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTest>
#include <memory>

#include "Controls.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivLinkTool.h"
#include "KivLinkToolEdit.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "MessageDialog.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "ShownHint.h"
#include "ToolsChart.h"

namespace {
// A canvas that writes links instead of drawing their text.
class TLinksCanvas : public TKivRecordingCanvas, public ICanvasHyperlinks {
 public:
  void AddLink(int left, int top, const QString& text, const QString& url, const QString& hint) override {
    Links << QStringLiteral("%1,%2 %3 %4 %5").arg(left).arg(top).arg(text, url, hint);
  }
  QStringList Links;
};

struct Link : ::testing::Test {
  TToolsChart c;
  TLinkTool* tool = nullptr;
  QStringList opened;
  decltype(KivLinkToolOpenURL) savedOpen = KivLinkToolOpenURL;
  void SetUp() override {
    CancelHint();
    KivLinkToolOpenURL = [this](QWidget*, const QString& url) {
      opened << url;
      return true;
    };
    tool = c.Chart->Tools()->Add<TLinkTool>();
    tool->SetText("Orvane home");
    tool->SetLeft(60);
    tool->SetTop(40);
    c.Paint();
  }
  void TearDown() override {
    KivLinkToolOpenURL = savedOpen;
    CancelHint();
  }
  TPoint Inside() {
    const TRect r = tool->GetBounds();
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Click(TMouseButton button, TPoint p) {
    c.Chart->MouseDown(button, 0, p.x, p.y);
    c.Chart->MouseUp(button, 0, p.x, p.y);
  }
};
}  // namespace

TEST_F(Link, NewToolLooksLikeALink) {
  EXPECT_EQ(tool->Cursor(), crHandPoint);
  EXPECT_TRUE(tool->Shape()->Transparent());
  EXPECT_FALSE(tool->Shape()->Shadow()->Visible());
  EXPECT_EQ(tool->Shape()->Font()->Color(), clNavy);
  EXPECT_EQ(tool->Shape()->Font()->Style(), FontStyleBit(fsUnderline));
}

TEST_F(Link, ClickOpensTheAddressOrTheTextThatIsOne) {
  struct Case {
    const char* url;
    const char* text;
    TMouseButton button;
    QStringList opened;
  };
  const Case cases[] = {
      {"  http://orvane.test/kiv  ", "Orvane home", mbLeft, {"http://orvane.test/kiv"}},
      {"", " www.orvane.test ", mbLeft, {"http://www.orvane.test"}},
      {"", "Http://orvane.test", mbLeft, {"Http://orvane.test"}},
      {"", "Orvane home", mbLeft, {}},
      {"http://orvane.test", "Orvane home", mbRight, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.url) + "|" + k.text);
    opened.clear();
    tool->SetURL(k.url);
    tool->SetText(k.text);
    c.Paint();
    const double min = c.Chart->BottomAxis()->Minimum();
    const TPoint p = Inside();
    c.Chart->MouseDown(k.button, 0, p.x, p.y);
    c.Chart->MouseMove(ssLeft, p.x + 40, p.y + 40);
    c.Chart->MouseUp(k.button, 0, p.x + 40, p.y + 40);
    EXPECT_EQ(opened, k.opened);
    // A left click on the text never starts a zoom, even when it opens nothing.
    if (k.button == mbLeft) { EXPECT_EQ(c.Chart->BottomAxis()->Minimum(), min); }
  }
  // Beside the text nothing opens.
  opened.clear();
  tool->SetURL("http://orvane.test");
  Click(mbLeft, TPoint{tool->GetBounds().Right + 30, tool->GetBounds().Bottom + 30});
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Link, AddressBecomesTheTextOfAToolWithoutText) {
  tool->SetText("");
  tool->SetURL("http://orvane.test");
  EXPECT_EQ(tool->Text(), "http://orvane.test");
  tool->SetText("Kept");
  tool->SetURL("http://other.test");
  EXPECT_EQ(tool->Text(), "Kept");
}

TEST_F(Link, HintShowsOverTheTextAndTheChartsOwnComesBack) {
  c.Chart->SetHint("chart hint");
  tool->SetHint("Opens the home page");
  const TPoint p = Inside();
  c.Chart->MouseMove(0, p.x, p.y);
  EXPECT_EQ(c.Chart->Hint(), "Opens the home page");
  EXPECT_TRUE(c.Chart->ShowHint());
  EXPECT_EQ(ShownHint(), "Opens the home page");
  const int shown = HintActivations();
  c.Chart->MouseMove(0, p.x + 1, p.y);  // still over it: not shown again
  EXPECT_EQ(ShownHint(), "Opens the home page");
  EXPECT_EQ(HintActivations(), shown);
  c.Chart->MouseMove(0, tool->GetBounds().Right + 30, p.y + 50);
  EXPECT_EQ(c.Chart->Hint(), "chart hint");
  EXPECT_EQ(ShownHint(), "");
}

TEST_F(Link, HyperlinkCanvasGetsALinkInsteadOfText) {
  tool->SetURL("http://orvane.test");
  tool->SetHint("tip");
  auto* canvas = new TLinksCanvas;
  c.Chart->SetInternalCanvas(canvas);
  c.Chart->Draw();
  EXPECT_EQ(canvas->Links, QStringList{"60,40 Orvane home http://orvane.test tip"});
  EXPECT_FALSE(canvas->Log.join('\n').contains("Orvane home"));
}

TEST_F(Link, AssignCopiesAddressHintAndAnnotation) {
  tool->SetURL("http://orvane.test");
  tool->SetHint("tip");
  TLinkTool copy;
  copy.Assign(tool);
  EXPECT_EQ(copy.URL(), "http://orvane.test");
  EXPECT_EQ(copy.Hint(), "tip");
  EXPECT_EQ(copy.Text(), "Orvane home");
}

TEST_F(Link, PageEditsAddressHintAndTextAndOpensOnTheLinkTab) {
  tool->SetURL("http://orvane.test");
  tool->SetHint("tip");
  std::unique_ptr<QWidget> w(KivCreateFormByName(tool->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TLinkToolEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  EXPECT_EQ(page->EText->text(), "Orvane home");
  EXPECT_EQ(page->EURL->text(), "http://orvane.test");
  EXPECT_EQ(page->EHint->text(), "tip");
  EXPECT_EQ(tool->URL(), "http://orvane.test");  // filling wrote nothing else
  QTRY_COMPARE(page->PageControl1->currentWidget(), page->TabLink);
  page->EURL->setText("http://new.test");
  page->EHint->setText("new tip");
  page->EText->setText("New text");
  EXPECT_EQ(tool->URL(), "http://new.test");
  EXPECT_EQ(tool->Hint(), "new tip");
  EXPECT_EQ(tool->Text(), "New text");
}

// The address comes from a chart file, so a click must never hand the desktop a local file, a
// program or a script, however the file was made.
TEST_F(Link, OnlyNetworkAndMailAddressesOpenAfterASaveAndLoad) {
  struct Case {
    const char* url;
    const char* opened;  // nullptr: refused with a message
  };
  const Case cases[] = {
      {"https://orvane.test/a?b=1", "https://orvane.test/a?b=1"},
      {"HTTP://orvane.test", "HTTP://orvane.test"},
      {"mailto:service@orvane.test", "mailto:service@orvane.test"},
      {"WWW.orvane.test/x", "http://WWW.orvane.test/x"},
      {"file:///etc/passwd", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"javascript:alert(1)", nullptr},
      {"ftp://orvane.test/f", "ftp://orvane.test/f"},
      {"news:comp.lang.misc", "news:comp.lang.misc"},
      {"news://news.orvane.test/comp.lang.misc", "news://news.orvane.test/comp.lang.misc"},
      {"ftp://", nullptr},
      {"news:", nullptr},
      {"http://", nullptr},
      {"mailto:", nullptr},
      // A bare host name opens as the desktop reads it; a bare name of a program or of a file here
      // stays refused.
      {"example.com", "http://example.com"},
      {"orvane.test/page", "http://orvane.test/page"},
      {"orvane-intranet:8080/x", "http://orvane-intranet:8080/x"},
      {"ftp.orvane.test", "ftp://ftp.orvane.test"},
      {"sh", nullptr},
      {"//orvane.test/share", nullptr},
      {"C:\\Windows\\notepad.exe", nullptr},
  };
  std::vector<std::string> boxes;
  const ui::TMessageBoxProc previous = ui::SetMessageBoxProc([&](const ui::TMessageBox& box) {
    boxes.push_back(box.Text);
    return int(ui::mrOk);
  });
  auto restore = sysutils::ScopeGuard([&] { ui::SetMessageBoxProc(previous); });
  for (const Case& k : cases) {
    SCOPED_TRACE(k.url);
    tool->SetURL(k.url);
    TMemoryStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, true);
    stream.SetPosition(0);
    TToolsChart copy;
    TCustomAxisPanel* target = copy.Chart.get();
    LoadChartFromStream(target, stream);
    auto* loaded = dynamic_cast<TLinkTool*>(copy.Chart->Tools()->Get(copy.Chart->Tools()->Count() - 1));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->URL(), k.url);
    copy.Paint();
    opened.clear();
    boxes.clear();
    const TRect r = loaded->GetBounds();
    copy.Chart->MouseDown(mbLeft, 0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    copy.Chart->MouseUp(mbLeft, 0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    if (k.opened) {
      EXPECT_EQ(opened, QStringList{k.opened});
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(k.url), std::string::npos) << boxes[0];
    }
  }

  // A bare name that is a file in the working folder would read as a host name too.
  QTemporaryFile file(QStringLiteral("orvane-XXXXXX.pdf"));
  ASSERT_TRUE(file.open());
  const QString name = QFileInfo(file.fileName()).fileName();
  ASSERT_TRUE(QFileInfo::exists(name));
  tool->SetURL(name);
  c.Paint();
  opened.clear();
  boxes.clear();
  const TRect r = tool->GetBounds();
  c.Chart->MouseDown(mbLeft, 0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  c.Chart->MouseUp(mbLeft, 0, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
  EXPECT_EQ(boxes.size(), 1u);
}
