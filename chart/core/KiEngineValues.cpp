// Value lists of the series.
#include "KiEngineValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Filer.h"
#include "KiEngineSource.h"

const TEnumInfo ChartListOrderInfo("TChartListOrder", {"loNone", "loAscending", "loDescending"});

int KivDefaultCapacity = 1000;

namespace {
// Assertions of this unit carry the unit name of the chart engine.
constexpr const char* kUnit = "KiEngine";
}  // namespace

// ---------------------------------------------------------------------------------------------
// TChartValueLists

TChartValueLists::~TChartValueLists() {
  Clear();
}

int TChartValueLists::Add(TChartValueList* list) {
  items_.push_back(list);
  if (list != nullptr) list->FLists = this;
  return Count() - 1;
}

int TChartValueLists::IndexOf(const TChartValueList* list) const {
  const auto it = std::find(items_.begin(), items_.end(), list);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TChartValueLists::Insert(int index, TChartValueList* list) {
  items_.insert(items_.begin() + std::clamp(index, 0, Count()), list);
  if (list != nullptr) list->FLists = this;
}

void TChartValueLists::Remove(TChartValueList* list) {
  const int i = IndexOf(list);
  if (i < 0) return;
  items_.erase(items_.begin() + i);
  if (list != nullptr && list->FLists == this) list->FLists = nullptr;
}

void TChartValueLists::Clear() {
  std::vector<TChartValueList*> lists = std::move(items_);
  items_.clear();
  for (TChartValueList* list : lists) {
    if (list == nullptr) continue;
    list->FLists = nullptr;
    delete list;
  }
}

// ---------------------------------------------------------------------------------------------
// TChartValueList

KIV_PROPERTIES(TChartValueList) {
  return {
      PropBool("DateTime", &Self::DateTime, &Self::SetDateTime).NoDefault().Stored(&Self::IsDateStored),
      PropStr("Name", &Self::NameUtf8, &Self::SetNameUtf8),
      PropEnum("Order", &Self::Order, &Self::SetOrder, ChartListOrderInfo, loNone).NoDefault(),
      PropStr("ValueSource", &Self::ValueSourceUtf8, &Self::SetValueSourceUtf8),
  };
}

TChartValueList::TChartValueList(IChartValueListOwner* owner, const QString& name) : FOwner(owner) {
  SetValuesChanged();
  if (owner != nullptr) owner->ValuesLists().Add(this);
  FName = name;
  ClearValues();
}

TChartValueList::~TChartValueList() {
  if (FLists != nullptr) FLists->Remove(this);
}

int TChartValueList::GetCount() const {
  if (static_cast<size_t>(FCount) > FValues.size())
    KivAssertFailed(QStringLiteral("ValueList Count (%1) greater than array length (%2).")
                        .arg(FCount)
                        .arg(static_cast<qulonglong>(FValues.size())),
                    kUnit, __LINE__);
  return FCount;
}

void TChartValueList::SetCount(int n) {
  if (n < 0) KivAssertFailed(QStringLiteral("ValueList Count must be greater than zero."), kUnit, __LINE__);
  FCount = n;
}

void TChartValueList::Grow() {
  FValues.resize(FValues.size() + static_cast<size_t>(std::max(1, KivDefaultCapacity)));
}

void TChartValueList::Assign(std::vector<double>&& values) {
  if (values.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    KivAssertFailed(QStringLiteral("ValueList holds more values than a count can hold."), kUnit, __LINE__);
  FValues = std::move(values);
  FCount = static_cast<int>(FValues.size());
  SetValuesChanged();
}

std::span<double> TChartValueList::EditValues() {
  SetValuesChanged();
  return {FValues.data(), static_cast<size_t>(GetCount())};
}

void TChartValueList::SetValue(int index, double value) {
  FValues[static_cast<size_t>(index)] = value;
  SetValuesChanged();
  if (FOwner != nullptr) FOwner->NotifyValue(veModify, index);
}

int TChartValueList::AddChartValue(double value) {
  FStagedValue = value;
  return AddChartValue();
}

int TChartValueList::AddChartValue() {
  const int n = GetCount();
  const double v = FStagedValue;
  int index = n;
  if (n > 0) {
    if (FOrder == loAscending && v < FValues[static_cast<size_t>(n) - 1]) {
      int i = n - 1;
      while (i >= 0 && FValues[static_cast<size_t>(i)] > v) --i;
      index = i + 1;
    } else if (FOrder == loDescending && v > FValues[static_cast<size_t>(n) - 1]) {
      int i = n - 1;
      while (i >= 0 && FValues[static_cast<size_t>(i)] < v) --i;
      index = i + 1;
    }
  }
  if (FValues.size() <= static_cast<size_t>(n)) Grow();
  double* values = FValues.data();
  if (index < n) std::move_backward(values + index, values + n, values + n + 1);
  values[index] = v;
  FCount = n + 1;
  SetValuesChanged();
  return index;
}

void TChartValueList::InsertChartValue(int index, double value) {
  const int n = GetCount();
  if (FValues.size() <= static_cast<size_t>(n)) Grow();
  double* values = FValues.data();
  if (index < n) std::move_backward(values + index, values + n, values + n + 1);
  values[index] = value;
  FCount = n + 1;
  SetValuesChanged();
}

void TChartValueList::ClearValues() {
  FCount = 0;
  std::vector<double>().swap(FValues);
  SetValuesChanged();
}

void TChartValueList::Delete(int index) {
  const int n = GetCount();
  double* values = FValues.data();
  std::move(values + index + 1, values + n, values + index);
  FCount = n - 1;
  SetValuesChanged();
}

void TChartValueList::Delete(int start, int quantity) {
  const int n = GetCount();
  // A negative start or quantity would move memory outside the array: refused like a range
  // past the end.
  if (start < 0 || quantity < 0 || static_cast<int64_t>(start) + quantity - 1 >= n)
    KivAssertFailed(QStringLiteral("Quantity of data to delete must be less than Count."), kUnit, __LINE__);
  double* values = FValues.data();
  std::move(values + start + quantity, values + n, values + start);
  FCount = n - quantity;
  SetValuesChanged();
}

int TChartValueList::Locate(double value) const {
  return Locate(value, 0, GetCount() - 1);
}

int TChartValueList::Locate(double value, int first, int last) const {
  first = std::max(first, 0);
  last = std::min(last, GetCount() - 1);
  for (int i = first; i <= last; ++i)
    if (FValues[static_cast<size_t>(i)] == value) return i;
  return -1;
}

void TChartValueList::RecalcStats() {
  const int n = GetCount();
  if (n == 0) {
    FMinValue = FMaxValue = FTotal = FTotalABS = 0;
  } else {
    const double* values = FValues.data();
    double lo = values[0], hi = values[0], total = values[0], totalAbs = std::fabs(values[0]);
    for (int i = 1; i < n; ++i) {
      const double v = values[i];
      if (v < lo)
        lo = v;
      else if (v > hi)
        hi = v;
      total += v;
      totalAbs += std::fabs(v);
    }
    FMinValue = lo;
    FMaxValue = hi;
    FTotal = total;
    FTotalABS = totalAbs;
  }
  FValuesChanged = false;
}

double TChartValueList::GetMaxValue() {
  if (FValuesChanged) RecalcStats();
  return FMaxValue;
}

double TChartValueList::GetMinValue() {
  if (FValuesChanged) RecalcStats();
  return FMinValue;
}

double TChartValueList::GetTotal() {
  if (FValuesChanged) RecalcStats();
  return FTotal;
}

double TChartValueList::GetTotalABS() {
  if (FValuesChanged) RecalcStats();
  return FTotalABS;
}

void TChartValueList::SetTotalABS(double total) {
  if (FValuesChanged) RecalcStats();
  FTotalABS = total;
}

double TChartValueList::Range() {
  if (FValuesChanged) RecalcStats();
  return FMaxValue - FMinValue;
}

void TChartValueList::Scroll() {
  const int n = GetCount();
  if (n <= 0) return;
  std::rotate(FValues.begin(), FValues.begin() + 1, FValues.begin() + n);
}

void TChartValueList::Exchange(int index1, int index2) {
  std::swap(FValues[static_cast<size_t>(index1)], FValues[static_cast<size_t>(index2)]);
  SetValuesChanged();
  if (FOwner != nullptr) FOwner->NotifyValue(veModify, index1);
}

void TChartValueList::FillSequence() {
  const int n = GetCount();
  for (int i = 0; i < n; ++i) FValues[static_cast<size_t>(i)] = i;
  SetValuesChanged();
  if (FOwner != nullptr) FOwner->NotifyValue(veModify, 0);
}

int TChartValueList::CompareValueIndex(int a, int b) const {
  const double va = FValues[static_cast<size_t>(a)], vb = FValues[static_cast<size_t>(b)];
  const int result = va < vb ? -1 : (va > vb ? 1 : 0);
  return FOrder == loDescending ? -result : result;
}

void TChartValueList::Sort() {
  if (FOrder == loNone) return;
  const int n = GetCount();
  TKivSortSwap swap;
  if (FOwner != nullptr)
    swap = [this](int a, int b) { FOwner->SwapValueIndex(a, b); };
  else
    swap = [this](int a, int b) {
      std::swap(FValues[static_cast<size_t>(a)], FValues[static_cast<size_t>(b)]);
      SetValuesChanged();
    };
  KivSort(
      0, n - 1, [this](int a, int b) { return CompareValueIndex(a, b); }, swap);
}

QString TChartValueList::ValueToString(int index) const {
  return QString::fromStdString(FloatToStr(GetValue(index)));
}

void TChartValueList::SetDateTime(bool flag) {
  if (flag == FDateTime) return;
  FDateTime = flag;
  if (FOwner != nullptr) FOwner->Repaint();
}

void TChartValueList::InitDateTime(bool flag) {
  FDateTime = flag;
  FDefaultDateTime = flag;
}

void TChartValueList::SetValueSource(const QString& name) {
  if (name == FValueSource) return;
  FValueSource = name;
  if (FOwner != nullptr) FOwner->CheckDataSource();
}

void TChartValueList::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TChartValueList*>(source)) {
    FOrder = other->FOrder;
    SetDateTime(other->FDateTime);
    SetValueSource(other->FValueSource);
    return;
  }
  TPersistent::Assign(source);
}

