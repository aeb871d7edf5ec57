// The text form of component streams: binary -> text and text -> binary.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "Cp1251.h"
#include "Filer.h"
#include "Utf8.h"

namespace {

constexpr int kLineLength = 64;
constexpr int kBytesPerLine = 32;

// Shortest text that reads back to the same float/double, in the class library's exponent
// style ("1.5E20", "1E-7").
template <class T>
std::string ShortFloat(T v) {
  if (std::isnan(v)) return std::signbit(v) ? "-NAN" : "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mant = s.substr(0, e);
  int exp = std::stoi(s.substr(e + 1));
  return mant + "E" + std::to_string(exp);
}

size_t Utf8Length(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

class TextOut {
 public:
  explicit TextOut(TStream& out) : out_(out) {}
  void Put(std::string_view s) { text_ += s; }
  void Indent() { text_.append(static_cast<size_t>(nesting_) * 2, ' '); }
  // Ends the line (without trailing blanks) and indents the next one.
  void NewLine() {
    EndLine();
    Indent();
  }
  void EndLine() {
    while (!text_.empty() && text_.back() == ' ') text_.pop_back();
    text_ += '\n';
    if (text_.size() > 65536) Flush();
  }
  void Flush() {
    out_.WriteBuffer(text_.data(), static_cast<int64_t>(text_.size()));
    text_.clear();
  }
  int nesting_ = 0;

 private:
  TStream& out_;
  std::string text_;
};

// Names the text form can hold: identifiers, dotted for paths and references.
bool IsDottedIdent(std::string_view s) {
  size_t start = 0;
  for (;;) {
    size_t dot = s.find('.', start);
    if (!IsValidIdent(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
      return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

class BinaryToText {
 public:
  BinaryToText(TStream& in, TStream& out) : r_(in), o_(out) {}

  void Run() {
    r_.ReadSignature();
    ConvertObject();
    o_.Flush();
  }

 private:
  void Depth(int delta) {
    depth_ += delta;
    if (depth_ > TReader::kMaxDepth) r_.ReadError("Values nested too deeply");
  }

  [[noreturn]] static void Fail(const std::string& message, int64_t at) {
    throw EReadError(message + " (at offset " + std::to_string(at) + ")", at);
  }

  void ConvertHeader() {
    uint8_t flags;
    int pos;
    r_.ReadPrefix(flags, pos);
    int64_t at = r_.Position();
    std::string cls = r_.ReadStr();
    std::string name = r_.ReadStr();
    if (!IsValidIdent(cls)) Fail("Invalid class name", at);
    if (!name.empty() && !IsValidIdent(name)) Fail("Invalid component name", at);
    o_.Indent();
    if (flags & ffInherited)
      o_.Put("inherited ");
    else if (flags & ffInline)
      o_.Put("inline ");
    else
      o_.Put("object ");
    if (!name.empty()) {
      o_.Put(name);
      o_.Put(": ");
    }
    o_.Put(cls);
    if (flags & ffChildPos) o_.Put(" [" + std::to_string(pos) + "]");
    o_.EndLine();
  }

  void ConvertObject() {
    Depth(1);
    ConvertHeader();
    ++o_.nesting_;
    while (!r_.EndOfList()) ConvertProperty();
    r_.ReadListEnd();
    while (!r_.EndOfList()) ConvertObject();
    r_.ReadListEnd();
    --o_.nesting_;
    o_.Indent();
    o_.Put("end");
    o_.EndLine();
    Depth(-1);
  }

  void ConvertProperty() {
    o_.Indent();
    int64_t at = r_.Position();
    std::string name = r_.ReadStr();
    if (!IsDottedIdent(name)) Fail("Invalid property name", at);
    o_.Put(name);
    o_.Put(" = ");
    ConvertValue();
    o_.EndLine();
  }

  void ConvertString(const std::string& utf8) {
    // Printable ASCII goes inside quotes, anything else as #code. A string with characters
    // outside the code page and above 255 is all codes beyond ASCII, in decimal UTF-16 units:
    // it reads back with #128..#255 as Unicode, as a wide string. Other strings keep
    // Windows-1251 characters inside quotes as their code page byte, since a decimal
    // #128..#255 there is a code page byte when read back; a character of that range outside
    // the code page can then only be written as a hexadecimal code, which is always Unicode.
    // Two passes over the bytes, one character at a time: a string of megabytes is never
    // held again as a record per character.
    struct Ch {
      bool quoted = false;
      char byte = 0;  // the character inside quotes: ASCII or its code page byte
      char32_t cp = 0;
    };
    bool wide = false;
    auto decode = [&](size_t& i) {
      Ch c;
      c.cp = kiv_text::NextCodePoint(utf8, i);
      std::string ansi;
      if (c.cp >= 32 && c.cp < 127 && c.cp != '\'') {
        c.quoted = true;
        c.byte = static_cast<char>(c.cp);
      } else if (c.cp >= 128 && c.cp != 0xFFFD &&
                 Utf8ToCp1251(std::string_view(utf8).substr(i - Utf8Length(c.cp), Utf8Length(c.cp)), ansi) &&
                 ansi.size() == 1) {
        c.quoted = true;
        c.byte = ansi[0];
      }
      if (wide && c.cp >= 128) c.quoted = false;
      return c;
    };
    bool outsideCodePage = false, above255 = false;
    int l = 0;
    for (size_t i = 0; i < utf8.size(); ++l) {
      const Ch c = decode(i);
      above255 = above255 || c.cp > 255;
      outsideCodePage = outsideCodePage || (!c.quoted && c.cp >= 128);
      if (l == INT32_MAX) Fail("String too long", r_.Position());
    }
    wide = outsideCodePage && above255;
    if (l == 0) {
      o_.Put("''");
      return;
    }
    ++o_.nesting_;
    if (l > kLineLength) o_.NewLine();
    int k = 0;
    int j = 0;
    size_t at = 0;
    Ch cur = decode(at);
    auto advance = [&] {
      ++j;
      if (j < l) cur = decode(at);
    };
    while (j < l) {
      bool lineBreak = false;
      if (cur.quoted) {
        std::string seg = "'";
        do {
          seg += cur.byte;
          advance();
        } while (j < l && cur.quoted && (j - k) < kLineLength);
        seg += "'";
        o_.Put(seg);
        if ((j - k) >= kLineLength) lineBreak = true;
      } else {
        uint32_t cp = static_cast<uint32_t>(cur.cp);
        if (cp >= 128 && cp <= 255 && !wide) {
          static const char hex[] = "0123456789ABCDEF";
          o_.Put(std::string("#$00") + hex[cp >> 4] + hex[cp & 15]);
        } else if (cp >= 0x10000) {
          cp -= 0x10000;
          o_.Put("#" + std::to_string(0xD800 + (cp >> 10)) + "#" + std::to_string(0xDC00 + (cp & 0x3FF)));
        } else {
          o_.Put("#" + std::to_string(cp));
        }
        advance();
        if ((j - k) >= kLineLength) lineBreak = true;
      }
      if (lineBreak && j < l) {
        o_.Put(" +");
        o_.NewLine();
        k = j;
      }
    }
    --o_.nesting_;
  }

  void ConvertBinary() {
    r_.ReadValue();
    int32_t count;
    r_.Read(&count, 4);
    if (count < 0) r_.ReadError("Invalid length " + std::to_string(count));
    o_.Put("{");
    ++o_.nesting_;
    bool multi = count >= kBytesPerLine;
    static const char hex[] = "0123456789ABCDEF";
    uint8_t buf[kBytesPerLine];
    while (count > 0) {
      if (multi) o_.NewLine();
      int n = count >= kBytesPerLine ? kBytesPerLine : count;
      r_.Read(buf, n);
      std::string line;
      for (int i = 0; i < n; ++i) {
        line += hex[buf[i] >> 4];
        line += hex[buf[i] & 15];
      }
      o_.Put(line);
      count -= n;
    }
    --o_.nesting_;
    o_.Put("}");
  }

  void ConvertValue() {
    Depth(1);
    TValueType t = r_.NextValue();
    switch (static_cast<uint8_t>(t)) {
      case vaList:
        r_.ReadValue();
        o_.Put("(");
        ++o_.nesting_;
        while (!r_.EndOfList()) {
          o_.NewLine();
          ConvertValue();
        }
        r_.ReadListEnd();
        --o_.nesting_;
        o_.Put(")");
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32:
        o_.Put(std::to_string(r_.ReadInteger()));
        break;
      case vaInt64:
        o_.Put(std::to_string(r_.ReadInt64()));
        break;
      case vaExtended:
        o_.Put(ExtendedToText(r_.ReadFloat()));
        break;
      case vaSingle:
        o_.Put(ShortFloat(r_.ReadSingle()) + "s");
        break;
      case vaCurrency: {
        r_.ReadValue();
        int64_t v;
        r_.Read(&v, 8);
        o_.Put(std::to_string(v) + "c");
        break;
      }
      case vaDate:
        o_.Put(ShortFloat(r_.ReadDate()) + "d");
        break;
      case vaString:
      case vaLString:
      case vaWString:
      case vaUTF8String:
      case vaUString:
        ConvertString(r_.ReadString());
        break;
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull: {
        int64_t at = r_.Position();
        std::string ident = r_.ReadIdent();
        if (!IsDottedIdent(ident)) Fail("Invalid identifier", at);
        o_.Put(ident);
        break;
      }
      case vaBinary:
        ConvertBinary();
        break;
      case vaSet: {
        r_.ReadValue();
        o_.Put("[");
        int n = 0;
        for (;;) {
          int64_t at = r_.Position();
          std::string s = r_.ReadStr();
          if (s.empty()) break;
          if (!IsValidIdent(s)) Fail("Invalid set element", at);
          if (n++ > 0) o_.Put(", ");
          o_.Put(s);
        }
        o_.Put("]");
        break;
      }
      case vaCollection:
        r_.ReadValue();
        o_.Put("<");
        ++o_.nesting_;
        while (!r_.EndOfList()) {
          o_.NewLine();
          o_.Put("item");
          TValueType n = r_.NextValue();
          if (n == vaInt8 || n == vaInt16 || n == vaInt32)
            o_.Put(" [" + std::to_string(r_.ReadInteger()) + "]");
          o_.EndLine();
          r_.CheckValue(vaList);
          ++o_.nesting_;
          while (!r_.EndOfList()) ConvertProperty();
          r_.ReadListEnd();
          --o_.nesting_;
          o_.Indent();
          o_.Put("end");
        }
        r_.ReadListEnd();
        --o_.nesting_;
        o_.Put(">");
        break;
      default:
        r_.ReadValue();
        r_.ReadError("Invalid value type " + std::to_string(static_cast<int>(t)));
    }
    Depth(-1);
  }

  TReader r_;
  TextOut o_;
  int depth_ = 0;
};

// ---------------------------------------------------------------------------------------------

enum class Tok { Eof, Symbol, String, Integer, Float, Char };

// One part of a string token as the text spells it: a run of quoted bytes, kept as a place in
// the text (a piece per byte would take many times the file's size for one long string), or
// one character given by its code.
struct StrPiece {
  char32_t value;
  enum Kind : uint8_t {
    Bytes,  // inside quotes: Windows-1251 bytes at [offset, offset + length) of the text
    Code,   // decimal #code: meaning decided by the whole string
    Char,   // a character as it stands (quote, hexadecimal #$code)
  } kind;
  size_t offset = 0;
  size_t length = 0;
};

class Parser {
 public:
  explicit Parser(std::string text) : s_(std::move(text)) { Next(); }

  Tok token = Tok::Eof;
  std::string str;      // symbol text
  std::vector<StrPiece> pieces;  // String token
  char ch = 0;          // Char token
  int64_t integer = 0;  // Integer token (magnitude in uinteger when > INT64_MAX)
  uint64_t uinteger = 0;
  bool bigInteger = false;
  std::string number;  // Float token text
  char floatType = 0;  // 's', 'c', 'd' or 0
  int64_t tokenOffset = 0;

  [[noreturn]] void Error(const std::string& message) const {
    int line = 1;
    for (int64_t i = 0; i < tokenOffset && i < static_cast<int64_t>(s_.size()); ++i)
      if (s_[static_cast<size_t>(i)] == '\n') ++line;
    throw EParserError(message + " on line " + std::to_string(line), tokenOffset);
  }

  bool IsChar(char c) const { return token == Tok::Char && ch == c; }
  bool IsSymbol(std::string_view name) const { return token == Tok::Symbol && SameText(str, name); }
  void CheckChar(char c) const {
    if (!IsChar(c)) Error(std::string("'") + c + "' expected");
  }
  void CheckSymbol() const {
    if (token != Tok::Symbol) Error("Identifier expected");
  }

  // Hex digits up to '}' (the '{' has been taken); the token after '}' is read.
  std::string HexToBinary() {
    std::string out;
    int nibble = -1;
    for (;;) {
      if (pos_ >= s_.size()) {
        tokenOffset = static_cast<int64_t>(pos_);
        Error("'}' expected");
      }
      char c = s_[pos_++];
      if (c == '}') break;
      if (static_cast<unsigned char>(c) <= ' ') continue;
      int v = HexValue(c);
      if (v < 0) {
        tokenOffset = static_cast<int64_t>(pos_ - 1);
        Error("Invalid binary value");
      }
      if (nibble < 0) {
        nibble = v;
      } else {
        out += static_cast<char>((nibble << 4) | v);
        nibble = -1;
      }
    }
    if (nibble >= 0) Error("Invalid binary value");
    Next();
    return out;
  }

  void Next() {
    while (pos_ < s_.size() && static_cast<unsigned char>(s_[pos_]) <= ' ') ++pos_;
    tokenOffset = static_cast<int64_t>(pos_);
    floatType = 0;
    bigInteger = false;
    if (pos_ >= s_.size()) {
      token = Tok::Eof;
      return;
    }
    char c = s_[pos_];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t b = pos_;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
        ++pos_;
      str = s_.substr(b, pos_ - b);
      token = Tok::Symbol;
      return;
    }
    if (c == '\'' || c == '#') {
      ReadString();
      token = Tok::String;
      return;
    }
    if (c == '$') {
      ++pos_;
      size_t b = pos_;
      uint64_t v = 0;
      while (pos_ < s_.size() && HexValue(s_[pos_]) >= 0) {
        if (pos_ - b >= 16) Error("Invalid integer value");
        v = (v << 4) | static_cast<uint64_t>(HexValue(s_[pos_++]));
      }
      if (pos_ == b) Error("Invalid integer value");
      integer = static_cast<int64_t>(v);
      uinteger = v;
      token = Tok::Integer;
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ReadNumber();
      return;
    }
    ch = c;
    ++pos_;
    token = Tok::Char;
  }

 private:
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  void ReadNumber() {
    size_t b = pos_;
    bool isFloat = false;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '.' && pos_ + 1 < s_.size() &&
        std::isdigit(static_cast<unsigned char>(s_[pos_ + 1]))) {
      isFloat = true;
      ++pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      size_t e = pos_ + 1;
      if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
      if (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e]))) {
        isFloat = true;
        pos_ = e;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      }
    }
    number = s_.substr(b, pos_ - b);
    if (pos_ < s_.size()) {
      char f = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[pos_])));
      bool identFollows = pos_ + 1 < s_.size() &&
                          (std::isalnum(static_cast<unsigned char>(s_[pos_ + 1])) || s_[pos_ + 1] == '_');
      if ((f == 's' || f == 'c' || f == 'd') && !identFollows) {
        floatType = f;
        isFloat = true;
        ++pos_;
      }
    }
    if (isFloat) {
      token = Tok::Float;
      return;
    }
    auto res = std::from_chars(number.data(), number.data() + number.size(), uinteger);
    if (res.ec != std::errc()) Error("Invalid integer value " + number);
    integer = static_cast<int64_t>(uinteger);
    bigInteger = uinteger > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    token = Tok::Integer;
  }

  void ReadString() {
    pieces.clear();
    for (;;) {
      if (pos_ < s_.size() && s_[pos_] == '\'') {
        ++pos_;
        for (;;) {
          const size_t run = pos_;
          while (pos_ < s_.size() && s_[pos_] != '\'' && s_[pos_] != '\n' && s_[pos_] != '\r') ++pos_;
          if (pos_ > run) pieces.push_back({0, StrPiece::Bytes, run, pos_ - run});
          if (pos_ >= s_.size() || s_[pos_] != '\'') Error("Unterminated string");
          ++pos_;
          if (pos_ < s_.size() && s_[pos_] == '\'') {
            pieces.push_back({'\'', StrPiece::Char});
            ++pos_;
            continue;
          }
          break;
        }
      } else if (pos_ < s_.size() && s_[pos_] == '#') {
        ++pos_;
        uint64_t v = 0;
        size_t b = pos_;
        bool hexCode = false;
        if (pos_ < s_.size() && s_[pos_] == '$') {
          hexCode = true;
          ++pos_;
          b = pos_;
          while (pos_ < s_.size() && HexValue(s_[pos_]) >= 0 && pos_ - b < 8)
            v = (v << 4) | static_cast<uint64_t>(HexValue(s_[pos_++]));
        } else {
          while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])) && pos_ - b < 10)
            v = v * 10 + static_cast<uint64_t>(s_[pos_++] - '0');
        }
        if (pos_ == b || v > 0x10FFFF) Error("Invalid character code");
        pieces.push_back({static_cast<char32_t>(v), hexCode ? StrPiece::Char : StrPiece::Code});
      } else {
        break;
      }
    }
  }

  std::string s_;
  size_t pos_ = 0;

 public:
  // The text that byte runs of pieces point into.
  std::string_view Text() const { return s_; }
};

