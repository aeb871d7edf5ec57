#include "Component.h"

#include <algorithm>
#include <cctype>

#include "Filer.h"
#include "PropTable.h"

KIV_PROPERTIES(TComponent) {
  // Name travels in the component header, never as a property.
  return {
      PropStr("Name", &Self::Name, &Self::SetName).NotStored(),
      PropInt("Tag", &Self::Tag, &Self::SetTag, 0),
  };
}

namespace {
// Orders every insertion into any owner.
uint64_t gInsertions = 0;
}  // namespace

std::string TComponent::NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

bool TComponent::TNotifyList::Add(TComponent* c) {
  if (!at_.emplace(c, order_.size()).second) return false;
  order_.push_back(c);
  return true;
}

void TComponent::TNotifyList::Erase(TComponent* c) {
  auto it = at_.find(c);
  if (it == at_.end()) return;
  order_[it->second] = nullptr;
  at_.erase(it);
  // The holes never outnumber the entries.
  if (at_.size() * 2 >= order_.size()) return;
  order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());
  for (size_t i = 0; i < order_.size(); ++i) at_[order_[i]] = i;
}

std::vector<TComponent*> TComponent::TNotifyList::Take() {
  std::vector<TComponent*> out;
  out.reserve(at_.size());
  for (TComponent* c : order_)
    if (c != nullptr) out.push_back(c);
  order_.clear();
  at_.clear();
  return out;
}

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Others that watch this one drop their pointers; this one stops watching them.
  const std::vector<TComponent*> notifies = freeNotifies_.Take();
  for (TComponent* c : notifies) {
    c->RemoveNotification(this);
    c->Notification(this, opRemove);
  }
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (owner_ == nullptr) return -1;
  auto& v = owner_->components_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TComponent::SetComponentIndex(int value) {
  const int from = ComponentIndex();
  if (from < 0) return;
  auto& v = owner_->components_;
  value = std::clamp(value, 0, static_cast<int>(v.size()) - 1);
  if (value == from) return;
  const auto lo = v.begin() + std::min(from, value), hi = v.begin() + std::max(from, value) + 1;
  // The list stays ordered by insertion number: the moved range takes its numbers over.
  std::vector<uint64_t> seqs;
  for (auto it = lo; it != hi; ++it) seqs.push_back((*it)->insertSeq_);
  if (from < value)
    std::rotate(lo, lo + 1, hi);
  else
    std::rotate(lo, hi - 1, hi);
  for (auto it = lo; it != hi; ++it) (*it)->insertSeq_ = seqs[static_cast<size_t>(it - lo)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = names_.find(NameKey(name));
  return it == names_.end() ? nullptr : it->second;
}

void TComponent::SetName(const std::string& newName) {
  if (name_ == newName) return;
  if (!newName.empty() && !IsValidIdent(newName))
    throw EComponentError("'" + newName + "' is not a valid component name");
  if (!newName.empty() && owner_ != nullptr) {
    TComponent* other = owner_->FindComponent(newName);
    if (other != nullptr && other != this)
      throw EComponentError("A component named " + newName + " already exists");
  }
  if (owner_ != nullptr) {
    auto& names = owner_->names_;
    if (!name_.empty()) {
      auto it = names.find(NameKey(name_));
      if (it != names.end() && it->second == this) names.erase(it);
    }
    if (!newName.empty()) names[NameKey(newName)] = this;
  }
  name_ = newName;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component == nullptr || component->owner_ == this) return;
  if (!component->name_.empty() && FindComponent(component->name_) != nullptr)
    throw EComponentError("A component named " + component->name_ + " already exists");
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  Insert(component);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component == nullptr || component->owner_ != this) return;
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
  component->insertSeq_ = ++gInsertions;
  if (!component->name_.empty()) names_[NameKey(component->name_)] = component;
  AddInsertListenersBelow(component->InsertListeners());
}

void TComponent::Remove(TComponent* component) {
  // The list is in the order of insertion: the component is found by its number.
  auto it = std::lower_bound(components_.begin(), components_.end(), component->insertSeq_,
                             [](const TComponent* c, uint64_t seq) { return c->insertSeq_ < seq; });
  if (it == components_.end() || *it != component) it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) components_.erase(it);
  if (!component->name_.empty()) {
    auto named = names_.find(NameKey(component->name_));
    if (named != names_.end() && named->second == component) names_.erase(named);
  }
  component->owner_ = nullptr;
  AddInsertListenersBelow(-component->InsertListeners());
}

