#pragma once
// Settings files of sections and keys ("[Сеть]", "Номер порта=1").
//
// The file is read once when the object is made: UTF-8 (with or without a byte-order mark)
// or Windows-1251, told apart by whether the bytes are valid UTF-8 (a mark followed by
// Windows-1251 text is Windows-1251). The file is written in UTF-8 only, with the mark when
// it had one, so a file read in either encoding reads back with every value. A missing or unreadable
// file is not created: `Loaded()` is false and `ErrorText()` says why; reads give their
// defaults. Every Write* stores the whole file at once in UTF-8 (creating it when it was
// missing, since the caller asked for a write) and throws EIniFileException when it cannot.
// Section and key names compare case-insensitively (Latin and Cyrillic). Comments (lines
// starting with ";" or "#"), blank lines and the order of the file are kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SysErrors.h"

class TIniFile {
 public:
  explicit TIniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }
  // True when the file existed and was read.
  bool Loaded() const { return loaded_; }
  // Why the file could not be read (empty when it was read).
  const std::string& ErrorText() const { return error_; }
  // True when the file was read as Windows-1251.
  bool WasCp1251() const { return wasCp1251_; }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // The value with blanks around it removed and one pair of enclosing quotes dropped.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // Decimal or hexadecimal ("$1F", "0x1F") text; the default for anything else.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  int64_t ReadInt64(std::string_view section, std::string_view key, int64_t def) const;
  // An integer: 0 is false, anything else true; the default when it is not an integer.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // A float with "." or the locale's decimal separator; the default when it is none.
  double ReadFloat(std::string_view section, std::string_view key, double def) const;

  // A key that is empty or holds "=", or a value with a line break, would not read back: refused
  // with EIniFileException.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteInt64(std::string_view section, std::string_view key, int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
  // General float text with "." so the file reads the same under any locale.
  void WriteFloat(std::string_view section, std::string_view key, double value);

  // Key names of a section, section names, and "key=value" lines of a section, in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSectionValues(std::string_view section) const;

  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);
  // Writes the file as it stands now (the writes above already do).
  void UpdateFile();

 private:
  // The file is kept as its text (UTF-8, lines ended by '\n') with an index of line starts
  // and section headers, so memory stays a small multiple of the file's size.
  struct Entry {
    std::string_view key;    // trimmed; empty for headers, comments and blank lines
    std::string_view value;  // raw value text after '='
  };
  size_t LineCount() const { return lineStart_.size(); }
  std::string_view LineText(size_t line) const;
  static Entry ParseEntry(std::string_view line);
  std::string SectionName(size_t header) const;
  // Line range of the section's entries: after its header up to the next header.
  void SectionLines(size_t sectionIndex, size_t& first, size_t& end) const;
  // Index into sectionLine_ + 1 (0 = the lines before the first header); -1 when missing.
  int FindSection(std::string_view name) const;
  // Line of the key, or SIZE_MAX.
  size_t FindKey(std::string_view section, std::string_view key) const;
  // Replaces lines [first, end) by text (whole lines, each ended by '\n').
  void ReplaceLines(size_t first, size_t end, std::string_view text);
  void Index();
  void Save();

  std::string fileName_;
  bool loaded_ = false;
  bool wasCp1251_ = false;
  bool bom_ = false;
  std::string error_;
  std::string text_;
  std::vector<uint32_t> lineStart_;
  std::vector<uint32_t> sectionLine_;  // line of each section header, in file order
};
