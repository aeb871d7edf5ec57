// Value lists: one growable array of doubles per coordinate of a series (X, Y and the extra
// coordinates of some series types), with an order kept while points are added, a date-time
// flag and lazily cached minimum, maximum, total and total of absolute values.
#pragma once

#include <cstdint>

#include <QString>
#include <span>
#include <string>
#include <vector>

#include "Classes.h"
#include "KivProcs.h"

class TChartValueList;

enum TChartListOrder { loNone, loAscending, loDescending };
extern const TEnumInfo ChartListOrderInfo;

// What a series is told about changes of its points.
enum TValueEvent { veClear, veAdd, veDelete, veRefresh, veModify };

// Growth step of every value array (entries).
extern int KivDefaultCapacity;

// The value lists of one series in creation order: 0 is X, 1 is Y, then the extra lists.
// It owns them: Clear and the destructor destroy every list; a list destroyed on its own
// leaves the container first.
class TChartValueLists {
 public:
  TChartValueLists() = default;
  ~TChartValueLists();
  TChartValueLists(const TChartValueLists&) = delete;
  TChartValueLists& operator=(const TChartValueLists&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TChartValueList* Get(int index) const { return items_.at(static_cast<size_t>(index)); }
  TChartValueList* operator[](int index) const { return Get(index); }
  int Add(TChartValueList* list);
  int IndexOf(const TChartValueList* list) const;
  void Insert(int index, TChartValueList* list);
  // Takes the list out without destroying it.
  void Remove(TChartValueList* list);
  void Put(int index, TChartValueList* list) { items_.at(static_cast<size_t>(index)) = list; }
  // Destroys every list and empties the container.
  void Clear();
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TChartValueList*> items_;
};

// What a value list needs of the series that owns it. The series base implements this.
class IChartValueListOwner {
 public:
  virtual ~IChartValueListOwner() = default;
  // The owner's value lists; a new list appends itself here.
  virtual TChartValueLists& ValuesLists() = 0;
  virtual void NotifyValue(TValueEvent event, int index) = 0;
  // Exchanges two points in every list of the series (and their colours and labels).
  virtual void SwapValueIndex(int a, int b) = 0;
  virtual void Repaint() = 0;
  virtual void CheckDataSource() = 0;
};

class TChartValueList : public TPersistent {
  KIV_CLASS(TChartValueList, TPersistent)

 public:
  TChartValueList(IChartValueListOwner* owner, const QString& name);
  ~TChartValueList() override;

  IChartValueListOwner* Owner() const { return FOwner; }

  // Published.
  const QString& Name() const { return FName; }
  void SetName(const QString& name) { FName = name; }
  TChartListOrder Order() const { return FOrder; }
  void SetOrder(TChartListOrder order) { FOrder = order; }
  bool DateTime() const { return FDateTime; }
  // Asks the owner to repaint when the flag changes.
  void SetDateTime(bool flag);
  // Sets the flag and the default it is streamed against, without repaint.
  void InitDateTime(bool flag);
  bool IsDateStored() const { return FDateTime != FDefaultDateTime; }
  const QString& ValueSource() const { return FValueSource; }
  // Asks the owner to re-check its data source when the name changes.
  void SetValueSource(const QString& name);

  // The values in use (count entries), read-only.
  std::span<const double> Values() const { return {FValues.data(), static_cast<size_t>(GetCount())}; }
  // Entries the storage holds; never below the count while the list is consistent.
  size_t Capacity() const { return FValues.size(); }
  // Set by every change of values; the cached statistics are stale while it is set. A caller
  // that filled ValueArray itself sets it.
  bool ValuesChanged() const { return FValuesChanged; }
  void SetValuesChanged(bool changed = true) {
    FValuesChanged = changed;
    if (changed) ++FChanges;
  }
  // Counts the changes of values: unlike the mark above, nothing takes it back, so a cache of
  // its own kept beside the list sees a change whoever read the statistics since.
  uint64_t ChangeCount() const { return FChanges; }
  // The storage itself (its size is the capacity), for a caller that hands over a whole array
  // of its own and then sets the count and ValuesChanged.
  std::vector<double>& ValueArray() { return FValues; }
  const std::vector<double>& ValueArray() const { return FValues; }
  // The value the next AddChartValue() inserts: a series stages one value in each of its
  // extra lists before it adds a point.
  double StagedValue() const { return FStagedValue; }
  void StageValue(double value) { FStagedValue = value; }

  // Takes over a whole array without copying: the count becomes its size, the statistics go
  // stale, nothing is sorted or notified (the values must already be in the list's order).
  void Assign(std::vector<double>&& values);
  // The values in use for changes in place (animations, editors). Marks the statistics stale;
  // nobody is told. Keep the span only while writing: growth of the list moves the storage.
  std::span<double> EditValues();