void TChartValueList::DefineProperties(TFiler& filer) {
  TPersistent::DefineProperties(filer);
  filer.DefineProperty(
      "Multiplier", [this](TReader& reader) { ReadMultiplier(reader); }, nullptr, false);
}

void TChartValueList::ReadMultiplier(TReader& reader) {
  // The value is ignored either way; the user is told the file holds one.
  const long double multiplier = reader.ReadFloat();
  if (multiplier != 1)
    ShowMessageUser(QStringLiteral(
        "Error: Multiplier property is obsolete.\rModify KivDefs.inc (enable Multiplier) and recompile."));
}

// ---------------------------------------------------------------------------------------------
// TValueAppender

TValueAppender::TValueAppender(const TChartValueLists& lists) : FLists(lists) {
  FCount = lists.Count() > 0 ? lists.Get(0)->GetCount() : 0;
}

void TValueAppender::Reserve(size_t n) {
  const size_t want = static_cast<size_t>(FCount) + n;
  for (TChartValueList* list : FLists)
    if (list->FValues.size() < want) list->FValues.resize(want);
}

size_t TValueAppender::Room() const {
  size_t room = std::numeric_limits<size_t>::max();
  for (const TChartValueList* list : FLists) {
    const size_t size = list->FValues.size(), count = static_cast<size_t>(FCount);
    room = std::min(room, size > count ? size - count : 0);
  }
  return FLists.Count() > 0 ? room : 0;
}

void TValueAppender::Push(std::span<const double> point) {
  const auto at = static_cast<size_t>(FCount);
  int l = 0;
  for (TChartValueList* list : FLists) {
    if (list->FValues.size() <= at) list->FValues.resize(at + static_cast<size_t>(std::max(1, KivDefaultCapacity)));
    list->FValues[at] = static_cast<size_t>(l) < point.size() ? point[static_cast<size_t>(l)] : 0;
    ++l;
  }
  ++FCount;
}

void TValueAppender::Commit() {
  for (TChartValueList* list : FLists) {
    list->FCount = FCount;
    list->SetValuesChanged();
  }
}
