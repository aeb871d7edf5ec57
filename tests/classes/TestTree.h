#pragma once
// The test class tree shared with the Free Pascal peer (golden/kivpeer.pas): one class per
// shape of property, so that one tree streams every value tag.
#include <string>
#include <vector>

#include "Classes.h"

enum TTestKind { tkAlpha, tkBeta, tkGamma };
enum TTestStyle { tsBold, tsItalic, tsUnderline };
inline const TEnumInfo TestKindInfo("TTestKind", {"tkAlpha", "tkBeta", "tkGamma"});
inline const TEnumInfo TestStyleInfo("TTestStyle", {"tsBold", "tsItalic", "tsUnderline"});

class TTestInner : public TPersistent {
  KIV_CLASS(TTestInner, TPersistent)
 public:
  int Height = 12;
};

class TTestSub : public TPersistent {
  KIV_CLASS(TTestSub, TPersistent)
 public:
  int Value = 0;
  std::string Name;
  TTestInner* Inner() { return &inner_; }

 private:
  TTestInner inner_;
};

class TTestItem : public TCollectionItem {
  KIV_CLASS(TTestItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  std::string Caption;
  int Value = 0;
};

class TTestChild : public TComponent {
  KIV_CLASS(TTestChild, TComponent)
 public:
  using TComponent::TComponent;
  int Level = 0;
  std::string Caption;
  TComponent* ParentComp = nullptr;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return ParentComp; }
  void SetParentComponent(TComponent* parent) override { ParentComp = parent; }
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
};

class TTestRoot : public TComponent {
  KIV_CLASS(TTestRoot, TComponent)
 public:
  explicit TTestRoot(TComponent* owner);
  ~TTestRoot() override;

  int IntSmall = 0, IntMid = 0, IntBig = 0, IntNeg = 0;
  int64_t Big = 0;
  long double Ext = 0;
  double Ratio = 0;
  long double Tiny = 0;
  float Sgl = 0;
  long double Cur = 0;
  double Dt = 0;
  std::string Str, LongStr, Russian;
  TTestKind Kind = tkAlpha;
  bool Enabled = true, Visible = false;
  uint32_t Styles = 0, NoStyles = 1;
  TColor Color = 0, Color2 = 0, Color3 = 0;
  TTestSub* Sub() { return &sub_; }
  TCollection* Items() { return &items_; }
  TStringList* Lines() { return &lines_; }
  TComponent* Partner = nullptr;
  std::string OnChange;
  std::vector<uint8_t> Data;
  bool HasExtra = false;
  std::vector<std::string> ExtraRead;  // values of "Extra" as read, as text

  void DefineProperties(TFiler& filer) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  // The values of the peer's TTestRoot.Fill.
  void Fill();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TTestSub sub_;
  TOwnedCollection items_;
  TStringList lines_;
};

// Same stream class name, other float tags and texts that need the code page and UTF-8.
class TTestRootX : public TTestRoot {
  KIV_CLASS(TTestRootX, TTestRoot)
 public:
  using TTestRoot::TTestRoot;
  void FillX();
};

void RegisterTestTree();
