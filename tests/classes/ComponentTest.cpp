// Components, collections, string lists, the class registry and property tables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "Classes.h"
#include "TestPaths.h"
#include "TestTree.h"

namespace {

// ---- property tables -------------------------------------------------------------------------

enum TPenStyle { psSolid, psDash, psDot };
inline const TEnumInfo PenStyleInfo("TPenStyle", {"psSolid", "psDash", "psDot"});

class TPen : public TPersistent {
  KIV_CLASS(TPen, TPersistent)
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) {
    color_ = c;
    ++changes;
  }
  TPenStyle Style = psSolid;
  int Width = 1;
  int changes = 0;
  void Assign(const TPersistent* source) override {
    if (auto* p = dynamic_cast<const TPen*>(source)) {
      color_ = p->color_;
      Style = p->Style;
      Width = p->Width;
      return;
    }
    TPersistent::Assign(source);
  }

 private:
  TColor color_ = 0;
};

// Descendants change defaults and stored tests only.
class TGrayPen : public TPen {
  KIV_CLASS(TGrayPen, TPen)
 public:
  TGrayPen() { SetColor(0x808080); }
};

class TWhitePen : public TPen {
  KIV_CLASS(TWhitePen, TPen)
 public:
  bool Visible = true;
  bool VisibleDefault = true;
  bool IsVisibleStored() const { return Visible != VisibleDefault; }
};

KIV_PROPERTIES(TPen) {
  return {
      PropColor("Color", &Self::Color, &Self::SetColor, 0),
      PropEnum("Style", &Self::Style, &Self::Style, PenStyleInfo, psSolid),
      PropInt("Width", &Self::Width, &Self::Width, 1),
  };
}
KIV_PROPERTIES(TGrayPen) {
  return {PropRedeclare("Color").Default(0x808080)};
}
KIV_PROPERTIES(TWhitePen) {
  return {
      PropRedeclare("Width").AlwaysStored(),
      PropBool("Visible", &Self::Visible, &Self::Visible).NoDefault().Stored(&Self::IsVisibleStored),
  };
}

