// Event properties stream the names of their handlers: a load binds the handlers the program
// registered under those names, and keeps the others as names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes.h"
#include "StreamText.h"

namespace {

using TClickEvent = std::function<void(TComponent* sender)>;
using TValueEvent = std::function<void(TComponent* sender, int value)>;

class TClickPanel : public TComponent {
  KIV_CLASS(TClickPanel, TComponent)
 public:
  using TComponent::TComponent;
  TNamedHandler<TClickEvent> OnClick;
  TNamedHandler<TValueEvent> OnValue;
};

}  // namespace

KIV_PROPERTIES(TClickPanel) {
  return {
      PropMethod("OnClick", &Self::OnClick),
      PropMethod("OnValue", &Self::OnValue),
  };
}

namespace {

std::unique_ptr<TClickPanel> ReadText(const std::string& text) {
  TStringStream in(text), bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  auto panel = std::make_unique<TClickPanel>(nullptr);
  ReadComponent(bin, panel.get());
  return panel;
}

// Registers handlers for one test and forgets them after it.
class NamedHandlers : public ::testing::Test {
 protected:
  void SetUp() override { RegisterClass(TClickPanel::StaticClass()); }
  void TearDown() override {
    for (const std::string& n : FNames) UnregisterHandler(n);
  }
  template <class F>
  void Register(const std::string& name, F handler) {
    RegisterHandler<F>(name, std::move(handler));
    FNames.push_back(name);
  }
  template <class F>
  void RegisterFactory(const std::string& name, std::function<F(TPersistent*)> factory) {
    RegisterHandlerFactory<F>(name, std::move(factory));
    FNames.push_back(name);
  }
  std::vector<std::string> FNames;
};

TEST_F(NamedHandlers, AWrittenNameIsBoundToTheRegisteredHandlerOnRead) {
  std::vector<TComponent*> clicks;
  Register<TClickEvent>("Panel1Click", [&](TComponent* sender) { clicks.push_back(sender); });

  TClickPanel source(nullptr);
  source.SetName("Panel1");
  BindHandler(source.OnClick, "Panel1Click", &source);
  const std::string text = TextOf(&source);
  EXPECT_NE(text.find("  OnClick = Panel1Click\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("OnValue"), std::string::npos) << text;

  auto loaded = ReadText(text);
  ASSERT_TRUE(static_cast<bool>(loaded->OnClick));
  EXPECT_EQ(loaded->OnClick.Name(), "Panel1Click");
  EXPECT_FALSE(loaded->OnClick.Unbound());
  loaded->OnClick(loaded.get());
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], loaded.get());
  EXPECT_EQ(TextOf(loaded.get()), text);
}

TEST_F(NamedHandlers, ANameNothingRegisteredSurvivesALoadAndSaveUnbound) {
  const std::string text =
      "object Panel1: TClickPanel\n"
      "  OnClick = FormGoneClick\n"
      "  OnValue = Panel1Value\n"
      "end\n";
  auto loaded = ReadText(text);
  EXPECT_FALSE(loaded->OnClick || loaded->OnValue);  // nothing to call, and no failure
  EXPECT_TRUE(loaded->OnClick.Unbound());
  EXPECT_TRUE(loaded->OnValue.Unbound());
  EXPECT_EQ(loaded->OnClick.Name(), "FormGoneClick");
  EXPECT_EQ(TextOf(loaded.get()), text);
}

TEST_F(NamedHandlers, OnlyAHandlerOfThePropertysTypeBindsAndNamesIgnoreCase) {
  int clicks = 0, values = 0;
  Register<TClickEvent>("Panel1Change", [&](TComponent*) { ++clicks; });
  Register<TValueEvent>("PANEL1CHANGE", [&](TComponent*, int v) { values += v; });
  Register<TClickEvent>("Panel1Click", [&](TComponent*) { clicks += 10; });

  auto loaded = ReadText(
      "object Panel1: TClickPanel\n"
      "  OnClick = panel1click\n"
      "  OnValue = Panel1Change\n"
      "end\n");
  ASSERT_TRUE(loaded->OnClick && loaded->OnValue);
  loaded->OnClick(loaded.get());
  loaded->OnValue(loaded.get(), 3);
  EXPECT_EQ(clicks, 10);
  EXPECT_EQ(values, 3);
  EXPECT_EQ(loaded->OnClick.Name(), "panel1click");  // written back as the file had it

  // A name registered only for another event type stays unbound.
  auto other = ReadText("object Panel1: TClickPanel\n  OnValue = Panel1Click\nend\n");
  EXPECT_TRUE(other->OnValue.Unbound());
}

TEST_F(NamedHandlers, AFactoryMakesTheHandlerForTheObjectItIsBoundTo) {
  std::vector<std::string> calls;
  RegisterFactory<TClickEvent>("ShowName", [&](TPersistent* instance) -> TClickEvent {
    auto* owner = static_cast<TComponent*>(instance);
    return [&calls, owner](TComponent*) { calls.push_back(owner->Name()); };
  });
  TClickPanel a(nullptr), b(nullptr);
  a.SetName("A");
  b.SetName("B");
  SetStrProp(&a, "OnClick", "ShowName");
  SetStrProp(&b, "OnClick", "ShowName");
  a.OnClick(nullptr);
  b.OnClick(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(GetStrProp(&a, "OnClick"), "ShowName");
}

TEST_F(NamedHandlers, APlainCallableOrNilHasNoNameAndIsNotWritten) {
  Register<TClickEvent>("Panel1Click", [](TComponent*) {});
  TClickPanel panel(nullptr);
  panel.SetName("Panel1");
  SetStrProp(&panel, "OnClick", "Panel1Click");
  ASSERT_EQ(panel.OnClick.Name(), "Panel1Click");

  int calls = 0;
  panel.OnClick = [&](TComponent*) { ++calls; };  // assigned in code: nothing to stream
  EXPECT_TRUE(panel.OnClick.Name().empty());
  panel.OnClick(&panel);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TextOf(&panel).find("OnClick"), std::string::npos);

  SetStrProp(&panel, "OnClick", "Panel1Click");
  TClickPanel copy(nullptr);
  copy.OnClick = panel.OnClick;  // a copy keeps the name
  EXPECT_EQ(copy.OnClick.Name(), "Panel1Click");
  SetStrProp(&panel, "OnClick", "");
  EXPECT_FALSE(panel.OnClick || panel.OnClick.Unbound());

  auto loaded = ReadText("object Panel1: TClickPanel\n  OnClick = nil\nend\n");
  EXPECT_FALSE(loaded->OnClick || loaded->OnClick.Unbound());
}

}  // namespace
