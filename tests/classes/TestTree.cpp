#include "TestTree.h"

#include <cmath>

KIV_PROPERTIES(TTestInner) {
  return {PropInt("Height", &Self::Height, &Self::Height, 12)};
}

KIV_PROPERTIES(TTestSub) {
  return {
      PropInt("Value", &Self::Value, &Self::Value, 0),
      PropStr("Name", &Self::Name, &Self::Name),
      PropObject("Inner", &Self::Inner, nullptr),
  };
}

KIV_PROPERTIES(TTestItem) {
  return {
      PropStr("Caption", &Self::Caption, &Self::Caption),
      PropInt("Value", &Self::Value, &Self::Value, 0),
  };
}

KIV_PROPERTIES(TTestChild) {
  return {
      PropInt("Level", &Self::Level, &Self::Level, 0),
      PropStr("Caption", &Self::Caption, &Self::Caption),
  };
}

KIV_PROPERTIES(TTestRoot) {
  return {
      PropInt("IntSmall", &Self::IntSmall, &Self::IntSmall, 0),
      PropInt("IntMid", &Self::IntMid, &Self::IntMid, 0),
      PropInt("IntBig", &Self::IntBig, &Self::IntBig, 0),
      PropInt("IntNeg", &Self::IntNeg, &Self::IntNeg, 0),
      PropInt("Big", &Self::Big, &Self::Big, 0),
      PropFloat("Ext", &Self::Ext, &Self::Ext),
      PropFloat("Ratio", &Self::Ratio, &Self::Ratio),
      PropFloat("Tiny", &Self::Tiny, &Self::Tiny),
      PropFloat("Sgl", &Self::Sgl, &Self::Sgl),
      // The peer writes currency properties even at 0.
      PropFloat("Cur", &Self::Cur, &Self::Cur).NoDefault(),
      PropFloat("Dt", &Self::Dt, &Self::Dt),
      PropStr("Str", &Self::Str, &Self::Str),
      PropStr("LongStr", &Self::LongStr, &Self::LongStr),
      PropStr("Russian", &Self::Russian, &Self::Russian),
      PropEnum("Kind", &Self::Kind, &Self::Kind, TestKindInfo, tkAlpha),
      PropBool("Enabled", &Self::Enabled, &Self::Enabled, true),
      PropBool("Visible", &Self::Visible, &Self::Visible, false),
      PropSet("Styles", &Self::Styles, &Self::Styles, TestStyleInfo, 0),
      PropSet("NoStyles", &Self::NoStyles, &Self::NoStyles, TestStyleInfo, 1),
      PropColor("Color", &Self::Color, &Self::Color, 0),
      PropColor("Color2", &Self::Color2, &Self::Color2, 0),
      PropColor("Color3", &Self::Color3, &Self::Color3, 0),
      PropObject("Sub", &Self::Sub, nullptr),
      PropObject("Items", &Self::Items, nullptr),
      PropObject("Lines", &Self::Lines, nullptr),
      PropComponent("Partner", &Self::Partner, &Self::Partner),
      PropMethod("OnChange", &Self::OnChange, &Self::OnChange),
  };
}

// Free Pascal reads no single, currency or date tags into properties, so this variant only
// differs in its values.
KIV_PROPERTIES_NAMED(TTestRootX, "TTestRoot") {
  return {};
}

void TTestChild::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TComponent* c : root->ComponentList())
    if (c->GetParentComponent() == this) proc(c);
}

TTestRoot::TTestRoot(TComponent* owner) : TComponent(owner), items_(this, TTestItem::StaticClass()) {}

TTestRoot::~TTestRoot() {
  DestroyComponents();
}

void TTestRoot::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == Partner) Partner = nullptr;
}

void TTestRoot::GetChildren(const TGetChildProc& proc, TComponent* /*root*/) {
  for (TComponent* c : ComponentList())
    if (c->GetParentComponent() == this || c->GetParentComponent() == nullptr) proc(c);
}