// Writes the published properties of one object as a root-less property list.
std::string PropsText(TPersistent* p) {
  TStringStream s;
  {
    TWriter w(s);
    w.WriteSignature();
    w.WriteStr("TX");
    w.WriteStr("");
    w.WriteProperties(p);
    w.WriteListEnd();
    w.WriteListEnd();
  }
  TStringStream in(s.DataString()), out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

TEST(PropTable, AncestorsFirstRedeclaredInPlace) {
  auto names = [](const TClassInfo* c) {
    std::string r;
    for (const TPropInfo* p : c->Properties()) r += p->Name + ",";
    return r;
  };
  EXPECT_EQ(names(TPen::StaticClass()), "Color,Style,Width,");
  EXPECT_EQ(names(TGrayPen::StaticClass()), "Color,Style,Width,");
  EXPECT_EQ(names(TWhitePen::StaticClass()), "Color,Style,Width,Visible,");
  EXPECT_EQ(names(TComponent::StaticClass()), "Name,Tag,");
  EXPECT_EQ(TGrayPen::StaticClass()->FindProperty("color")->OrdDefault, 0x808080);
  EXPECT_EQ(TPen::StaticClass()->FindProperty("Color")->OrdDefault, 0);
  EXPECT_EQ(TGrayPen::StaticClass()->Parent, TPen::StaticClass());
  EXPECT_TRUE(TWhitePen::StaticClass()->InheritsFrom(TPersistent::StaticClass()));
  EXPECT_FALSE(TPen::StaticClass()->InheritsFrom(TGrayPen::StaticClass()));
}

TEST(PropTable, WrittenOnlyWhenNotDefaultOrStored) {
  TPen pen;
  EXPECT_EQ(PropsText(&pen), "object TX\nend\n");
  pen.SetColor(0x0000FF);
  pen.Style = psDot;
  pen.Width = 3;
  EXPECT_EQ(PropsText(&pen), "object TX\n  Color = clRed\n  Style = psDot\n  Width = 3\nend\n");
  pen.SetColor(0x010203);
  EXPECT_NE(PropsText(&pen).find("Color = 66051\n"), std::string::npos);

  TGrayPen gray;  // its gray is the default now; black is not
  EXPECT_EQ(PropsText(&gray), "object TX\nend\n");
  gray.SetColor(0);
  EXPECT_EQ(PropsText(&gray), "object TX\n  Color = clBlack\nend\n");

  TWhitePen white;  // Width always written, Visible by its stored test
  EXPECT_EQ(PropsText(&white), "object TX\n  Width = 1\nend\n");
  white.Visible = false;
  EXPECT_EQ(PropsText(&white), "object TX\n  Width = 1\n  Visible = False\nend\n");
  white.VisibleDefault = false;
  white.Visible = true;
  EXPECT_EQ(PropsText(&white), "object TX\n  Width = 1\n  Visible = True\nend\n");
}

TEST(PropTable, AccessByName) {
  TPen pen;
  SetOrdProp(&pen, "color", 0xFF);
  EXPECT_EQ(pen.Color(), 0xFF);
  EXPECT_EQ(pen.changes, 1);  // through the setter
  SetOrdProp(&pen, "Style", psDash);
  EXPECT_EQ(GetPropValueText(&pen, *GetPropInfo(&pen, "Style")), "psDash");
  EXPECT_EQ(GetPropValueText(&pen, *GetPropInfo(&pen, "Color")), "clRed");
  EXPECT_THROW(GetOrdProp(&pen, "Nope"), EPropertyError);
  EXPECT_THROW(SetStrProp(&pen, "Width", "x"), EPropertyError);
  EXPECT_EQ(GetPropInfo(&pen, "Nope"), nullptr);

  TTestRoot r(nullptr);
  EXPECT_THROW(SetObjectProp(&r, "Sub", nullptr), EPropertyError);  // read-only
  EXPECT_EQ(GetObjectProp(&r, "Sub"), r.Sub());
  TComponent other(nullptr);
  SetObjectProp(&r, "Partner", &other);
  EXPECT_EQ(r.Partner, &other);
  // A reference of the wrong class is refused.
  TTestInner notAComponent;
  EXPECT_THROW(SetObjectProp(&r, "Partner", &notAComponent), EPropertyError);
  r.Partner = nullptr;
}

TEST(PropTable, EnumsSetsAndColours) {
  EXPECT_EQ(GetEnumName(PenStyleInfo, 2), "psDot");
  EXPECT_EQ(GetEnumName(PenStyleInfo, 3), "");
  EXPECT_EQ(GetEnumValue(PenStyleInfo, "PSDASH"), 1);
  EXPECT_EQ(GetEnumValue(PenStyleInfo, "psNone"), -1);
  EXPECT_EQ(SetToString(TestStyleInfo, 5), "[tsBold,tsUnderline]");
  EXPECT_EQ(SetToString(TestStyleInfo, 0), "[]");
  EXPECT_EQ(StringToSet(TestStyleInfo, "[tsUnderline, tsBold]"), 5u);
  EXPECT_THROW(StringToSet(TestStyleInfo, "[tsBlink]"), EPropertyError);
  struct {
    TColor c;
    const char* text;
  } colours[] = {{0x0000FF, "clRed"},
                 {0x1FFFFFFF, "clNone"},
                 {0x20000000, "clDefault"},
                 {static_cast<TColor>(0x80000005u), "clWindow"},
                 {static_cast<TColor>(0x8000000Fu), "clBtnFace"},
                 {0xA4A0A0, "clMedGray"},
                 {0x123456, "$00123456"}};
  for (auto& c : colours) {
    EXPECT_EQ(ColorToString(c.c), c.text);
    EXPECT_EQ(StringToColor(c.text), c.c);
  }
  EXPECT_EQ(StringToColor("clred"), 0xFF);
  EXPECT_EQ(StringToColor("255"), 0xFF);
  EXPECT_THROW(StringToColor("clPink"), EConvertError);
}

TEST(Persistent, AssignFailsWithTheClassNames) {
  TPen a, b;
  a.SetColor(5);
  a.Width = 4;
  b.Assign(&a);
  EXPECT_EQ(b.Color(), 5);
  EXPECT_EQ(b.Width, 4);
  TTestInner inner;
  try {
    inner.Assign(&a);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TPen to a TTestInner");
  }
  EXPECT_THROW(inner.Assign(nullptr), EConvertError);
  EXPECT_EQ(a.ClassName(), "TPen");
  EXPECT_TRUE(TGrayPen().Is<TPen>());
}

// ---- registry -------------------------------------------------------------------------------

TEST(Registry, FindByNameCaseInsensitive) {
  RegisterClass<TPen>();
  RegisterClass<TPen>();  // again: nothing happens
  EXPECT_EQ(GetClass("tpen"), TPen::StaticClass());
  EXPECT_EQ(FindClass("TPEN"), TPen::StaticClass());
  EXPECT_EQ(GetClass("TNothing"), nullptr);
  try {
    FindClass("TNothing");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TNothing not found");
  }
  // Another class under a taken name is refused.
  static const TClassInfo impostor("TPen", TPersistent::StaticClass(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_THROW(RegisterClass(&impostor), EFilerError);
  // Created by name.
  std::unique_ptr<TPersistent> p(FindClass("TPen")->NewPersistent());
  EXPECT_EQ(p->ClassName(), "TPen");
  UnRegisterClass(TPen::StaticClass());
  EXPECT_EQ(GetClass("TPen"), nullptr);

  RegisterTestTree();
  TComponent owner(nullptr);
  TComponent* c = CreateComponent(FindClass("ttestchild"), &owner);
  EXPECT_EQ(c->Owner(), &owner);
  EXPECT_EQ(c->ClassName(), "TTestChild");
  EXPECT_THROW(CreateComponent(TPen::StaticClass(), &owner), EComponentError);
  // Abstract or unusual classes have no factory.
  EXPECT_EQ(TStrings::StaticClass()->NewPersistent, nullptr);
  EXPECT_EQ(TCollection::StaticClass()->NewPersistent, nullptr);
}

// ---- components ----------------------------------------------------------------------------

class TWatcher : public TComponent {
  KIV_CLASS(TWatcher, TComponent)
 public:
  explicit TWatcher(TComponent* owner) : TComponent(owner) { ListenForInsertions(); }
  TComponent* Watched = nullptr;
  std::vector<std::string>* log = nullptr;
  void Loaded() override {
    TComponent::Loaded();
    if (log) log->push_back("Loaded " + Name());
  }

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == Watched) Watched = nullptr;
    if (log)
      log->push_back(std::string(op == opInsert ? "insert " : "remove ") + c->Name() + " at " + Name());
  }
};
KIV_PROPERTIES(TWatcher) {
  return {PropComponent("Watched", &Self::Watched, &Self::Watched)};
}

TEST(Component, OwnershipNamesAndNotification) {
  std::vector<std::string> log;
  auto* owner = new TWatcher(nullptr);
  owner->SetName("Owner1");
  owner->log = &log;
  auto* a = new TWatcher(owner);
  a->SetName("A");
  auto* b = new TWatcher(owner);
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(owner->FindComponent("a"), a);
  EXPECT_THROW(b->SetName("a"), EComponentError);  // case-insensitive duplicate
  EXPECT_THROW(b->SetName("2b"), EComponentError);
  b->SetName("B");
  EXPECT_EQ(b->GetNamePath(), "B");

  // A watcher in another tree learns that B goes.
  TWatcher outsider(nullptr);
  outsider.Watched = b;
  b->FreeNotification(&outsider);
  delete b;
  EXPECT_EQ(outsider.Watched, nullptr);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "remove B at Owner1"), log.end());

  // Moving between owners.
  TComponent other(nullptr);
  other.InsertComponent(a);
  EXPECT_EQ(a->Owner(), &other);
  EXPECT_EQ(owner->ComponentCount(), 0);
  owner->InsertComponent(a);

  // Destroying the owner destroys what it owns, and tells watchers outside.
  outsider.Watched = a;
  a->FreeNotification(&outsider);
  delete owner;
  EXPECT_EQ(outsider.Watched, nullptr);
  // The outsider stopped watching: destroying it now touches nothing deleted.
}