// The text of a string value (its pieces joined by '+') as UTF-8, and whether it holds a
// code above 255. Quoted bytes are Windows-1251. A decimal #128..#255 is a code page byte,
// unless the string also holds a code above 255: then it is Unicode, as are all its codes.
// Decimal surrogate pairs make one character; an unpaired surrogate becomes U+FFFD.
std::string JoinPieces(const std::vector<StrPiece>& pieces, std::string_view text, bool& wide) {
  auto isCode = [](const StrPiece& p) { return p.kind != StrPiece::Bytes; };
  wide = false;
  size_t size = 0;
  for (const StrPiece& p : pieces) {
    wide = wide || (isCode(p) && p.value > 255);
    size += p.kind == StrPiece::Bytes ? p.length : 1;
  }
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const StrPiece& p = pieces[i];
    if (p.kind == StrPiece::Bytes) {
      const std::string_view run = text.substr(p.offset, p.length);
      const bool ascii = std::all_of(run.begin(), run.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
      if (ascii)
        out += run;
      else
        out += Cp1251ToUtf8(run);
      continue;
    }
    char32_t v = p.value;
    if (p.kind == StrPiece::Code && v >= 128 && v <= 255 && !wide) {
      char c = static_cast<char>(v);
      out += Cp1251ToUtf8(std::string_view(&c, 1));
      continue;
    } else if (v >= 0xD800 && v <= 0xDBFF && i + 1 < pieces.size() && isCode(pieces[i + 1]) &&
               pieces[i + 1].value >= 0xDC00 && pieces[i + 1].value <= 0xDFFF) {
      v = 0x10000 + ((v - 0xD800) << 10) + (pieces[++i].value - 0xDC00);
    } else if (v >= 0xD800 && v <= 0xDFFF) {
      v = 0xFFFD;
    }
    kiv_text::AppendUtf8(out, v);
  }
  return out;
}

