// A base may hold properties for its descendants to publish: they stay out of the table (and
// out of files) until a descendant redeclares them, and a redeclaration of a name that no
// ancestor declares fails when the table is built, not silently in a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes.h"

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

KIV_PROPERTIES(TBrokenBox) {
  return {PropRedeclare("Transparnet")};
}

namespace {

std::vector<std::string> Names(const TClassInfo* cls) {
  std::vector<std::string> names;
  for (const TPropInfo* p : cls->Properties()) names.push_back(p->Name);
  return names;
}

std::string TextOf(TComponent* c) {
  TStringStream bin, text;
  WriteComponent(bin, c);
  bin.SetPosition(0);
  ObjectBinaryToText(bin, text);
  return text.DataString();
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

}  // namespace