// The owner keeps its components' names apart from its list: every way a name comes, goes or
// changes reaches the lookup.
TEST(Component, NamesFollowRenamesMovesAndDeletes) {
  TComponent owner(nullptr), other(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("Alpha");
  a->SetName("ALPHA");  // the same name in another case is no clash with itself
  EXPECT_EQ(owner.FindComponent("alpha"), a);
  a->SetName("Beta");
  EXPECT_EQ(owner.FindComponent("Alpha"), nullptr);
  EXPECT_EQ(owner.FindComponent("bEtA"), a);
  // The old name is free again, the new one taken.
  auto* b = new TComponent(&owner);
  b->SetName("alpha");
  EXPECT_THROW(b->SetName("BETA"), EComponentError);
  EXPECT_EQ(owner.FindComponent("beta"), a);
  // Unnamed, then named again.
  a->SetName("");
  EXPECT_EQ(owner.FindComponent("Beta"), nullptr);
  a->SetName("Beta");
  // Moved: the name goes with it, and a clash in the new owner refuses the move.
  other.InsertComponent(a);
  EXPECT_EQ(owner.FindComponent("Beta"), nullptr);
  EXPECT_EQ(other.FindComponent("beta"), a);
  auto* twin = new TComponent(&owner);
  twin->SetName("Beta");
  EXPECT_THROW(owner.InsertComponent(a), EComponentError);
  EXPECT_EQ(a->Owner(), &other);
  // Deleted: the name is free.
  delete twin;
  EXPECT_EQ(owner.FindComponent("Beta"), nullptr);
  owner.InsertComponent(a);
  EXPECT_EQ(owner.FindComponent("BETA"), a);
  EXPECT_EQ(owner.ComponentCount(), 2);
}

// A handler that removes, deletes or adds components of the owner while the owner tells its
// components: those it took away are not called, those it added are not called for this
// message, the others are called once each in their order.
TEST(Component, BroadcastSurvivesHandlersThatChangeTheOwner) {
  struct TActor : TComponent {
    explicit TActor(TComponent* owner) : TComponent(owner) { ListenForInsertions(); }
    std::vector<std::string>* log = nullptr;
    TComponent* trigger = nullptr;
    std::function<void()> onTrigger;
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      if (op != opInsert) return;
      log->push_back(Name() + ">" + c->Name());
      if (c == trigger && onTrigger) onTrigger();
    }
  };
  std::vector<std::string> log;
  TComponent owner(nullptr), elsewhere(nullptr);
  auto actor = [&](const char* name) {
    auto* a = new TActor(nullptr);
    a->SetName(name);
    a->log = &log;
    return a;
  };
  std::vector<TActor*> actors;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
    actors.push_back(actor(name));
    owner.InsertComponent(actors.back());
  }
  auto* x = new TComponent(nullptr);
  x->SetName("X");
  // B deletes C and brings a newcomer; D moves E to another owner (which tells E) and deletes A,
  // called before.
  actors[1]->trigger = x;
  actors[1]->onTrigger = [&] {
    delete actors[2];
    owner.InsertComponent(actor("Late"));
  };
  actors[3]->trigger = x;
  actors[3]->onTrigger = [&] {
    elsewhere.InsertComponent(actors[4]);
    delete actors[0];
  };
  log.clear();
  owner.InsertComponent(x);
  EXPECT_EQ(log, (std::vector<std::string>{"A>X", "B>X", "A>Late", "B>Late", "D>Late", "E>Late", "F>Late",
                                           "Late>Late", "D>X", "E>E", "F>X"}));
  EXPECT_EQ(owner.FindComponent("C"), nullptr);
  EXPECT_EQ(owner.FindComponent("A"), nullptr);
  EXPECT_NE(owner.FindComponent("Late"), nullptr);
  EXPECT_EQ(elsewhere.FindComponent("E"), actors[4]);
  EXPECT_EQ(owner.ComponentCount(), 5);  // B, D, F, Late and X
}

