/*
 * Tests the comparison of names regardless of ASCII case and the index built on it, which numbers
 * names in the order they are added. The index asks its caller for the text and scope behind a
 * number, so the tests keep both in a small holder and check numbers, scopes and growth through
 * it.
 */
#include "platform/name_index.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace grafwalk {
namespace {

TEST(EqualNoCase, FoldsOnlyAsciiLetters) {
  struct Case {
    std::string A;
    std::string B;
    bool Equal;
  };
  const Case cases[] = {
      {"", "", true},
      {"Top.X", "top.x", true},
      {"AZ", "az", true},
      {"value1", "VALUE1", true},
      {"ab", "abc", false},
      {"a", "b", false},
      // One bit apart like a letter's two cases, but not letters.
      {"[", "{", false},
      {"@", "`", false},
      {"1", "\x11", false},
      {"\xC3\x84", "\xC3\xA4", false},  // Ä and ä in UTF-8
      {"\xC4", "\xE4", false},          // and in Latin-1
      {std::string("a\0b", 3), std::string("A\0B", 3), true},
      {std::string("a\0b", 3), "a", false},
  };
  // Both orders are tried, since a comparison that stopped at the end of its first name would take
  // ab and abc for equal one way round only.
  for (const Case& c : cases) {
    EXPECT_EQ(EqualNoCase(c.A, c.B), c.Equal) << c.A << " / " << c.B;
    EXPECT_EQ(EqualNoCase(c.B, c.A), c.Equal) << c.B << " / " << c.A;
  }
}

// Names as a caller keeps them; the index holds only their numbers.
struct Names {
  std::deque<std::string> Texts;  // where an entry's text stays put as more come
  std::vector<std::uint32_t> Scopes;
  NameIndex Index;

  // The function points back to this object, so it is made anew for each call and not kept.
  auto NameOf() const {
    return [this](std::uint32_t no) { return NameIndex::Name{Texts[no], Scopes[no]}; };
  }
  // The index gives out 0, 1, 2 and so on, so appending right after a new entry keeps Texts and
  // Scopes in step with it. During FindOrAdd the new name is not stored yet, and NameOf can answer
  // for earlier numbers only.
  std::pair<std::uint32_t, bool> Add(std::string text, std::uint32_t scope = 0) {
    const auto found = Index.FindOrAdd({text, scope}, NameOf());
    if (found.second) {
      Texts.push_back(std::move(text));
      Scopes.push_back(scope);
    }
    return found;
  }
  std::optional<std::uint32_t> Find(std::string_view text, std::uint32_t scope = 0) const {
    return Index.Find({text, scope}, NameOf());
  }
};

TEST(NameIndex, FindsANameInAnyLetterCase) {
  Names names;
  EXPECT_EQ(names.Find("Top.X"), std::nullopt) << "an empty index";
  EXPECT_EQ(names.Add("Top.X"), std::make_pair(0u, true));
  EXPECT_EQ(names.Add("Top.Y"), std::make_pair(1u, true));
  EXPECT_EQ(names.Add("TOP.x"), std::make_pair(0u, false)) << "already there";
  EXPECT_EQ(names.Find("top.y"), 1u);
  EXPECT_EQ(names.Find("Top.Z"), std::nullopt);
  EXPECT_EQ(names.Find("Top."), std::nullopt);
  EXPECT_EQ(names.Index.Count(), 2u);
}

TEST(NameIndex, KeepsTheSameNameInTwoScopesApart) {
  Names names;
  EXPECT_EQ(names.Add("value1", 1), std::make_pair(0u, true));
  EXPECT_EQ(names.Add("VALUE1", 2), std::make_pair(1u, true));
  EXPECT_EQ(names.Find("Value1", 1), 0u);
  EXPECT_EQ(names.Find("Value1", 2), 1u);
  EXPECT_EQ(names.Find("value1", 0), std::nullopt);
  EXPECT_EQ(names.Find("value1", 3), std::nullopt);
}

TEST(NameIndex, FindsEveryEntryAsItGrows) {
  constexpr std::uint32_t kCount = 2000;
  Names names;
  for (std::uint32_t i = 0; i < kCount; ++i) {
    ASSERT_EQ(names.Add("name" + std::to_string(i), i % 3), std::make_pair(i, true));
    // Every earlier entry is still found after the table was built anew.
    if ((i & (i + 1)) == 0 || i + 1 == kCount) {
      for (std::uint32_t j = 0; j <= i; ++j) {
        ASSERT_EQ(names.Find("NAME" + std::to_string(j), j % 3), j) << "after " << i;
      }
    }
  }
  EXPECT_EQ(names.Index.Count(), kCount);
  // Entry 7 was added under scope 7 % 3 = 1, so it is found there and, below, not under 2.
  EXPECT_EQ(names.Add("Name7", 1), std::make_pair(7u, false));
  EXPECT_EQ(names.Find("name7", 2), std::nullopt);
  EXPECT_EQ(names.Find("name" + std::to_string(kCount)), std::nullopt);
}

}  // namespace
}  // namespace grafwalk