// The length in Windows-1251 bytes of a string whose pieces are all code page bytes as they
// stand (quoted bytes, decimal codes up to 255, ASCII characters), else -1. Such a string is
// written straight from the text, so that a long one is never held again in memory.
int64_t Cp1251Length(const std::vector<StrPiece>& pieces) {
  int64_t size = 0;
  for (const StrPiece& p : pieces) {
    if (p.kind == StrPiece::Bytes)
      size += static_cast<int64_t>(p.length);
    else if ((p.kind == StrPiece::Code && p.value <= 255) || p.value < 128)
      size += 1;
    else
      return -1;
  }
  return size;
}

class TextToBinary {
 public:
  TextToBinary(std::string text, TStream& out) : p_(std::move(text)), w_(out) {}

  void Run() {
    if (!(p_.IsSymbol("object") || p_.IsSymbol("inherited") || p_.IsSymbol("inline")))
      p_.Error("'object' expected");
    w_.WriteSignature();
    ConvertObject();
    w_.FlushBuffer();
  }

 private:
  void Depth(int delta) {
    depth_ += delta;
    if (depth_ > TReader::kMaxDepth) p_.Error("Objects nested too deeply");
  }

  void ConvertHeader() {
    uint8_t flags = 0;
    if (p_.IsSymbol("inherited")) flags |= ffInherited;
    if (p_.IsSymbol("inline")) flags |= ffInline;
    p_.Next();
    p_.CheckSymbol();
    std::string cls = p_.str, name;
    p_.Next();
    if (p_.IsChar(':')) {
      p_.Next();
      p_.CheckSymbol();
      name = cls;
      cls = p_.str;
      p_.Next();
    }
    int pos = 0;
    if (p_.IsChar('[')) {
      p_.Next();
      if (p_.token != Tok::Integer || p_.bigInteger || p_.integer > INT32_MAX) p_.Error("Integer expected");
      pos = static_cast<int>(p_.integer);
      p_.Next();
      p_.CheckChar(']');
      p_.Next();
      flags |= ffChildPos;
    }
    if (flags != 0) {
      uint8_t b = static_cast<uint8_t>(0xF0 | flags);
      w_.Write(&b, 1);
      if (flags & ffChildPos) w_.WriteInteger(pos);
    }
    CheckName(cls);
    CheckName(name);
    w_.WriteStr(cls);
    w_.WriteStr(name);
  }