// Insertions are broadcast only into an owner that holds a listener, at any depth, and
// the owner keeps count of them as listeners come, move and go; removals reach every component.
TEST(Component, InsertionsReachTheListenersOnly) {
  struct TEar : TComponent {
    TEar(TComponent* owner, bool listens, std::vector<std::string>* heard) : TComponent(owner), log(heard) {
      if (listens) ListenForInsertions();
    }
    std::vector<std::string>* log;
    void Notification(TComponent* c, TOperation op) override {
      log->push_back(Name() + (op == opInsert ? "+" : "-") + c->Name());
      TComponent::Notification(c, op);
    }
  };
  std::vector<std::string> log;
  auto named = [](TComponent* c, const char* name) {
    c->SetName(name);
    return c;
  };
  TComponent root(nullptr), elsewhere(nullptr);
  auto* deaf = named(new TEar(&root, false, &log), "Deaf");
  auto* branch = named(new TEar(&root, false, &log), "Branch");
  auto* leaf = named(new TEar(branch, true, &log), "Leaf");
  log.clear();
  auto* y = named(new TComponent(nullptr), "Y");
  root.InsertComponent(y);
  // The branch passes it on to its listening leaf.
  EXPECT_EQ(log, (std::vector<std::string>{"Deaf+Y", "Branch+Y", "Leaf+Y"}));
  log.clear();
  delete y;
  EXPECT_EQ(log, (std::vector<std::string>{"Deaf-Y", "Branch-Y", "Leaf-Y"}));
  // The branch moves away with its listener: the root has none left below it.
  elsewhere.InsertComponent(branch);
  log.clear();
  root.InsertComponent(named(new TComponent(nullptr), "Z"));
  EXPECT_TRUE(log.empty());
  elsewhere.InsertComponent(named(new TComponent(nullptr), "W"));
  EXPECT_EQ(log, (std::vector<std::string>{"Branch+W", "Leaf+W"}));
  // A listener freed, and one that starts listening once owned.
  delete leaf;
  log.clear();
  elsewhere.InsertComponent(named(new TComponent(nullptr), "V"));
  EXPECT_TRUE(log.empty());
  struct TLateEar : TEar {
    using TEar::TEar;
    void Listen() { ListenForInsertions(); }
  };
  auto* late = new TLateEar(deaf, false, &log);
  late->SetName("Late");
  log.clear();
  root.InsertComponent(named(new TComponent(nullptr), "U"));
  EXPECT_TRUE(log.empty());
  late->Listen();
  late->Listen();  // once is enough
  root.InsertComponent(named(new TComponent(nullptr), "T"));
  EXPECT_EQ(log, (std::vector<std::string>{"Deaf+T", "Late+T"}));
  log.clear();
  delete late;
  log.clear();
  root.InsertComponent(named(new TComponent(nullptr), "S"));
  EXPECT_TRUE(log.empty());
}

