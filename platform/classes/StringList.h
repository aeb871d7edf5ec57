#pragma once
// TStrings (abstract list of strings with attached objects) and TStringList.
// Strings are UTF-8. A TStrings streams as the custom property "Strings": a list of strings.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Persistent.h"

class TStream;

class TStrings : public TPersistent {
  KIV_CLASS(TStrings, TPersistent)
 public:
  virtual int Count() const = 0;
  // EStringListError "List index out of bounds (<i>)" outside 0..Count-1.
  virtual std::string Get(int index) const = 0;
  virtual void Put(int index, const std::string& s);
  virtual void* GetObject(int index) const;
  virtual void PutObject(int index, void* object);
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual int IndexOf(std::string_view s) const;  // case-insensitive, -1 when absent

  virtual int Add(const std::string& s);
  int AddObject(const std::string& s, void* object);
  void InsertObject(int index, const std::string& s, void* object);
  void AddStrings(const TStrings& strings);
  void Append(const std::string& s) { Add(s); }
  virtual void Exchange(int a, int b);
  virtual void Move(int from, int to);
  int IndexOfName(std::string_view name) const;
  int IndexOfObject(const void* object) const;
  std::string operator[](int index) const { return Get(index); }
  std::string Strings(int index) const { return Get(index); }

  // Lines joined by LineBreak ("\n" here), each line followed by it.
  std::string Text() const;
  // Splits at "\r\n", "\n" or "\r".
  void SetText(std::string_view text);
  // Items separated by ","; items with blanks, commas or quotes are double-quoted.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  char Delimiter = ',';
  char QuoteChar = '"';
  char NameValueSeparator = '=';
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  std::string Values(std::string_view name) const;
  void SetValue(std::string_view name, const std::string& value);  // "" deletes the entry

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  void LoadFromStream(TStream& stream);  // UTF-8 text (a UTF-8 byte-order mark is skipped)
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  bool Equals(const TStrings& other) const;
  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;

 protected:
  virtual void SetUpdateState(bool /*updating*/) {}
  int updateCount_ = 0;

 private:
  std::string JoinQuoted(char delimiter, char quote) const;
  void SplitQuoted(std::string_view text, char delimiter, char quote);
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  KIV_CLASS(TStringList, TStrings)
 public:
  TStringList() = default;
  ~TStringList() override;

  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  void* GetObject(int index) const override;
  void PutObject(int index, void* object) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  int IndexOf(std::string_view s) const override;
  int Add(const std::string& s) override;
  void Exchange(int a, int b) override;

  // Sorted: Add inserts in order; Insert raises EStringListError
  // "Operation not allowed on sorted list"; Duplicates decides what Add does with a copy
  // (dupError: "String list does not allow duplicates").
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates = TDuplicates::dupIgnore;
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool value);
  bool OwnsObjects = false;  // objects must then be TPersistent* and are deleted with the entry
  // Binary search of a sorted list: true and the index when found, else the insertion index.
  bool Find(std::string_view s, int& index) const;
  void Sort();
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  std::function<void(TStringList&)> OnChange;
  std::function<void(TStringList&)> OnChanging;

 protected:
  void SetUpdateState(bool updating) override;
  void Changed();
  void Changing();
  int Compare(std::string_view a, std::string_view b) const;

 private:
  struct Item {
    std::string s;
    void* object = nullptr;
  };
  void CheckIndex(int index) const;
  void FreeObject(void* object);
  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
};