  void CheckName(const std::string& s) {
    if (s.size() > 255) p_.Error("Name too long");
  }

  bool AtObject() const { return p_.IsSymbol("object") || p_.IsSymbol("inherited") || p_.IsSymbol("inline"); }

  void ConvertObject() {
    Depth(1);
    ConvertHeader();
    while (!p_.IsSymbol("end") && !AtObject()) {
      if (p_.token == Tok::Eof) p_.Error("'end' expected");
      ConvertProperty();
    }
    w_.WriteListEnd();
    while (!p_.IsSymbol("end")) {
      if (!AtObject()) p_.Error("'end' expected");
      ConvertObject();
    }
    w_.WriteListEnd();
    p_.Next();
    Depth(-1);
  }

  void ConvertProperty() {
    p_.CheckSymbol();
    std::string name = p_.str;
    p_.Next();
    while (p_.IsChar('.')) {
      p_.Next();
      p_.CheckSymbol();
      name += "." + p_.str;
      p_.Next();
    }
    CheckName(name);
    w_.WriteStr(name);
    p_.CheckChar('=');
    p_.Next();
    ConvertValue();
  }

  void WriteNumber(bool negative) {
    if (p_.token == Tok::Integer) {
      if (negative) {
        if (p_.uinteger > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1)
          p_.Error("Invalid integer value");
        w_.WriteInteger(static_cast<int64_t>(0 - p_.uinteger));
      } else {
        if (p_.bigInteger) p_.Error("Invalid integer value");
        w_.WriteInteger(p_.integer);
      }
      p_.Next();
      return;
    }
    long double v = 0;
    const std::string& n = p_.number;
    if (!TextToExtended(n, v)) p_.Error("Invalid floating point value " + n);
    if (negative) v = -v;
    switch (p_.floatType) {
      case 's':
        w_.WriteSingle(static_cast<float>(v));
        break;
      case 'c': {
        long double r = std::nearbyint(v);
        if (!(r >= -0x1p63L && r < 0x1p63L)) p_.Error("Invalid currency value");
        int64_t raw = static_cast<int64_t>(r);
        w_.WriteValue(vaCurrency);
        w_.Write(&raw, 8);
        break;
      }
      case 'd':
        w_.WriteDate(static_cast<double>(v));
        break;
      default:
        w_.WriteFloat(v);
        break;
    }
    p_.Next();
  }