  // Raises EAssertionFailed when the count exceeds the array's size.
  int GetCount() const;
  int Count() const { return GetCount(); }
  // Raises EAssertionFailed for n < 0. Neither resizes, copies nor sorts.
  void SetCount(int n);

  // No range checks: callers keep 0 <= index < count.
  double First() const { return FValues[0]; }
  double Last() const { return FValues[static_cast<size_t>(FCount) - 1]; }
  double GetValue(int index) const { return FValues[static_cast<size_t>(index)]; }
  // Kept while the financial series still index their lists; new code reads GetValue.
  double operator[](int index) const { return GetValue(index); }
  // Stores, marks the values changed and notifies the owner (veModify).
  void SetValue(int index, double value);

  // Inserts the staged value (or value) at its ordered place; returns the index.
  virtual int AddChartValue();
  virtual int AddChartValue(double value);
  virtual void ClearValues();
  // Inserts at index (0..count) without regard to Order.
  virtual void InsertChartValue(int index, double value);
  virtual void Delete(int index);
  // Raises EAssertionFailed when the range reaches past the count.
  void Delete(int start, int quantity);

  // First index holding exactly value, or -1.
  int Locate(double value) const;
  int Locate(double value, int first, int last) const;

  double GetMaxValue();
  double GetMinValue();
  double GetTotal();
  double GetTotalABS();
  // Keeps the statistics of the values but the given absolute total, until the values change
  // (the pie's grouped slice repeats the values of the points it stands for).
  void SetTotalABS(double total);
  double Range();
  void RecalcStats();

  // Rotates the values one place to the front; the statistics stay valid, nobody is told.
  void Scroll();
  // Swaps two values and notifies the owner (veModify, index1).
  void Exchange(int index1, int index2);
  // Every value becomes its index; notifies the owner (veModify, 0).
  void FillSequence();
  // -1, 0 or 1 comparing the values at a and b; reversed for loDescending.
  int CompareValueIndex(int a, int b) const;
  // Sorts the whole owner series by this list (nothing for loNone); a list without owner
  // sorts its own values.
  void Sort();
  // General float text of the value at index.
  QString ValueToString(int index) const;

  // Copies Order, DateTime and ValueSource from another value list.
  void Assign(const TPersistent* source) override;
  // Reads the obsolete "Multiplier" property of old files.
  void DefineProperties(TFiler& filer) override;

  // Accessors for the property table.
  std::string NameUtf8() const { return FName.toStdString(); }
  void SetNameUtf8(const std::string& name) { FName = QString::fromStdString(name); }
  std::string ValueSourceUtf8() const { return FValueSource.toStdString(); }
  void SetValueSourceUtf8(const std::string& name) { SetValueSource(QString::fromStdString(name)); }

 private:
  friend class TChartValueLists;
  friend class TValueAppender;
  void Grow();
  void ReadMultiplier(TReader& reader);

  IChartValueListOwner* FOwner = nullptr;
  TChartValueLists* FLists = nullptr;  // the container holding this list
  QString FName;
  TChartListOrder FOrder = loNone;
  bool FDateTime = false;
  bool FDefaultDateTime = false;
  QString FValueSource;
  std::vector<double> FValues;  // its size is the capacity
  bool FValuesChanged = true;
  uint64_t FChanges = 0;
  double FStagedValue = 0;
  int FCount = 0;
  double FMaxValue = 0;
  double FMinValue = 0;
  double FTotal = 0;
  double FTotalABS = 0;
};

// The one bulk path into the value lists of a series: it appends whole points behind the
// lists' common count, growing every list alike, and Commit sets all counts and marks the
// statistics stale once. No ordering, notification or statistics work happens per value, so
// the points must arrive in the X list's order. Commit runs on destruction too.
class TValueAppender {
 public:
  explicit TValueAppender(const TChartValueLists& lists);
  ~TValueAppender() { Commit(); }
  TValueAppender(const TValueAppender&) = delete;
  TValueAppender& operator=(const TValueAppender&) = delete;

  // Points held, the appended ones included.
  int Count() const { return FCount; }
  // Grows every list so that n more points fit without further growth.
  void Reserve(size_t n);
  // Points that fit in every list without growth.
  size_t Room() const;
  // Storage of list l, for a tight loop that writes up to Room() values past Count() and
  // then calls Advance. Valid until the next Reserve or Push.
  double* Data(int list) const { return FLists.Get(list)->FValues.data(); }
  void Advance(size_t n) { FCount += static_cast<int>(n); }
  // One point: one value per list, in the lists' order.
  void Push(std::span<const double> point);
  // The value of list l at index (below Count()).
  double At(int list, int index) const { return Data(list)[index]; }
  // Sets the count of every list and marks its statistics stale.
  void Commit();

 private:
  const TChartValueLists& FLists;
  int FCount = 0;
};