// Watchers are told in the order they asked, each once, and one that stopped watching is not.
TEST(Component, FreeNotificationOrderAndRemoval) {
  std::vector<std::string> log;
  auto* watched = new TWatcher(nullptr);
  watched->SetName("Watched");
  std::vector<std::unique_ptr<TWatcher>> watchers;
  for (int i = 0; i < 5; ++i) {
    watchers.push_back(std::make_unique<TWatcher>(nullptr));
    watchers.back()->SetName("W" + std::to_string(i));
    watchers.back()->log = &log;
    watched->FreeNotification(watchers.back().get());
    watched->FreeNotification(watchers.back().get());  // twice asked, once told
  }
  watched->RemoveFreeNotification(watchers[1].get());
  watched->RemoveFreeNotification(watchers[3].get());
  watched->FreeNotification(watchers[1].get());  // asks again: now the last
  delete watched;
  EXPECT_EQ(log, (std::vector<std::string>{"remove Watched at W0", "remove Watched at W2", "remove Watched at W4",
                                           "remove Watched at W1"}));
}

// A watch between two components of one owner outlives the move of one of them to another
// owner: whichever is freed first, the other hears of it and keeps no pointer to it. The
// watcher's place is taken by a new component after it is freed, which must hear nothing.
TEST(Component, WatchOutlivesAChangeOfOwner) {
  for (const bool watcherFirst : {true, false}) {
    SCOPED_TRACE(watcherFirst ? "watcher freed first" : "watched freed first");
    std::vector<std::string> log;
    TComponent first(nullptr), second(nullptr);
    alignas(TWatcher) unsigned char place[sizeof(TWatcher)];
    auto* watcher = new (place) TWatcher(&first);
    watcher->SetName("W");
    auto* watched = new TComponent(&first);
    watched->SetName("B");
    watched->FreeNotification(watcher);
    second.InsertComponent(watched);
    watcher->Watched = watched;
    watcher->log = &log;
    if (watcherFirst) {
      watcher->~TWatcher();
      auto* newcomer = new (place) TWatcher(nullptr);
      newcomer->SetName("N");
      newcomer->log = &log;
      delete watched;
      EXPECT_EQ(log, std::vector<std::string>{});
      newcomer->~TWatcher();
    } else {
      delete watched;
      EXPECT_EQ(watcher->Watched, nullptr);
      EXPECT_EQ(log, std::vector<std::string>{"remove B at W"});
      watcher->~TWatcher();
    }
  }
}

TEST(Component, DestroyingState) {
  struct TProbe : TComponent {
    using TComponent::TComponent;
    bool* sawDestroying = nullptr;
    ~TProbe() override {
      if (sawDestroying) *sawDestroying = HasState(csDestroying);
    }
  };
  bool saw = false;
  auto* owner = new TComponent(nullptr);
  auto* p = new TProbe(owner);
  p->sawDestroying = &saw;
  EXPECT_FALSE(p->HasState(csDestroying));
  delete owner;  // Destroying() reaches the owned components before they go
  EXPECT_TRUE(saw);
}

