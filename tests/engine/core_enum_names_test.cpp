// An enum declared with ICE_ENUM: its members' names and values, read from the one list.
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"

namespace {

struct Palette {
  ICE_ENUM(Shade, Pale = 2, Mid, Deep = 7, Dark)
};
using Shade = Palette::Shade;

TEST(EnumNames, AnEnumDeclaredOnceNamesEachMemberWithItsValue) {
  std::vector<std::pair<std::string, Shade>> expected = {
      {"Pale", Shade::Pale}, {"Mid", Shade::Mid}, {"Deep", Shade::Deep}, {"Dark", Shade::Dark}};
  EXPECT_EQ(engine::EnumMembers<Shade>(), expected);
  EXPECT_EQ(static_cast<int>(Shade::Mid), 3);  // the compiler's count agrees with the parsed one
  EXPECT_EQ(static_cast<int>(Shade::Dark), 8);
}

}  // namespace
