#pragma once
// TCollection and TCollectionItem: an ordered list of persistent items of one item class,
// owned by the collection; TOwnedCollection knows the object that holds it.
#include <string>
#include <vector>

#include "Persistent.h"

class TCollection;

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  KIV_CLASS(TCollectionItem, TPersistent)
 public:
  // Appends itself to the collection (when given).
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;  // removes itself from its collection

  TCollection* Collection() const { return collection_; }
  void SetCollection(TCollection* collection);
  int Index() const;
  void SetIndex(int index);  // moves the item
  int ID() const { return id_; }
  virtual std::string DisplayName() const;
  std::string GetNamePath() const override;
  TPersistent* GetOwner() const override;

 protected:
  // Tells the collection that this item (or, allItems, the whole list) changed.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

class TCollection : public TPersistent {
  KIV_CLASS(TCollection, TPersistent)
 public:
  explicit TCollection(const TClassInfo* itemClass);
  ~TCollection() override;  // deletes its items

  const TClassInfo* ItemClass() const { return itemClass_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // EListError "List index out of bounds (<i>)".
  TCollectionItem* Items(int index) const;
  TCollectionItem* operator[](int index) const { return Items(index); }
  // New item of ItemClass (EListError when the class cannot be created).
  TCollectionItem* Add();
  // New item of a descendant of ItemClass (lists of mixed item classes).
  TCollectionItem* Add(const TClassInfo* cls);
  template <class T>
  T* Add() {
    return static_cast<T*>(Add(T::StaticClass()));
  }
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  TCollectionItem* FindItemID(int id) const;
  void Exchange(int a, int b);

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  // Same class and same count: each item is assigned from the source's item (new items of the
  // collection's ItemClass).
  void Assign(const TPersistent* source) override;
  std::string GetNamePath() const override;
  // The name of the property that holds this collection in its owner (for name paths).
  std::string PropName() const;

 protected:
  // item = null: the whole list changed. Not called while updating.
  virtual void Update(TCollectionItem* item);
  virtual void Notify(TCollectionItem* item, TCollectionNotification action);
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);

  const TClassInfo* itemClass_;
  std::vector<TCollectionItem*> items_;
  int updateCount_ = 0;
  int nextId_ = 0;
};

class TOwnedCollection : public TCollection {
  KIV_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* owner, const TClassInfo* itemClass) : TCollection(itemClass), owner_(owner) {}
  TPersistent* GetOwner() const override { return owner_; }

 private:
  TPersistent* owner_;
};