TEST(Component, LoadingStateAndLoadedOrder) {
  RegisterClass<TWatcher>();
  std::vector<std::string> log;
  // Root with two children; the first refers to the second (a forward reference).
  TWatcher src(nullptr);
  src.SetName("R");
  auto* c1 = new TWatcher(&src);
  c1->SetName("C1");
  auto* c2 = new TWatcher(&src);
  c2->SetName("C2");
  c1->Watched = c2;
  src.Watched = &src;
  TStringStream s;
  WriteComponent(s, &src);
  EXPECT_NE(s.DataString().find(std::string("\x07Watched\x07\x05Owner", 15)), std::string::npos);

  s.SetPosition(0);
  TWatcher dst(nullptr);
  dst.log = &log;
  struct TLogged : TWatcher {};
  ReadComponent(s, &dst);
  ASSERT_EQ(dst.ComponentCount(), 2);
  auto* d1 = static_cast<TWatcher*>(dst.Components(0));
  auto* d2 = static_cast<TWatcher*>(dst.Components(1));
  EXPECT_EQ(d1->Watched, d2);
  EXPECT_EQ(dst.Watched, &dst);
  EXPECT_EQ(dst.Name(), "R");
  EXPECT_FALSE(d1->HasState(csLoading));
  EXPECT_FALSE(dst.HasState(csLoading));
  EXPECT_EQ(log.back(), "Loaded R");
  UnRegisterClass(TWatcher::StaticClass());
}

TEST(Component, RootWithoutNameKeepsTheTargetsName) {
  RegisterTestTree();
  TTestRoot src(nullptr);
  src.SetName("Chart1");
  auto* child = new TTestChild(&src);
  child->SetName("Series1");
  child->ParentComp = &src;
  src.Partner = &src;  // a reference to the root does not need its name
  TStringStream s;
  {
    TWriter w(s);
    w.RootWithoutName = true;
    w.WriteRootComponent(&src);
  }
  EXPECT_EQ(s.DataString().substr(0, 15), std::string("TPF0\x09TTestRoot\x00", 15));
  EXPECT_EQ(src.Name(), "Chart1");
  s.SetPosition(0);
  TTestRoot dst(nullptr);
  dst.SetName("MyChart");
  ReadComponent(s, &dst);
  EXPECT_EQ(dst.Name(), "MyChart");
  EXPECT_EQ(dst.Partner, &dst);
  ASSERT_EQ(dst.ComponentCount(), 1);
  EXPECT_EQ(dst.Components(0)->Name(), "Series1");
  src.Partner = nullptr;
}

TEST(Component, DesignPositionStreamsAsLeftAndTop) {
  RegisterTestTree();
  TTestRoot src(nullptr);
  auto* child = new TTestChild(&src);
  child->SetName("Timer1");
  child->ParentComp = &src;
  child->SetDesignPos(100, -8);
  TStringStream s;
  WriteComponent(s, &src);
  TStringStream in(s.DataString()), text;
  ObjectBinaryToText(in, text);
  EXPECT_NE(text.DataString().find("  object Timer1: TTestChild\n    Left = 100\n    Top = -8\n  end\n"),
            std::string::npos)
      << text.DataString();
  s.SetPosition(0);
  TTestRoot dst(nullptr);
  ReadComponent(s, &dst);
  ASSERT_EQ(dst.ComponentCount(), 1);
  EXPECT_EQ(dst.Components(0)->DesignLeft(), 100);
  EXPECT_EQ(dst.Components(0)->DesignTop(), -8);
}

// ---- collections ---------------------------------------------------------------------------

class TCountingCollection : public TOwnedCollection {
 public:
  using TOwnedCollection::TOwnedCollection;
  int updates = 0;
  std::vector<TCollectionItem*> changed;

 protected:
  void Update(TCollectionItem* item) override {
    ++updates;
    changed.push_back(item);
  }
};

class TNotifyingItem : public TTestItem {
  KIV_CLASS(TNotifyingItem, TTestItem)
 public:
  using TTestItem::TTestItem;
  void Touch() { Changed(false); }
  void Assign(const TPersistent* source) override {
    if (auto* i = dynamic_cast<const TTestItem*>(source)) {
      Caption = i->Caption;
      Value = i->Value;
      return;
    }
    TTestItem::Assign(source);
  }
};
KIV_IMPLEMENT(TNotifyingItem)

