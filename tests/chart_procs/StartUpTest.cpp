// The chart library's units register their classes when the program starts, also those that
// nothing in the program names: this executable references nothing of the filter unit, yet a
// chart file naming a filter must load. (A static library linked as a plain archive would drop the
// unit and its registrations with it.)
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "Classes.h"

namespace {

TEST(StartUp, UnitsNobodyReferencesStillRegisterTheirClasses) {
  for (const char* name : {"TSoftenFilter", "TRotateFilter", "TTileFilter", "TImageFiltered"}) {
    SCOPED_TRACE(name);
    const TClassInfo* cls = GetClass(name);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassName(), name);
    // Found by any spelling of the name, as a chart file may write it.
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(FindClass(lower), cls);
  }
  // A filter named in a stream can be made from its class alone.
  const TClassInfo* soften = FindClass("TSoftenFilter");
  ASSERT_TRUE(soften->NewPersistent);
  const std::unique_ptr<TPersistent> made(soften->NewPersistent());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), "TSoftenFilter");
}

}  // namespace
