// A base may hold properties for its descendants to publish: they stay out of the table (and
// out of files) until a descendant redeclares them, and a redeclaration of a name that no
// ancestor declares fails when the table is built, not silently in a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes.h"
#include "StreamText.h"

namespace {

class TFramedBox : public TComponent {
  KIV_CLASS(TFramedBox, TComponent)
 public:
  using TComponent::TComponent;
  int Bevel = 0;
  bool Transparent = false;
  int Width = 10;
};

class TTitleBox : public TFramedBox {
  KIV_CLASS(TTitleBox, TFramedBox)
 public:
  explicit TTitleBox(TComponent* owner) : TFramedBox(owner) { Transparent = true; }
};

// Its constructor gives Margin another value than the declared default, as an owner that sets
// up its parts after creating them does.
class TMarginBox : public TComponent {
  KIV_CLASS(TMarginBox, TComponent)
 public:
  explicit TMarginBox(TComponent* owner) : TComponent(owner) { Margin = 4; }
  int Margin = 0;
  int Gap = 0;
};

// A descendant that takes back a property its ancestor publishes.
class TPlainBox : public TFramedBox {
  KIV_CLASS(TPlainBox, TFramedBox)
 public:
  using TFramedBox::TFramedBox;
};

class TBrokenWithdrawal : public TFramedBox {
  KIV_CLASS(TBrokenWithdrawal, TFramedBox)
 public:
  using TFramedBox::TFramedBox;
};

class TBrokenBox : public TFramedBox {
  KIV_CLASS(TBrokenBox, TFramedBox)
 public:
  using TFramedBox::TFramedBox;
};

}  // namespace

KIV_PROPERTIES(TFramedBox) {
  return {
      PropInt("Width", &Self::Width, &Self::Width, 10),
      PropInt("Bevel", &Self::Bevel, &Self::Bevel, 0).Unpublished(),
      PropBool("Transparent", &Self::Transparent, &Self::Transparent, false).Unpublished(),
  };
}

KIV_PROPERTIES(TTitleBox) {
  return {PropRedeclare("Transparent").Default(true), PropRedeclare("Bevel")};
}

KIV_PROPERTIES(TMarginBox) {
  return {PropInt("Margin", &Self::Margin, &Self::Margin, 0), PropInt("Gap", &Self::Gap, &Self::Gap, 0)};
}

KIV_PROPERTIES(TPlainBox) {
  return {PropRedeclare("Width").Unpublished()};
}

KIV_PROPERTIES(TBrokenWithdrawal) {
  return {PropRedeclare("Height").Unpublished()};
}

KIV_PROPERTIES(TBrokenBox) {
  return {PropRedeclare("Transparnet")};
}

namespace {

std::vector<std::string> Names(const TClassInfo* cls) {
  std::vector<std::string> names;
  for (const TPropInfo* p : cls->Properties()) names.push_back(p->Name);
  return names;
}

TEST(Publish, UnpublishedPropertiesStayOutUntilADescendantRedeclaresThem) {
  EXPECT_EQ(Names(TFramedBox::StaticClass()), (std::vector<std::string>{"Name", "Tag", "Width"}));
  // Published in the order the descendant names them, after the inherited ones.
  EXPECT_EQ(Names(TTitleBox::StaticClass()),
            (std::vector<std::string>{"Name", "Tag", "Width", "Transparent", "Bevel"}));

  TFramedBox base(nullptr);
  base.SetName("Box1");
  base.Bevel = 3;
  EXPECT_EQ(TextOf(&base).find("Bevel"), std::string::npos);

  TTitleBox title(nullptr);
  title.SetName("Title1");
  title.Bevel = 3;
  title.Transparent = true;  // the redeclared default: not written
  const std::string text = TextOf(&title);
  EXPECT_NE(text.find("Bevel = 3"), std::string::npos) << text;
  EXPECT_EQ(text.find("Transparent"), std::string::npos) << text;
  title.Transparent = false;
  EXPECT_NE(TextOf(&title).find("Transparent = False"), std::string::npos);
}

TEST(Publish, AValueAtTheDeclaredDefaultIsWrittenWhenConstructionGivesAnother) {
  RegisterClass(TMarginBox::StaticClass());
  TMarginBox box(nullptr);
  box.SetName("Box1");
  box.Margin = 0;  // the declared default, but a new box has 4
  const std::string text = TextOf(&box);
  EXPECT_NE(text.find("Margin = 0"), std::string::npos) << text;
  EXPECT_EQ(text.find("Gap"), std::string::npos) << text;  // default and constructed alike

  TMemoryStream stream;
  WriteComponent(stream, &box);
  stream.SetPosition(0);
  TMarginBox back(nullptr);
  ReadComponent(stream, &back);
  EXPECT_EQ(back.Margin, 0);

}

TEST(Publish, RedeclaringANameNoAncestorDeclaresFailsAtRegistration) {
  try {
    RegisterClass(TBrokenBox::StaticClass());
    ADD_FAILURE() << "registered";
  } catch (const EPropertyError& e) {
    EXPECT_NE(std::string(e.what()).find("TBrokenBox.Transparnet"), std::string::npos) << e.what();
  }
  EXPECT_EQ(GetClass("TBrokenBox"), nullptr);
  EXPECT_THROW(TBrokenBox::StaticClass()->Properties(), EPropertyError);
}

TEST(Publish, AWithdrawnPropertyLeavesTheFilesButOlderFilesHoldingItStillLoad) {
  RegisterClass(TPlainBox::StaticClass());
  EXPECT_EQ(Names(TPlainBox::StaticClass()), (std::vector<std::string>{"Name", "Tag"}));
  TPlainBox box(nullptr);
  box.SetName("Box1");
  box.Width = 7;
  EXPECT_EQ(TextOf(&box).find("Width"), std::string::npos);

  auto load = [](const std::string& text, TPlainBox& into) {
    TStringStream in(text), bin;
    ObjectTextToBinary(in, bin);
    bin.SetPosition(0);
    ReadComponent(bin, &into);
  };
  TPlainBox old(nullptr);
  load("object Box1: TPlainBox\n  Width = 7\n  Tag = 2\nend\n", old);
  EXPECT_EQ(old.Tag(), 2);  // read on after the withdrawn line
  EXPECT_EQ(old.Width, 10);
  // Only names the class once had are passed over.
  TPlainBox misspelt(nullptr);
  EXPECT_THROW(load("object Box1: TPlainBox\n  Widht = 7\nend\n", misspelt), EFilerError);

  EXPECT_THROW(TBrokenWithdrawal::StaticClass()->Properties(), EPropertyError);
}

}  // namespace