TEST(Collection, ItemsIdsOrderAndUpdates) {
  TPen owner;
  TCountingCollection c(&owner, TNotifyingItem::StaticClass());
  auto* a = static_cast<TNotifyingItem*>(c.Add());
  auto* b = static_cast<TNotifyingItem*>(c.Add());
  auto* d = static_cast<TNotifyingItem*>(c.Insert(0));
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(d->Index(), 0);
  EXPECT_EQ(a->ID(), 0);
  EXPECT_EQ(d->ID(), 2);
  EXPECT_EQ(c.FindItemID(1), b);
  EXPECT_EQ(c.GetOwner(), &owner);
  b->SetIndex(0);
  EXPECT_EQ(c.Items(0), b);
  c.updates = 0;
  c.changed.clear();
  a->Touch();
  ASSERT_EQ(c.changed.size(), 1u);
  EXPECT_EQ(c.changed[0], a);
  c.BeginUpdate();
  a->Touch();
  c.Add();
  c.Delete(0);
  c.EndUpdate();
  EXPECT_EQ(c.updates, 2);  // one for Touch before, one for the whole update
  EXPECT_EQ(c.changed.back(), nullptr);
  EXPECT_THROW(c.Items(10), EListError);
  delete a;  // an item removes itself
  EXPECT_EQ(c.Count(), 2);

  // Assign copies items of the source's classes.
  TCollection copy(TTestItem::StaticClass());
  static_cast<TTestItem*>(c.Items(0))->Caption = "x";
  copy.Assign(&c);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Items(0)->ClassName(), "TNotifyingItem");
  EXPECT_EQ(static_cast<TTestItem*>(copy.Items(0))->Caption, "x");
  // Items without an Assign of their own cannot be copied.
  TCollection plain(TTestItem::StaticClass());
  plain.Add();
  TCollection copy2(TTestItem::StaticClass());
  EXPECT_THROW(copy2.Assign(&plain), EConvertError);
  EXPECT_THROW(copy.Add(TPen::StaticClass()), EListError);
}

// ---- string lists --------------------------------------------------------------------------

TEST(StringList, TextCommaTextAndValues) {
  TStringList l;
  l.SetText("a\r\nb\nc\rd");
  EXPECT_EQ(l.Count(), 4);
  EXPECT_EQ(l.Text(), "a\nb\nc\nd\n");
  struct {
    std::vector<std::string> items;
    const char* comma;
  } cases[] = {
      {{"a", "b c", "d\"e", ""}, "a,\"b c\",\"d\"\"e\","}, {{""}, "\"\""}, {{}, ""}, {{"x,y"}, "\"x,y\""}};
  for (auto& c : cases) {
    l.Clear();
    for (auto& s : c.items) l.Add(s);
    EXPECT_EQ(l.CommaText(), c.comma);
    TStringList back;
    back.SetCommaText(c.comma);
    EXPECT_EQ(back.Count(), static_cast<int>(c.items.size())) << c.comma;
    for (int i = 0; i < back.Count() && i < static_cast<int>(c.items.size()); ++i)
      EXPECT_EQ(back.Get(i), c.items[static_cast<size_t>(i)]);
  }
  l.Clear();
  l.SetValue("Port", "COM1");
  l.SetValue("Baud", "9600");
  l.SetValue("port", "COM2");
  EXPECT_EQ(l.Values("PORT"), "COM2");
  EXPECT_EQ(l.Count(), 2);
  l.SetValue("Port", "");
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Names(0), "Baud");
  EXPECT_THROW(l.Get(5), EStringListError);
}

TEST(StringList, SortedFindDuplicatesAndChange) {
  TStringList l;
  int changes = 0;
  l.OnChange = [&](TStringList&) { ++changes; };
  l.SetSorted(true);
  for (const char* s : {"pear", "Apple", "fig", "apple"}) l.Add(s);
  EXPECT_EQ(l.CommaText(), "Apple,fig,pear");  // dupIgnore, case-insensitive
  int i = -1;
  EXPECT_TRUE(l.Find("FIG", i));
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(l.Find("grape", i));
  EXPECT_EQ(i, 2);
  EXPECT_THROW(l.Insert(0, "x"), EStringListError);
  l.Duplicates = TDuplicates::dupError;
  EXPECT_THROW(l.Add("PEAR"), EStringListError);
  changes = 0;
  l.BeginUpdate();
  l.Add("kiwi");
  l.Delete(0);
  l.EndUpdate();
  EXPECT_EQ(changes, 1);
  l.SetSorted(false);
  l.Move(0, 2);
  EXPECT_EQ(l.CommaText(), "kiwi,pear,fig");
  l.CustomSort([](const TStringList& s, int a, int b) {
    return static_cast<int>(s.Get(a).size()) - static_cast<int>(s.Get(b).size());
  });
  EXPECT_EQ(l.CommaText(), "fig,kiwi,pear");
}

TEST(StringList, StreamsAsAStringsList) {
  RegisterTestTree();
  TTestRoot r(nullptr);
  r.Lines()->Add("Канал 1");
  r.Lines()->Add("東京");
  TStringStream s;
  WriteComponent(s, &r);
  EXPECT_NE(s.DataString().find(std::string("\x0DLines.Strings\x01\x06\x07\xCA\xE0\xED\xE0\xEB 1\x14", 25)),
            std::string::npos);
  s.SetPosition(0);
  TTestRoot back(nullptr);
  back.Lines()->Add("stale");
  ReadComponent(s, &back);
  EXPECT_TRUE(back.Lines()->Equals(*r.Lines()));
}

