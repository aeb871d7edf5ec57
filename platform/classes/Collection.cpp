#include "Collection.h"

#include <algorithm>

#include "PropTable.h"
#include "ScopeGuard.h"

KIV_IMPLEMENT(TCollectionItem)
KIV_IMPLEMENT(TCollection)
KIV_IMPLEMENT(TOwnedCollection)

TCollectionItem::TCollectionItem(TCollection* collection) {
  SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
  if (collection_ != nullptr) collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* collection) {
  if (collection_ == collection) return;
  if (collection_ != nullptr) collection_->RemoveItem(this);
  if (collection != nullptr) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (collection_ == nullptr) return -1;
  auto& v = collection_->items_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TCollectionItem::SetIndex(int index) {
  int cur = Index();
  if (cur < 0 || index < 0 || cur == index) return;
  auto& v = collection_->items_;
  if (index >= static_cast<int>(v.size())) index = static_cast<int>(v.size()) - 1;
  v.erase(v.begin() + cur);
  v.insert(v.begin() + index, this);
  Changed(true);
}

std::string TCollectionItem::DisplayName() const {
  return ClassName();
}

std::string TCollectionItem::GetNamePath() const {
  if (collection_ == nullptr) return ClassName();
  return collection_->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

TPersistent* TCollectionItem::GetOwner() const {
  return collection_;
}

void TCollectionItem::Changed(bool allItems) {
  if (collection_ != nullptr && collection_->updateCount_ == 0)
    collection_->Update(allItems ? nullptr : this);
}

// ---------------------------------------------------------------------------------------------

TCollection::TCollection(const TClassInfo* itemClass) : itemClass_(itemClass) {}

TCollection::~TCollection() {
  ++updateCount_;
  while (!items_.empty()) {
    TCollectionItem* item = items_.back();
    items_.pop_back();
    item->collection_ = nullptr;
    delete item;
  }
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add() {
  return Add(itemClass_);
}

TCollectionItem* TCollection::Add(const TClassInfo* cls) {
  if (cls == nullptr || cls->NewItem == nullptr || (itemClass_ != nullptr && !cls->InheritsFrom(itemClass_)))
    throw EListError(std::string("Cannot create a collection item of class ") + (cls ? cls->Name : "nil"));
  return cls->NewItem(this);
}

TCollectionItem* TCollection::Insert(int index) {
  BeginUpdate();
  sysutils::ScopeGuard endUpdate([this] { EndUpdate(); });
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) {
  delete Items(index);
}

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  while (!items_.empty()) delete items_.back();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* i : items_)
    if (i->id_ == id) return i;
  return nullptr;
}

void TCollection::Exchange(int a, int b) {
  Items(a);
  Items(b);
  std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
  Changed();
}

void TCollection::BeginUpdate() {
  ++updateCount_;
}

void TCollection::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem* /*item*/) {}

void TCollection::Notify(TCollectionItem* /*item*/, TCollectionNotification /*action*/) {}

void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
  item->id_ = nextId_++;
  Notify(item, TCollectionNotification::cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  Notify(item, TCollectionNotification::cnExtracting);
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  item->collection_ = nullptr;
  Changed();
}

void TCollection::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TCollection*>(source);
  if (src == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (src == this) return;
  BeginUpdate();
  sysutils::ScopeGuard endUpdate([this] { EndUpdate(); });
  Clear();
  for (TCollectionItem* s : src->items_) {
    const TClassInfo* cls = s->ClassType();
    bool own = cls->NewItem != nullptr && (itemClass_ == nullptr || cls->InheritsFrom(itemClass_));
    TCollectionItem* d = Add(own ? cls : itemClass_);
    d->Assign(s);
  }
}

std::string TCollection::PropName() const {
  TPersistent* owner = GetOwner();
  if (owner == nullptr) return {};
  for (const TPropInfo* p : owner->ClassType()->Properties())
    if (p->Kind == TPropKind::Class && p->GetObj && p->GetObj(owner) == this) return p->Name;
  return {};
}

std::string TCollection::GetNamePath() const {
  TPersistent* owner = GetOwner();
  if (owner == nullptr) return ClassName();
  std::string path = owner->GetNamePath();
  if (path.empty()) return ClassName();
  std::string prop = PropName();
  return prop.empty() ? ClassName() : path + "." + prop;
}