  // "NAN" and "INF" in any case ("Nan", "+Inf" from other writers), with the suffix of
  // their kind as this text writes it.
  static bool IsNonFinite(const std::string& ident) {
    std::string base = ident.substr(0, 3);
    std::string suffix = ident.substr(std::min<size_t>(3, ident.size()));
    if ((!SameText(base, "NAN") && !SameText(base, "INF")) || suffix.size() > 1) return false;
    return suffix.empty() || suffix == "s" || suffix == "d";
  }
  bool WriteNonFinite(const std::string& ident, bool negative) {
    if (!IsNonFinite(ident)) return false;
    std::string base = ident.substr(0, 3);
    std::string suffix = ident.substr(3);
    long double v = SameText(base, "NAN") ? std::numeric_limits<long double>::quiet_NaN()
                                          : std::numeric_limits<long double>::infinity();
    if (negative) v = -v;
    if (suffix == "s")
      w_.WriteSingle(static_cast<float>(v));
    else if (suffix == "d")
      w_.WriteDate(static_cast<double>(v));
    else
      w_.WriteFloat(v);
    return true;
  }

  void ConvertValue() {
    Depth(1);
    if (p_.token == Tok::String) {
      std::vector<StrPiece> pieces = std::move(p_.pieces);
      p_.Next();
      while (p_.IsChar('+')) {
        p_.Next();
        if (p_.token != Tok::String) p_.Error("String expected");
        pieces.insert(pieces.end(), p_.pieces.begin(), p_.pieces.end());
        p_.Next();
      }
      if (const int64_t length = Cp1251Length(pieces); length >= 0) {
        WriteCp1251Pieces(pieces, static_cast<size_t>(length));
      } else {
        bool wide = false;
        std::string s = JoinPieces(pieces, p_.Text(), wide);
        if (wide)
          w_.WriteWideString(s);
        else
          w_.WriteString(s);
      }
      Depth(-1);
      return;
    }
    switch (p_.token) {
      case Tok::Symbol: {
        std::string ident = p_.str;
        p_.Next();
        while (p_.IsChar('.')) {
          p_.Next();
          p_.CheckSymbol();
          ident += "." + p_.str;
          p_.Next();
        }
        if (!WriteNonFinite(ident, false)) {
          CheckName(ident);
          w_.WriteIdent(ident);
        }
        break;
      }
      case Tok::Integer:
      case Tok::Float:
        WriteNumber(false);
        break;
      case Tok::Char:
        switch (p_.ch) {
          case '-':
          case '+': {
            bool negative = p_.ch == '-';
            p_.Next();
            if (p_.token == Tok::Symbol && WriteNonFinite(p_.str, negative)) {
              p_.Next();
              break;
            }
            if (p_.token != Tok::Integer && p_.token != Tok::Float) p_.Error("Number expected");
            WriteNumber(negative);
            break;
          }
          case '[':
            p_.Next();
            w_.WriteValue(vaSet);
            if (!p_.IsChar(']')) {
              for (;;) {
                p_.CheckSymbol();
                CheckName(p_.str);
                w_.WriteStr(p_.str);
                p_.Next();
                if (p_.IsChar(']')) break;
                p_.CheckChar(',');
                p_.Next();
              }
            }
            w_.WriteStr("");
            p_.Next();
            break;
          case '(':
            p_.Next();
            w_.WriteListBegin();
            while (!p_.IsChar(')')) {
              if (p_.token == Tok::Eof) p_.Error("')' expected");
              ConvertValue();
            }
            w_.WriteListEnd();
            p_.Next();
            break;
          case '{': {
            std::string bin = p_.HexToBinary();
            if (bin.size() > static_cast<size_t>(INT32_MAX)) p_.Error("Binary value too large");
            w_.WriteBinary(bin.data(), static_cast<int32_t>(bin.size()));
            break;
          }
          case '<':
            p_.Next();
            w_.WriteValue(vaCollection);
            while (!p_.IsChar('>')) {
              if (!p_.IsSymbol("item")) p_.Error("'item' expected");
              p_.Next();
              if (p_.IsChar('[')) {
                p_.Next();
                if (p_.token != Tok::Integer || p_.bigInteger) p_.Error("Integer expected");
                w_.WriteInteger(p_.integer);
                p_.Next();
                p_.CheckChar(']');
                p_.Next();
              }
              w_.WriteListBegin();
              while (!p_.IsSymbol("end")) {
                if (p_.token == Tok::Eof) p_.Error("'end' expected");
                ConvertProperty();
              }
              w_.WriteListEnd();
              p_.Next();
            }
            w_.WriteListEnd();
            p_.Next();
            break;
          default:
            p_.Error("Invalid property value");
        }
        break;
      default:
        p_.Error("Invalid property value");
    }
    Depth(-1);
  }