// ---- streams -------------------------------------------------------------------------------

TEST(Streams, MemoryAndFile) {
  TMemoryStream m;
  m.WriteBuffer("hello", 5);
  m.SetPosition(1);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 4);
  EXPECT_STREQ(buf, "ello");
  EXPECT_THROW(m.ReadBuffer(buf, 1), EReadError);
  m.Seek(-2, soEnd);
  EXPECT_EQ(m.Position(), 3);
  m.SetSize(2);
  EXPECT_EQ(m.Position(), 2);

  std::string name = std::string(OSTRILO_BINARY_DIR) + "/classes_stream_test.bin";
  m.SaveToFile(name);
  {
    TFileStream f(name, fmOpenReadWrite);
    EXPECT_EQ(f.Size(), 2);
    f.Seek(0, soEnd);
    f.WriteBuffer("!!", 2);
  }
  TMemoryStream back;
  back.LoadFromFile(name);
  EXPECT_EQ(back.View(), "he!!");
  std::remove(name.c_str());
  try {
    TFileStream missing(name, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot open file \"" + name + "\""), std::string::npos);
  }
  EXPECT_THROW(TFileStream("/nonexistent-dir/x", fmCreate), EFCreateError);
}

// A reader over a stream that does not start at 0 puts the stream right after what it read.
TEST(Streams, ReaderLeavesTheStreamAfterTheComponent) {
  RegisterTestTree();
  TTestRoot src(nullptr);
  src.Fill();
  TMemoryStream s;
  s.WriteBuffer("\x60\x30\x50\x01", 4);
  WriteComponent(s, &src);
  int64_t end = s.Position();
  s.WriteBuffer("tail", 4);
  s.SetPosition(4);
  TTestRoot dst(nullptr);
  ReadComponent(s, &dst);
  EXPECT_EQ(s.Position(), end);
  EXPECT_EQ(dst.IntBig, 100000);
}

// The stream a binary property is written to may be a window on the output itself: whatever
// a writer does there (go back and overwrite, seek past the end, grow, cut, read back) must
// come out as it would in a memory stream of its own, and leave the bytes before it and past
// its furthest reach alone.
TEST(Streams, AnOffsetStreamBehavesAsAMemoryStreamOfItsOwn) {
  const auto play = [](TStream& s) {
    std::string seen;
    s.WriteBuffer("hello world", 11);
    s.Seek(1, soBeginning);
    s.WriteBuffer("E", 1);
    s.Seek(14, soBeginning);  // past the end: zeros in between
    s.WriteBuffer("!", 1);
    s.SetSize(20);  // grown with zeros
    s.SetSize(17);
    s.Seek(-3, soEnd);
    s.WriteBuffer("xyz", 3);
    s.Seek(2, soBeginning);
    char buf[4] = {};
    EXPECT_EQ(s.Read(buf, 3), 3);
    seen.append(buf, 3);
    s.Seek(0, soEnd);
    EXPECT_EQ(s.Read(buf, 1), 0);
    return seen + "|" + std::to_string(s.Size()) + "|" + std::to_string(s.Position());
  };
  TMemoryStream reference;
  const std::string expected = play(reference);
  const std::string around(40, '#');  // older bytes of the output past the window's start

  TMemoryStream memory;
  memory.WriteBuffer(around.data(), 40);
  std::string name = std::string(OSTRILO_BINARY_DIR) + "/classes_offset_test.bin";
  TFileStream file(name, fmCreate);
  file.WriteBuffer(around.data(), 40);
  for (TStream* target : {static_cast<TStream*>(&memory), static_cast<TStream*>(&file)}) {
    SCOPED_TRACE(target == &memory ? "memory" : "file");
    target->SetPosition(5);
    TOffsetStream window(*target, 5);
    EXPECT_TRUE(window.CanSeek());
    EXPECT_EQ(play(window), expected);
    std::string bytes(40, '\0');
    target->SetPosition(0);
    target->ReadBuffer(bytes.data(), 40);
    EXPECT_EQ(bytes.substr(0, 5), "#####");
    EXPECT_EQ(bytes.substr(5, 17), reference.View());
    EXPECT_EQ(bytes.substr(25), around.substr(25));  // past the furthest the window reached
  }
  std::remove(name.c_str());
}

}  // namespace
