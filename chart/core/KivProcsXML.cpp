// Component text form to XML.
#include <QLocale>
#include <QStringList>

#include "KivProcs.h"

QString KivDefaultXMLEncoding() {
  return QLocale::system().language() == QLocale::Japanese ? QStringLiteral("shift_jis")
                                                           : QStringLiteral("ISO-8859-1");
}

namespace {

// The text form is byte text (strings in the code page); it passes through as bytes, only the
// characters that XML reserves in attribute values are replaced.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool EndsWith(const std::string& s, char c) {
  return !s.empty() && s.back() == c;
}

// A quoted piece or a character code: how every line of a string value starts.
bool StartsString(const std::string& line) {
  return !line.empty() && (line.front() == '\'' || line.front() == '#');
}

// The element name of an opening text: up to the first blank.
std::string ElementName(const std::string& text) {
  const size_t blank = text.find(' ');
  return blank == std::string::npos ? text : text.substr(0, blank);
}

class XmlConverter {
 public:
  explicit XmlConverter(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  std::string Run(bool header) {
    if (header)
      out_ += "<?xml version=\"1.0\" encoding=\"" + KivDefaultXMLEncoding().toStdString() + "\"?>\n";
    while (pos_ < lines_.size()) {
      const std::string line = lines_[pos_++];
      if (Upper(line.substr(0, 6)) == "OBJECT")
        ObjectLine(line);
      else if (line.find('=') != std::string::npos)
        PropertyLine(line);
      else if (Upper(line) == "END")
        EndLine();
      else
        Malformed(line);
    }
    return out_;
  }

 private:
  [[noreturn]] static void Malformed(const std::string& line) {
    KivAssertFailed(QStringLiteral("Wrong DFM format: ") + QString::fromStdString(line), "KivProcs",
                    __LINE__);
  }

  void Write(const std::string& text) {
    out_.append(static_cast<size_t>(indent_), ' ');
    out_ += text;
    out_ += '\n';
  }
  void Open(const std::string& text) {
    Write("<" + text + ">");
    indent_ += 2;
  }
  void Close(const std::string& name) {
    indent_ = indent_ >= 2 ? indent_ - 2 : 0;
    Write("</" + name + ">");
  }
  void Empty(const std::string& text) { Write("<" + text + "/>"); }

  void ClosePaths(size_t depth) {
    while (paths_.size() > depth) {
      Close(paths_.back());
      paths_.pop_back();
    }
  }

  void ObjectLine(const std::string& line) {
    ClosePaths(0);
    std::string text;
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      text = Trim(line.substr(colon + 1)) + " Name=\"" + Escape(Trim(line.substr(6, colon - 6))) + "\"";
    } else {
      text = Trim(line.substr(6));
    }
    if (pos_ < lines_.size() && Upper(lines_[pos_]) == "END") {
      ++pos_;
      Empty(text);
    } else {
      Open(text);
      objects_.push_back(ElementName(text));
    }
  }

  void EndLine() {
    ClosePaths(0);
    if (objects_.empty()) Malformed(lines_[pos_ - 1]);
    Close(objects_.back());
    objects_.pop_back();
  }

  // Dotted property names become nested elements that stay open while the following
  // properties share the prefix.
  void PropertyLine(std::string line) {
    const size_t eq = line.find('=');
    const std::string name = line.substr(0, eq);
    std::vector<std::string> prefixes;
    size_t start = 0;
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
      prefixes.push_back(Trim(name.substr(start, dot - start)));
      start = dot + 1;
    }
    for (size_t d = 0; d < prefixes.size(); ++d) {
      if (d < paths_.size() && paths_[d] == prefixes[d]) continue;
      ClosePaths(d);
      Open(prefixes[d]);
      paths_.push_back(prefixes[d]);
    }
    ClosePaths(prefixes.size());
    line.erase(0, start);
    Property(line, false);
  }

  // A property line without path prefixes: a list, a collection or a plain value.
  void Property(const std::string& line, bool inCollection) {
    const size_t eq = line.find('=');
    const std::string rawName = line.substr(0, eq);
    const std::string name = Trim(rawName);
    std::string value = Trim(line.substr(eq + 1));
    if (value == "(" || value == "{") {
      List(name, value == "(" ? ')' : '}');
    } else if (value == "<") {
      Collection(name);
    } else {
      // The writer starts a long string on the next line and splits it over further ones,
      // joined by "+". Only string lines join: a property or "end" after an empty value is a
      // line of its own, or it would be lost.
      const auto continues = [&] {
        return (value.empty() || EndsWith(value, '+')) && pos_ < lines_.size() && StartsString(lines_[pos_]);
      };
      if (continues()) {
        while (continues()) {
          if (!value.empty()) value += ' ';
          value += lines_[pos_++];
        }
      } else if (!inCollection) {
        // The value as it stands after "= ".
        value = eq + 2 <= line.size() ? line.substr(eq + 2) : std::string();
      }
      if (!inCollection && value == "<>") value.clear();
      if (inCollection)
        Empty(name + " value=\"" + Escape(value) + "\"");
      else
        Empty(rawName + "value=\"" + Escape(value) + "\"");
    }
  }

  void List(const std::string& name, char closing) {
    Open(name);
    while (pos_ < lines_.size()) {
      std::string entry = lines_[pos_++];
      const bool last = EndsWith(entry, closing);
      if (last) entry.pop_back();
      Empty("String value=\"" + Escape(entry) + "\"");
      if (last) break;
    }
    Close(name);
  }

  void Collection(const std::string& name) {
    Open(name);
    std::vector<std::string> items;
    while (pos_ < lines_.size()) {
      const std::string line = lines_[pos_++];
      const std::string upper = Upper(line);
      if (upper == "END" || upper == "END>") {
        if (!items.empty()) {
          Close(items.back());
          items.pop_back();
        }
        if (upper == "END>") break;
      } else if (line.find('=') != std::string::npos) {
        Property(line, true);
      } else {
        // "item" or "item [3]": the element is the word.
        const std::string item = ElementName(line);
        Open(item);
        items.push_back(item);
      }
    }
    while (!items.empty()) {
      Close(items.back());
      items.pop_back();
    }
    Close(name);
  }

  std::vector<std::string> lines_;
  size_t pos_ = 0;
  std::string out_;
  int indent_ = 0;
  std::vector<std::string> objects_;
  std::vector<std::string> paths_;
};

}  // namespace

void ConvertTextToXML(TStream& stream, bool header) {
  stream.SetPosition(0);
  const int64_t size = stream.Size();
  std::string text(static_cast<size_t>(size), '\0');
  if (size > 0) stream.ReadBuffer(text.data(), size);

  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(start, end - start));
    if (!line.empty()) lines.push_back(std::move(line));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }

  const std::string xml = XmlConverter(std::move(lines)).Run(header);
  stream.SetPosition(0);
  stream.WriteBuffer(xml.data(), static_cast<int64_t>(xml.size()));
  // Nothing of the text form may stay behind a shorter XML text.
  stream.SetSize(static_cast<int64_t>(xml.size()));
}
