#include "IniFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Cp1251.h"
#include "FloatText.h"
#include "Numeric.h"

namespace {

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Decodes one UTF-8 character (the text is known to be valid).
char32_t Next(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (i + len > s.size()) len = 1;
  char32_t c = len == 1 ? b : b & (0x3F >> (len - 1));
  for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return c;
}

// Lower case for the scripts names are written in: Latin and Cyrillic.
char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
  if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return c + 0x20;
  if (c == 0x0490) return 0x0491;
  return c;
}

bool SameName(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (Fold(Next(a, i)) != Fold(Next(b, j))) return false;
  return i == a.size() && j == b.size();
}

std::string Unquote(std::string_view v) {
  v = Trim(v);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  std::error_code ec;
  const auto status = std::filesystem::status(fileName_, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error_ = "The settings file " + fileName_ + " is not a file";
    sections_.push_back(Section{});
    return;
  }
  std::ifstream in(fileName_, std::ios::binary);
  if (!in) {
    error_ = errno == ENOENT ? "The settings file " + fileName_ + " does not exist"
                             : "Cannot open the settings file " + fileName_ + ": " + std::strerror(errno);
    sections_.push_back(Section{});
    return;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    error_ = "Cannot read the settings file " + fileName_;
    sections_.push_back(Section{});
    return;
  }
  std::string bytes = buf.str();
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    bytes.erase(0, 3);
  } else if (!IsValidUtf8(bytes)) {
    bytes = Cp1251ToUtf8(bytes);
    wasCp1251_ = true;
  }
  Parse(bytes);
  loaded_ = true;
}

void TIniFile::Parse(const std::string& text) {
  sections_.clear();
  sections_.push_back(Section{});  // lines before the first header
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(pos, end - pos);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    pos = end + 1;
    const std::string_view t = Trim(raw);
    if (!t.empty() && t.front() == '[') {
      const size_t close = t.find(']');
      Section s;
      s.name = std::string(Trim(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1)));
      s.header = raw;
      sections_.push_back(std::move(s));
      continue;
    }
    Line line;
    line.text = raw;
    if (!t.empty() && t.front() != ';' && t.front() != '#') {
      const size_t eq = t.find('=');
      if (eq != std::string_view::npos && eq > 0) {
        line.key = std::string(Trim(t.substr(0, eq)));
        line.value = std::string(t.substr(eq + 1));
      }
    }
    sections_.back().lines.push_back(std::move(line));
  }
}

std::string TIniFile::Render() const {
  std::string out;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (i > 0) out += s.header + "\n";
    for (const Line& l : s.lines) out += l.text + "\n";
  }
  return out;
}

void TIniFile::Save() {
  // Write beside the file and rename, so a failure never leaves half a file behind.
  const std::string tmp = fileName_ + ".tmp";
  const std::string text = Render();
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) throw EIniFileException("Unable to write to " + fileName_ + ": " + std::strerror(errno));
  // The replacement keeps the permissions of the file it replaces.
  struct stat st;
  if (::stat(fileName_.c_str(), &st) == 0) ::fchmod(fileno(f), st.st_mode & 07777);
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(tmp.c_str(), fileName_.c_str()) != 0) {
    const int err = errno;
    std::remove(tmp.c_str());
    throw EIniFileException("Unable to write to " + fileName_ + ": " + std::strerror(err));
  }
  loaded_ = true;
  error_.clear();
  wasCp1251_ = false;
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
  for (size_t i = 1; i < sections_.size(); ++i)
    if (SameName(sections_[i].name, Trim(name))) return &sections_[i];
  return nullptr;
}

TIniFile::Section* TIniFile::FindSection(std::string_view name) {
  return const_cast<Section*>(static_cast<const TIniFile*>(this)->FindSection(name));
}

const TIniFile::Line* TIniFile::FindKey(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return nullptr;
  for (const Line& l : s->lines)
    if (!l.key.empty() && SameName(l.key, Trim(key))) return &l;
  return nullptr;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const Line* l = FindKey(section, key);
  return l ? Unquote(l->value) : std::string(def);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  const Line* l = FindKey(section, key);
  return l ? StrToIntDef(Trim(Unquote(l->value)), def) : def;
}

int64_t TIniFile::ReadInt64(std::string_view section, std::string_view key, int64_t def) const {
  const Line* l = FindKey(section, key);
  return l ? StrToInt64Def(Trim(Unquote(l->value)), def) : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  const Line* l = FindKey(section, key);
  if (l == nullptr) return def;
  const std::string text = Unquote(l->value);
  double v;
  if (TryStrToFloat(text, v, TFormatSettings::Invariant()) || TryStrToFloat(text, v)) return v;
  return def;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string k(Trim(key));
  if (k.empty() || k.find('=') != std::string::npos || value.find('\n') != std::string_view::npos ||
      value.find('\r') != std::string_view::npos)
    throw EIniFileException("Cannot store the key '" + k + "' in " + fileName_);
  Section* s = FindSection(section);
  if (s == nullptr) {
    Section fresh;
    fresh.name = std::string(Trim(section));
    fresh.header = "[" + fresh.name + "]";
    // Keep a blank line between sections.
    Section& lastSection = sections_.back();
    if (sections_.size() > 1 || !lastSection.lines.empty())
      if (lastSection.lines.empty() || !Trim(lastSection.lines.back().text).empty())
        lastSection.lines.push_back(Line{});
    sections_.push_back(std::move(fresh));
    s = &sections_.back();
  }
  Line* found = nullptr;
  for (Line& l : s->lines)
    if (!l.key.empty() && SameName(l.key, k)) {
      found = &l;
      break;
    }
  if (found != nullptr) {
    found->value = std::string(value);
    found->text = found->key + "=" + found->value;
  } else {
    // After the last entry, before the blank lines that separate the next section.
    size_t at = s->lines.size();
    while (at > 0 && Trim(s->lines[at - 1].text).empty()) --at;
    Line l;
    l.key = k;
    l.value = std::string(value);
    l.text = k + "=" + l.value;
    s->lines.insert(s->lines.begin() + at, std::move(l));
  }
  Save();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteInt64(std::string_view section, std::string_view key, int64_t value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FloatToStr(value, TFormatSettings::Invariant()));
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (!l.key.empty()) keys.push_back(l.key);
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (size_t i = 1; i < sections_.size(); ++i) names.push_back(sections_[i].name);
  return names;
}

std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (!l.key.empty()) lines.push_back(l.key + "=" + Unquote(l.value));
  return lines;
}

void TIniFile::EraseSection(std::string_view section) {
  bool changed = false;
  for (size_t i = 1; i < sections_.size();) {
    if (SameName(sections_[i].name, Trim(section))) {
      sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    } else {
      ++i;
    }
  }
  if (changed) Save();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (s == nullptr) return;
  const size_t before = s->lines.size();
  std::erase_if(s->lines, [&](const Line& l) { return !l.key.empty() && SameName(l.key, Trim(key)); });
  if (s->lines.size() != before) Save();
}

void TIniFile::UpdateFile() {
  Save();
}
