#pragma once
// TComponent: owner, name, owned components, free notification and component state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Persistent.h"

class TReader;
class TWriter;

enum TComponentStateFlag : uint32_t {
  csLoading = 1u << 0,     // between reading and Loaded()
  csReading = 1u << 1,     // its properties are being read
  csWriting = 1u << 2,     // it is being written
  csDestroying = 1u << 3,  // its destructor runs
  csDesigning = 1u << 4,   // edited in a designer
  csAncestor = 1u << 5,
  csUpdating = 1u << 6,
  csFixups = 1u << 7,
  csFreeNotification = 1u << 8,
  csInline = 1u << 9,
  csDesignInstance = 1u << 10,
};
using TComponentState = uint32_t;

enum TOperation { opInsert, opRemove };

using TGetChildProc = std::function<void(TComponent* child)>;

class TComponent : public TPersistent {
  KIV_CLASS(TComponent, TPersistent)
 public:
  explicit TComponent(TComponent* owner);
  // Sends opRemove to every component that asked for free notification, removes itself from
  // its owner and deletes the components it owns.
  ~TComponent() override;

  const std::string& Name() const { return name_; }
  // EComponentError "'<name>' is not a valid component name" or
  // "A component named <name> already exists" (among the owner's components).
  virtual void SetName(const std::string& newName);
  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const;
  const std::vector<TComponent*>& ComponentList() const { return components_; }
  int ComponentIndex() const;
  // Moves the component to that place in its owner's list (limited to the list), the others
  // keeping their order; nothing without owner.
  void SetComponentIndex(int value);
  // Owned component of that name (case-insensitive), or null.
  TComponent* FindComponent(std::string_view name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void DestroyComponents();

  // Asks for Notification(this, opRemove) on `component` when this one is destroyed, and the
  // other way round.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  TComponentState ComponentState() const { return state_; }
  bool HasState(TComponentStateFlag flag) const { return (state_ & flag) != 0; }
  void SetDesigning(bool designing);
  // Marks the component (and its owned components) as being destroyed.
  void Destroying();

  int64_t Tag() const { return tag_; }
  void SetTag(int64_t tag) { tag_ = tag; }
  // Where a designer placed a non-visual component; streamed as "Left" and "Top" when set.
  int DesignLeft() const { return designLeft_; }
  int DesignTop() const { return designTop_; }
  void SetDesignPos(int left, int top) {
    designLeft_ = static_cast<int16_t>(left);
    designTop_ = static_cast<int16_t>(top);
  }
  void DefineProperties(TFiler& filer) override;

  // Streaming hooks.
  // Children written after this component's properties. Default: the owned components that
  // have no parent of their own (HasParent() false), when this component is the root.
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* /*parent*/) {}
  virtual void SetChildOrder(TComponent* /*child*/, int /*order*/) {}
  // Called once the whole stream is read and references are resolved; clears csLoading.
  virtual void Loaded();
  virtual void ReadState(TReader& reader);
  virtual void WriteState(TWriter& writer);

  std::string GetNamePath() const override;
  TPersistent* GetOwner() const override { return owner_; }

 protected:
  // Called on this component when `component` is inserted into or removed from its owner
  // (broadcast to the owner's components) or when a component this one watches is destroyed.
  // The default forwards to the owned components; a watch outlives a change of owner.
  virtual void Notification(TComponent* component, TOperation operation);
  // Asks to be told (Notification(c, opInsert)) of every component that joins this one's owner or
  // an owner above it. Components are told of removals only unless they ask: an owner of many
  // thousand components then inserts each one without calling all the others.
  void ListenForInsertions();
  void SetState(TComponentState flags) { state_ |= flags; }
  void ClearState(TComponentState flags) { state_ &= ~flags; }

 private:
  friend class TReader;
  friend class TWriter;
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void RemoveNotification(TComponent* component);
  // The key of a name in the owner's index: names compare without regard to ASCII case.
  static std::string NameKey(std::string_view name);

  std::string name_;
  TComponent* owner_ = nullptr;
  // Owned components in the order of insertion, and their non-empty names: a chart of many
  // thousand series looks a name up once per series it loads.
  std::vector<TComponent*> components_;
  std::unordered_map<std::string, TComponent*> names_;
  // Increases with every insertion anywhere: components_ is ordered by it, so a broadcast that
  // a handler disturbed finds its place again by a binary search.
  uint64_t insertSeq_ = 0;
  // Whether this one listens for insertions, and how many of its owned components (at any
  // depth) do: an insertion is broadcast only into branches that hold a listener.
  bool listensForInsertions_ = false;
  int insertListenersBelow_ = 0;
  int InsertListeners() const { return int(listensForInsertions_) + insertListenersBelow_; }
  void AddInsertListenersBelow(int count);
  // Components to notify when this one goes: in the order they asked, with their place for a
  // quick removal (a reader watches every component it loads).
  class TNotifyList {
   public:
    bool Add(TComponent* c);
    void Erase(TComponent* c);
    bool Empty() const { return order_.empty(); }
    // The components, in the order they were added, and the list left empty.
    std::vector<TComponent*> Take();

   private:
    std::vector<TComponent*> order_;  // removed entries are null until the next compaction
    std::unordered_map<TComponent*, size_t> at_;
  };
  TNotifyList freeNotifies_;
  TComponentState state_ = 0;
  int64_t tag_ = 0;
  int16_t designLeft_ = 0;
  int16_t designTop_ = 0;
};

// Creates a component of a registered class by its description; EComponentError when the class
// is not a component class or cannot be created.
TComponent* CreateComponent(const TClassInfo* cls, TComponent* owner);

// A new component of the class, owned by owner, when the class makes one that is a T; otherwise
// null, and nothing made is left behind.
template <class T>
T* NewComponentAs(const TClassInfo* cls, TComponent* owner) {
  if (cls == nullptr || cls->NewComponent == nullptr) return nullptr;
  std::unique_ptr<TComponent> made(cls->NewComponent(owner));
  T* as = dynamic_cast<T*>(made.get());
  if (as != nullptr) made.release();
  return as;
}