void TComponent::AddInsertListenersBelow(int count) {
  if (count == 0) return;
  for (TComponent* c = this; c != nullptr; c = c->owner_) c->insertListenersBelow_ += count;
}

void TComponent::ListenForInsertions() {
  if (listensForInsertions_) return;
  listensForInsertions_ = true;
  if (owner_ != nullptr) owner_->AddInsertListenersBelow(1);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    Remove(c);
    delete c;
  }
}

void TComponent::Destroying() {
  if (state_ & csDestroying) return;
  state_ |= csDestroying;
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::SetDesigning(bool designing) {
  if (designing)
    state_ |= csDesigning;
  else
    state_ &= ~csDesigning;
  for (TComponent* c : components_) c->SetDesigning(designing);
}

void TComponent::FreeNotification(TComponent* component) {
  if (component == nullptr || component == this) return;
  freeNotifies_.Add(component);
  component->freeNotifies_.Add(this);
  state_ |= csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (component == nullptr) return;
  RemoveNotification(component);
  component->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* component) {
  freeNotifies_.Erase(component);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // A watch is two-way and only the destructors end it (on both sides): dropping one side
  // here, when a component merely changes owner, would leave the other side pointing at
  // whichever of the two is freed first.
  // None of the owned components, nor any they own, listens for insertions.
  if (operation == opInsert && insertListenersBelow_ == 0) return;
  // An owner on its way out frees what it owns without telling the others (DestroyComponents):
  // one that a destructor frees ahead of that is no different. Those that watch it are told
  // all the same, through their free notification.
  if (operation == opRemove && (state_ & csDestroying)) return;
  // Those owned when the broadcast began, in order. A handler may insert, remove or delete
  // components of this owner: the walk then finds its place again after the one it called,
  // skips those that left and leaves out those that came.
  if (components_.empty()) return;
  const uint64_t last = components_.back()->insertSeq_;
  size_t i = 0;
  while (i < components_.size()) {
    TComponent* c = components_[i];
    const uint64_t seq = c->insertSeq_;
    if (seq > last) break;
    c->Notification(component, operation);
    if (i < components_.size() && components_[i] == c && c->insertSeq_ == seq) {
      ++i;
      continue;
    }
    i = static_cast<size_t>(
        std::upper_bound(components_.begin(), components_.end(), seq,
                         [](uint64_t s, const TComponent* o) { return s < o->insertSeq_; }) -
        components_.begin());
  }
}

void TComponent::GetChildren(const TGetChildProc& proc, TComponent* root) {
  if (root != this) return;
  std::vector<TComponent*> owned = components_;
  for (TComponent* c : owned)
    if (!c->HasParent()) proc(c);
}

void TComponent::Loaded() {
  state_ &= ~csLoading;
}

void TComponent::ReadState(TReader& reader) {
  reader.ReadData(this);
}

void TComponent::WriteState(TWriter& writer) {
  writer.WriteData(this);
}

std::string TComponent::GetNamePath() const {
  return name_;
}

TComponent* CreateComponent(const TClassInfo* cls, TComponent* owner) {
  if (cls == nullptr || !cls->InheritsFrom(TComponent::StaticClass()))
    throw EComponentError(std::string("Class ") + (cls ? cls->Name : "nil") + " is not a component class");
  if (cls->NewComponent == nullptr)
    throw EComponentError(std::string("Cannot create an instance of ") + cls->Name);
  return cls->NewComponent(owner);
}

void TComponent::DefineProperties(TFiler& filer) {
  TPersistent::DefineProperties(filer);
  filer.DefineProperty(
      "Left", [this](TReader& r) { designLeft_ = static_cast<int16_t>(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(designLeft_); }, designLeft_ != 0);
  filer.DefineProperty(
      "Top", [this](TReader& r) { designTop_ = static_cast<int16_t>(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(designTop_); }, designTop_ != 0);
}
