/*
 * Drives JsonWriter through chained calls and compares its text with the exact JSON expected,
 * covering nesting, values of several types and string escaping.
 */
#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include <limits>

namespace grafwalk::cli {
namespace {

TEST(JsonWriter, CommasComeByThemselves) {
  JsonWriter json;
  json.BeginObject().Key("ticks").Value(4).Key("order").BeginArray();
  for (int v : {1, 2, 3}) {
    json.Value(v);
  }
  json.EndArray().Key("tree").BeginArray();
  json.BeginArray().Value(1).Value(3).EndArray();
  json.BeginArray().EndArray();
  json.EndArray().Key("empty").BeginObject().EndObject().EndObject();
  EXPECT_EQ(json.Text(), R"({"ticks":4,"order":[1,2,3],"tree":[[1,3],[]],"empty":{}})");
}

TEST(JsonWriter, ValuesOfEveryKind) {
  JsonWriter json;
  // A string literal converts to bool more readily than to std::string_view, so "text" shows that
  // it is not written as true; the 8-bit 200 must likewise come out as a number and not as a
  // character.
  json.BeginArray()
      .Value(true)
      .Value(false)
      .Value(std::numeric_limits<std::int64_t>::min())
      .Value(-7)
      .Value(std::uint8_t{200})
      .Value("text")
      .Value(std::string_view(""))
      .EndArray();
  EXPECT_EQ(json.Text(), R"([true,false,-9223372036854775808,-7,200,"text",""])");
}

TEST(JsonWriter, StringsAreEscapedAndSafeInsideAScript) {
  const struct {
    // A view with an explicit length lets the control-character case hold a zero byte, where a C
    // string would end.
    std::string_view Text;
    const char* Expected;
  } cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string_view("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"</script><!--&amp;", R"("\u003c/script\u003e\u003c!--\u0026amp;")"},
      {"Работа окончена!", "\"Работа окончена!\""},
      {"/ ' \x7f", "\"/ ' \x7f\""},
  };
  for (const auto& c : cases) {
    JsonWriter json;
    json.Value(c.Text);
    EXPECT_EQ(json.Text(), c.Expected);
  }
  JsonWriter keys;
  keys.BeginObject().Key("<k>").Value(1).EndObject();
  EXPECT_EQ(keys.Text(), R"({"\u003ck\u003e":1})");
}

}  // namespace
}  // namespace grafwalk::cli
