// Component text form to XML.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "KivProcs.h"

// A component with a text, a list of lines and owned children, streamed through the class
// library to get a real text form.
class TXmlProbe : public TComponent {
  KIV_CLASS(TXmlProbe, TComponent)
 public:
  explicit TXmlProbe(TComponent* owner) : TComponent(owner) {}
  std::string Caption;
  TStringList Lines;
  TStringList* GetLines() { return &Lines; }
  void GetChildren(const TGetChildProc& proc, TComponent* /*root*/) override {
    for (TComponent* c : ComponentList()) proc(c);
  }
};
KIV_PROPERTIES(TXmlProbe) {
  return {
      PropStr("Caption", &Self::Caption, &Self::Caption),
      PropObject("Lines", &Self::GetLines, nullptr),
  };
}

namespace {

std::string Convert(const std::string& text, bool header) {
  TMemoryStream stream;
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  ConvertTextToXML(stream, header);
  EXPECT_EQ(stream.Position(), stream.Size());  // positioned after the XML it wrote
  return std::string(stream.View());
}

TEST(ConvertTextToXML, ElementsForObjectsPathsListsAndCollections) {
  const std::string text =
      "object Chart1: TChart\n"
      "  Left = 0\n"
      "  Title.Text.Strings = (\n"
      "    'Archive'\n"
      "    'Volume 3')\n"
      "  Title.Font.Color = clRed\n"
      "  Title.Visible = False\n"
      "  BackImage.Data = {\n"
      "    0A0B0C\n"
      "    0D0E}\n"
      "\n"
      "  Caption = 'A & B <x> \"q\"'\n"
      "  Legend.Items = <\n"
      "    item\n"
      "      Color = clRed\n"
      "      Text = 'one'\n"
      "      Sub = <>\n"
      "    end\n"
      "    item\n"
      "      Text = 'two'\n"
      "    end>\n"
      "  LongText = \n"
      "    'aaaa' +\n"
      "    'bbbb'\n"
      "  Empty = <>\n"
      "  object Series1: TFastLineSeries\n"
      "    XValues.Name = 'X'\n"
      "    XValues.Order = loAscending\n"
      "  end\n"
      "  OBJECT Series2: TLineSeries\r\n"
      "  End\r\n"
      "end\n";
  const std::string expected = "<?xml version=\"1.0\" encoding=\"" + KivDefaultXMLEncoding().toStdString() +
                               "\"?>\n"
                               "<TChart Name=\"Chart1\">\n"
                               "  <Left value=\"0\"/>\n"
                               "  <Title>\n"
                               "    <Text>\n"
                               "      <Strings>\n"
                               "        <String value=\"'Archive'\"/>\n"
                               "        <String value=\"'Volume 3'\"/>\n"
                               "      </Strings>\n"
                               "    </Text>\n"
                               "    <Font>\n"
                               "      <Color value=\"clRed\"/>\n"
                               "    </Font>\n"
                               "    <Visible value=\"False\"/>\n"
                               "  </Title>\n"
                               "  <BackImage>\n"
                               "    <Data>\n"
                               "      <String value=\"0A0B0C\"/>\n"
                               "      <String value=\"0D0E\"/>\n"
                               "    </Data>\n"
                               "  </BackImage>\n"
                               "  <Caption value=\"'A &amp; B &lt;x&gt; &quot;q&quot;'\"/>\n"
                               "  <Legend>\n"
                               "    <Items>\n"
                               "      <item>\n"
                               "        <Color value=\"clRed\"/>\n"
                               "        <Text value=\"'one'\"/>\n"
                               // Inside a collection a value stands as it is, "<>" too.
                               "        <Sub value=\"&lt;&gt;\"/>\n"
                               "      </item>\n"
                               "      <item>\n"
                               "        <Text value=\"'two'\"/>\n"
                               "      </item>\n"
                               "    </Items>\n"
                               "  </Legend>\n"
                               "  <LongText value=\"'aaaa' + 'bbbb'\"/>\n"
                               "  <Empty value=\"\"/>\n"
                               "  <TFastLineSeries Name=\"Series1\">\n"
                               "    <XValues>\n"
                               "      <Name value=\"'X'\"/>\n"
                               "      <Order value=\"loAscending\"/>\n"
                               "    </XValues>\n"
                               "  </TFastLineSeries>\n"
                               "  <TLineSeries Name=\"Series2\"/>\n"
                               "</TChart>\n";
  EXPECT_EQ(Convert(text, true), expected);
  // Without header the same elements; the stream holds only the XML.
  EXPECT_EQ(Convert(text, false), expected.substr(expected.find('\n') + 1));
}

// A value that stops at "=" is empty, and the line after it keeps its own meaning; only a
// string the writer moved to the following lines is joined.
TEST(ConvertTextToXML, AnEmptyValueLeavesTheNextLineAlone) {
  struct Case {
    const char* text;
    const char* xml;
  };
  const Case cases[] = {
      {"object A: TB\n  Foo =\n  Bar = 1\nend\n",
       "<TB Name=\"A\">\n  <Foo value=\"\"/>\n  <Bar value=\"1\"/>\n</TB>\n"},
      {"object A: TB\n  Foo =\nend\nobject C: TD\nend\n",
       "<TB Name=\"A\">\n  <Foo value=\"\"/>\n</TB>\n<TD Name=\"C\"/>\n"},
      {"object A: TB\n  Items = <\n    item\n      Foo =\n      Bar = 2\n    end>\nend\n",
       "<TB Name=\"A\">\n  <Items>\n    <item>\n      <Foo value=\"\"/>\n      <Bar value=\"2\"/>\n"
       "    </item>\n  </Items>\n</TB>\n"},
      // Strings continued on the following lines, also ones starting with a character code.
      {"object A: TB\n  Foo =\n    #13#10'aaaa' +\n    'bbbb'\n  Bar = 1\nend\n",
       "<TB Name=\"A\">\n  <Foo value=\"#13#10'aaaa' + 'bbbb'\"/>\n  <Bar value=\"1\"/>\n</TB>\n"},
      // A "+" with no string after it joins nothing.
      {"object A: TB\n  Foo = 'a' +\n  Bar = 1\nend\n",
       "<TB Name=\"A\">\n  <Foo value=\"'a' +\"/>\n  <Bar value=\"1\"/>\n</TB>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Convert(c.text, false), c.xml);
  }
}

TEST(ConvertTextToXML, MalformedLineStops) {
  try {
    Convert("object A: TA\n  bogus line\nend\n", false);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Wrong DFM format: bogus line (KivProcs, line ", 0), 0u)
        << e.what();
  }
  EXPECT_THROW(Convert("end\n", false), EAssertionFailed);  // nothing to close
}

// Only the lines close elements: a text cut short leaves its elements open.
TEST(ConvertTextToXML, TruncatedTextLeavesElementsOpen) {
  EXPECT_EQ(Convert("object A: TA\n  Font.Size = 8\n", false),
            "<TA Name=\"A\">\n"
            "  <Font>\n"
            "    <Size value=\"8\"/>\n");
}

TEST(ConvertTextToXML, RealTextFormIsWellFormedXml) {
  RegisterClass<TXmlProbe>();
  TXmlProbe root(nullptr);
  root.SetName("Root");
  root.Caption = "Fish & chips <" + std::string(90, 'x');  // long enough to wrap in the text form
  root.Lines.Add("first");
  root.Lines.Add("it's \"quoted\"");
  auto* child = new TXmlProbe(&root);
  child->SetName("Child");
  child->Caption = "inner";
  child->SetTag(7);

  TMemoryStream binary;
  WriteComponent(binary, &root);
  binary.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(binary, text);
  const std::string textForm(text.View());
  ConvertTextToXML(text, true);
  const std::string xml(text.View());
  EXPECT_NE(xml.find("<TXmlProbe Name=\"Root\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<TXmlProbe Name=\"Child\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Tag value=\"7\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Fish &amp; chips &lt;"), std::string::npos) << xml;

  if (!QFile::exists("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("chart.xml");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(xml.data(), static_cast<qint64>(xml.size()));
  file.close();
  const std::string command = "/usr/bin/xmllint --noout '" + path.toStdString() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << "text form:\n" << textForm << "\nXML:\n" << xml;
}

}  // namespace