  void WriteCp1251Pieces(const std::vector<StrPiece>& pieces, size_t length) {
    // The same tags as TWriter::WriteString writes for these bytes.
    if (length <= 255) {
      w_.WriteValue(vaString);
      const uint8_t n = static_cast<uint8_t>(length);
      w_.Write(&n, 1);
    } else {
      if (length > static_cast<size_t>(INT32_MAX)) p_.Error("String too long");
      w_.WriteValue(vaLString);
      const int32_t n = static_cast<int32_t>(length);
      w_.Write(&n, 4);
    }
    const std::string_view text = p_.Text();
    for (const StrPiece& p : pieces) {
      if (p.kind == StrPiece::Bytes) {
        w_.Write(text.data() + p.offset, static_cast<int64_t>(p.length));
      } else {
        const char c = static_cast<char>(p.value);
        w_.Write(&c, 1);
      }
    }
  }

  Parser p_;
  TWriter w_;
  int depth_ = 0;
};

}  // namespace

void ObjectBinaryToText(TStream& input, TStream& output) {
  BinaryToText c(input, output);
  c.Run();
}

void ObjectTextToBinary(TStream& input, TStream& output) {
  int64_t n = input.Size() - input.Position();
  std::string text(static_cast<size_t>(std::max<int64_t>(n, 0)), '\0');
  input.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
  TextToBinary c(std::move(text), output);
  c.Run();
}
