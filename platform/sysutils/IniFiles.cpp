#include "IniFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "Cp1251.h"
#include "FloatText.h"
#include "Numeric.h"

namespace {

// Several objects (parts of one program, or other programs) may hold the same file, each writing
// its own section. A change therefore starts from the file as it is on disk, not from the text read
// when the object was made, so that no writer drops what the others wrote meanwhile.
void ReloadForChange(TIniFile& ini) {
  ini = TIniFile(ini.FileName());
}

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
    return;
  }
  std::ifstream in(fileName_, std::ios::binary);
  if (!in) {
    error_ = errno == ENOENT ? "The settings file " + fileName_ + " does not exist"
                             : "Cannot open the settings file " + fileName_ + ": " + std::strerror(errno);
    return;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error_ = "Cannot read the settings file " + fileName_;
    return;
  }
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    bytes.erase(0, 3);
    bom_ = true;
  }
  if (!IsValidUtf8(bytes)) {
    bytes = Cp1251ToUtf8(bytes);
    wasCp1251_ = true;
  }
  // Lines end in '\n' alone from here on; a last line without one gets it.
  text_.reserve(bytes.size() + 1);
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text_ += bytes[i];
  if (!text_.empty() && text_.back() == '\r') text_.back() = '\n';
  if (!text_.empty() && text_.back() != '\n') text_ += '\n';
  bytes = std::string();
  if (text_.size() >= UINT32_MAX) {
    error_ = "The settings file " + fileName_ + " is too large";
    text_.clear();
    return;
  }
  Index();
  loaded_ = true;
}

void TIniFile::Index() {
  size_t lines = 0, headers = 0;
  for (size_t pos = 0; pos < text_.size(); ++lines) {
    size_t end = text_.find('\n', pos);
    std::string_view t = Trim(std::string_view(text_).substr(pos, end - pos));
    if (!t.empty() && t.front() == '[') ++headers;
    pos = end + 1;
  }
  lineStart_.clear();
  sectionLine_.clear();
  lineStart_.reserve(lines);
  sectionLine_.reserve(headers);
  for (size_t pos = 0; pos < text_.size();) {
    size_t end = text_.find('\n', pos);
    std::string_view t = Trim(std::string_view(text_).substr(pos, end - pos));
    if (!t.empty() && t.front() == '[') sectionLine_.push_back(static_cast<uint32_t>(lineStart_.size()));
    lineStart_.push_back(static_cast<uint32_t>(pos));
    pos = end + 1;
  }
}

std::string_view TIniFile::LineText(size_t line) const {
  size_t begin = lineStart_[line];
  size_t end = line + 1 < lineStart_.size() ? lineStart_[line + 1] : text_.size();
  return std::string_view(text_).substr(begin, end - begin - 1);
}

TIniFile::Entry TIniFile::ParseEntry(std::string_view line) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return {};
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos || eq == 0) return {};
  return {Trim(t.substr(0, eq)), t.substr(eq + 1)};
}

std::string TIniFile::SectionName(size_t header) const {
  const std::string_view t = Trim(LineText(header));
  const size_t close = t.find(']');
  return std::string(Trim(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1)));
}

void TIniFile::SectionLines(size_t sectionIndex, size_t& first, size_t& end) const {
  first = sectionIndex == 0 ? 0 : sectionLine_[sectionIndex - 1] + size_t{1};
  end = sectionIndex < sectionLine_.size() ? sectionLine_[sectionIndex] : LineCount();
}

void TIniFile::ReplaceLines(size_t first, size_t end, std::string_view text) {
  const size_t from = first < LineCount() ? lineStart_[first] : text_.size();
  const size_t to = end < LineCount() ? lineStart_[end] : text_.size();
  text_.replace(from, to - from, text);
  Index();
}

void TIniFile::Save() {
  // Write beside the file and rename, so a failure never leaves half a file behind.
  const std::string tmp = fileName_ + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) throw EIniFileException("Unable to write to " + fileName_ + ": " + std::strerror(errno));
  // The replacement keeps the permissions of the file it replaces.
  struct stat st;
  if (::stat(fileName_.c_str(), &st) == 0) ::fchmod(fileno(f), st.st_mode & 07777);
  bool written = !bom_ || std::fwrite("\xEF\xBB\xBF", 1, 3, f) == 3;
  written = written && std::fwrite(text_.data(), 1, text_.size(), f) == text_.size();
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