void TTestRoot::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Data",
      [this](TStream& s) {
        Data.resize(static_cast<size_t>(s.Size()));
        s.ReadBuffer(Data.data(), s.Size());
      },
      [this](TStream& s) { s.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size())); }, !Data.empty());
  filer.DefineProperty(
      "Extra",
      [this](TReader& r) {
        ExtraRead.clear();
        r.ReadListBegin();
        ExtraRead.push_back(r.ReadIdent());
        ExtraRead.push_back(r.ReadString());
        ExtraRead.push_back(std::to_string(r.ReadInteger()));
        ExtraRead.push_back(std::to_string(r.ReadInt64()));
        ExtraRead.push_back(std::to_string(r.ReadSingle()));
        ExtraRead.push_back(std::to_string(static_cast<double>(r.ReadCurrency())));
        ExtraRead.push_back(std::to_string(r.ReadDate()));
        ExtraRead.push_back(std::to_string(static_cast<double>(r.ReadFloat())));
        ExtraRead.push_back(r.ReadBoolean() ? "True" : "False");
        ExtraRead.push_back(r.ReadString());
        r.ReadListEnd();
        HasExtra = true;
      },
      [](TWriter& w) {
        w.WriteListBegin();
        w.WriteIdent("nil");
        w.WriteWideString("wide");
        w.WriteInteger(-100000);
        w.WriteInteger(-5000000000LL);
        w.WriteSingle(1.5f);
        w.WriteCurrency(12.3456L);
        w.WriteDate(41275.25);
        w.WriteFloat(-2.5L);
        w.WriteBoolean(true);
        w.WriteString("");
        w.WriteListEnd();
      },
      HasExtra);
}

void TTestRoot::Fill() {
  SetName("Root");
  IntSmall = 100;
  IntMid = 1000;
  IntBig = 100000;
  IntNeg = -5;
  Big = 5000000000LL;
  Ext = 41275.5L;
  Ratio = 0.1;
  Tiny = 1.5e-30L;
  Str = "It's a \"test\"\r\nline two";
  LongStr.clear();
  for (int i = 0; i < 300; ++i) LongStr += static_cast<char>('a' + i % 26);
  Russian = "Канал – 1";
  Kind = tkGamma;
  Enabled = false;
  Visible = true;
  Styles = (1u << tsBold) | (1u << tsUnderline);
  NoStyles = 0;
  Color = 0x0000FF;
  Color2 = 0x123456;
  Color3 = static_cast<TColor>(0x80000005u);
  sub_.Value = 7;
  sub_.Name = "sub";
  sub_.Inner()->Height = -11;
  auto* it = static_cast<TTestItem*>(items_.Add());
  it->Caption = "first";
  it->Value = 1;
  it = static_cast<TTestItem*>(items_.Add());
  it->Caption = "second";
  lines_.Add("one");
  lines_.Add("two");
  lines_.Add("");
  OnChange = "DoChange";
  Data.clear();
  for (int i = 0; i < 40; ++i) Data.push_back(static_cast<uint8_t>(i * 7));
  HasExtra = true;
  auto* c1 = new TTestChild(this);
  c1->SetName("Child1");
  c1->ParentComp = this;
  c1->Level = 1;
  auto* c2 = new TTestChild(this);
  c2->SetName("Child2");
  c2->ParentComp = c1;
  c2->Level = 2;
  c2->Caption = "nested";
  auto* c3 = new TTestChild(this);
  c3->SetName("Child3");
  c3->ParentComp = this;
  Partner = c2;
  c2->FreeNotification(this);
}

void TTestRootX::FillX() {
  Fill();
  Sgl = 1.5f;
  Cur = 12.3456L;
  Dt = 41275.25;
  Str = "Zürich 東京";  // no Windows-1251 form: UTF-8
  LongStr.clear();
  for (int i = 0; i < 100; ++i) LongStr += "Ёж ";  // 300 characters in the code page
  HasExtra = false;
}

void RegisterTestTree() {
  RegisterClass<TTestChild>();
  if (GetClass("TTestRoot") == nullptr) RegisterClass<TTestRoot>();
}
