#include "common/strings.h"

#include <gtest/gtest.h>

namespace pelkano {
namespace {

TEST(DisplayWidth, WideCharactersTakeTwoColumns) {
  struct Case {
    const char* text;
    size_t columns;
  };
  const Case cases[] = {
      {"", 0},
      {"  Bottom angle  ", 16},
      {"  \xe5\xba\x95\xe9\x9d\xa2\xe8\xa7\x92\xe5\xba\xa6      ", 16},  // kanji
      {"\xe3\x83\x86\xe3\x83\xbc\xe3\x83\x91\xe3\x83\xbc", 8},  // katakana and the long mark
      {"\xef\xbd\xb1\xef\xbd\xb2", 2},                          // halfwidth katakana stay narrow
      {"\xef\xbc\xa1", 2},                                      // a fullwidth Latin letter
      {"\xc3\xa9t\xc3\xa9", 3},                                 // accented Latin letters
      {"\xe3\x80\x80", 2},                                      // the ideographic space
      {"a\xe5", 2},             // a cut sequence: its lead byte is one column
      {"\xf0\xa0\x80\x8b", 2},  // a kanji beyond the basic plane
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.columns) << c.text;
}

}  // namespace
}  // namespace pelkano