int TIniFile::FindSection(std::string_view name) const {
  for (size_t i = 0; i < sectionLine_.size(); ++i)
    if (SameName(SectionName(sectionLine_[i]), Trim(name))) return static_cast<int>(i + 1);
  return -1;
}

size_t TIniFile::FindKey(std::string_view section, std::string_view key) const {
  const int s = FindSection(section);
  if (s < 0) return SIZE_MAX;
  size_t first, end;
  SectionLines(static_cast<size_t>(s), first, end);
  for (size_t i = first; i < end; ++i) {
    const Entry e = ParseEntry(LineText(i));
    if (!e.key.empty() && SameName(e.key, Trim(key))) return i;
  }
  return SIZE_MAX;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != SIZE_MAX;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const size_t l = FindKey(section, key);
  return l != SIZE_MAX ? Unquote(ParseEntry(LineText(l)).value) : std::string(def);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  const size_t l = FindKey(section, key);
  return l != SIZE_MAX ? StrToIntDef(Trim(Unquote(ParseEntry(LineText(l)).value)), def) : def;
}

int64_t TIniFile::ReadInt64(std::string_view section, std::string_view key, int64_t def) const {
  const size_t l = FindKey(section, key);
  return l != SIZE_MAX ? StrToInt64Def(Trim(Unquote(ParseEntry(LineText(l)).value)), def) : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  const size_t l = FindKey(section, key);
  if (l == SIZE_MAX) return def;
  const std::string text = Unquote(ParseEntry(LineText(l)).value);
  double v;
  if (TryStrToFloat(text, v, TFormatSettings::Invariant()) || TryStrToFloat(text, v)) return v;
  return def;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string k(Trim(key));
  if (k.empty() || k.find('=') != std::string::npos || value.find('\n') != std::string_view::npos ||
      value.find('\r') != std::string_view::npos)
    throw EIniFileException("Cannot store the key '" + k + "' in " + fileName_);
  ReloadForChange(*this);
  const int s = FindSection(section);
  if (s < 0) {
    // Keep a blank line between sections.
    std::string add;
    if (LineCount() > 0 && !Trim(LineText(LineCount() - 1)).empty()) add += "\n";
    add += "[" + std::string(Trim(section)) + "]\n" + k + "=" + std::string(value) + "\n";
    ReplaceLines(LineCount(), LineCount(), add);
  } else if (size_t found = FindKey(section, key); found != SIZE_MAX) {
    const std::string line = std::string(ParseEntry(LineText(found)).key) + "=" + std::string(value) + "\n";
    ReplaceLines(found, found + 1, line);
  } else {
    // After the last entry, before the blank lines that separate the next section.
    size_t first, at;
    SectionLines(static_cast<size_t>(s), first, at);
    while (at > first && Trim(LineText(at - 1)).empty()) --at;
    ReplaceLines(at, at, k + "=" + std::string(value) + "\n");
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
  const int s = FindSection(section);
  if (s < 0) return keys;
  size_t first, end;
  SectionLines(static_cast<size_t>(s), first, end);
  for (size_t i = first; i < end; ++i)
    if (const Entry e = ParseEntry(LineText(i)); !e.key.empty()) keys.emplace_back(e.key);
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (uint32_t line : sectionLine_) names.push_back(SectionName(line));
  return names;
}

std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> lines;
  const int s = FindSection(section);
  if (s < 0) return lines;
  size_t first, end;
  SectionLines(static_cast<size_t>(s), first, end);
  for (size_t i = first; i < end; ++i)
    if (const Entry e = ParseEntry(LineText(i)); !e.key.empty())
      lines.push_back(std::string(e.key) + "=" + Unquote(e.value));
  return lines;
}

void TIniFile::EraseSection(std::string_view section) {
  ReloadForChange(*this);
  bool changed = false;
  for (size_t i = sectionLine_.size(); i-- > 0;) {
    if (SameName(SectionName(sectionLine_[i]), Trim(section))) {
      size_t first, end;
      SectionLines(i + 1, first, end);
      ReplaceLines(first - 1, end, {});
      changed = true;
    }
  }
  if (changed) Save();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  ReloadForChange(*this);
  bool changed = false;
  for (size_t line; (line = FindKey(section, key)) != SIZE_MAX;) {
    ReplaceLines(line, line + 1, {});
    changed = true;
  }
  if (changed) Save();
}

void TIniFile::UpdateFile() {
  Save();
}
