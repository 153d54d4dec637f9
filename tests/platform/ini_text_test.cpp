/*
 * Tests the rules for INI text held in memory: how lines, sections and keys are recognised, which
 * copy counts when a name occurs twice, and where a written value goes. A text is parsed once,
 * read and changed by section and key, then given back by Text. Comparing that whole result shows
 * that bytes no write asked to change stay as they were, line ends and comments included.
 */
#include "platform/ini_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace grafwalk {
namespace {

TEST(IniText, ReadsIntegersByTheRules) {
  IniText ini(
      "; a comment\n"
      "[Top.X]\n"
      "value1=100\n"
      "  VALUE2  =  200  \n"
      "value3=\"30\"\n"
      "value4='40'\n"
      "value5=12abc\n"
      "value6=\n"
      "value7=0x10\n"
      ";value8=8\n"
      "value9=\"9'\n"
      "value1=999\n"
      "[ top.x ]\n"
      "value10=10\n");
  // The default of -1 is not a value of any key in the text, so getting it back means that no
  // valid integer was found.
  EXPECT_EQ(ini.ReadInteger("Top.X", "value1", -1), 100) << "the first key counts";
  EXPECT_EQ(ini.ReadInteger("top.X", "Value2", -1), 200) << "names match in any case";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value3", -1), 30);
  EXPECT_EQ(ini.ReadInteger("Top.X", "value4", -1), 40);
  EXPECT_EQ(ini.ReadInteger("Top.X", "value5", -1), -1) << "not an integer";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value6", -1), -1) << "empty";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value7", -1), 16);
  EXPECT_EQ(ini.ReadInteger("Top.X", "value8", -1), -1) << "commented out";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value9", -1), -1) << "quotes that do not match stay";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value10", -1), -1) << "the first section counts";
  EXPECT_EQ(ini.ReadInteger("Top.Y", "value1", -1), -1) << "missing section";
}

TEST(IniText, KeysBeforeAnySectionBelongToNone) {
  IniText ini("value1=5\n[Top.X]\nvalue2=6\n");
  EXPECT_EQ(ini.ReadInteger("Top.X", "value1", 0), 0);
  EXPECT_EQ(ini.ReadInteger("Top.X", "value2", 0), 6);
}

TEST(IniText, WritesFollowThePlacementRule) {
  IniText ini(
      "; kept\n"
      "[Other]\n"
      "name = keep me\n"
      "\n"
      "[top.x]\n"
      "Value2 = 7\n"
      "\n"
      "; trailing comment\n");
  // An existing key keeps its spelling and spacing, and only the value changes. A new key goes
  // right after the section's last key, before the blank line and the comment; a new section goes
  // to the end of the text, where value2 then joins it.
  ini.WriteInteger("Top.X", "value2", -8);
  ini.WriteInteger("Top.X", "value1", 5);
  ini.WriteInteger("Top.Y", "value1", 6);
  ini.WriteInteger("Top.Y", "value2", 9);
  EXPECT_EQ(ini.Text(),
            "; kept\n"
            "[Other]\n"
            "name = keep me\n"
            "\n"
            "[top.x]\n"
            "Value2 = -8\n"
            "value1=5\n"
            "\n"
            "; trailing comment\n"
            "[Top.Y]\n"
            "value1=6\n"
            "value2=9\n");
}

TEST(IniText, KeepsLineEndings) {
  IniText crlf("[A]\r\nk=1\r\n");
  crlf.WriteInteger("A", "k", 2);
  crlf.WriteInteger("A", "j", 3);
  crlf.WriteInteger("B", "k", 4);
  EXPECT_EQ(crlf.Text(), "[A]\r\nk=2\r\nj=3\r\n[B]\r\nk=4\r\n");

  // The last line has no end, so one must be added first, or the new key would run into k=1.
  IniText unterminated("[A]\nk=1");
  unterminated.WriteInteger("A", "j", 3);
  EXPECT_EQ(unterminated.Text(), "[A]\nk=1\nj=3\n");

  IniText fresh("");
  fresh.WriteInteger("A", "k", 1);
  EXPECT_EQ(fresh.Text(), "[A]\nk=1\n");
}

TEST(IniText, EveryCarriageReturnEndsALine) {
  // A lone CR, CR CR LF, and a CR before CR CR LF, which leaves an empty line.
  IniText ini("[A]\r\r\nk=1\rj=2\r\r\r\nm=3\r[B]\rn=4");
  // CR CR LF counts as one line end. The three CRs and an LF after j=2 are therefore a lone CR,
  // which ends that line, and a CR CR LF, which ends an empty one.
  EXPECT_EQ(ini.ReadInteger("A", "k", -1), 1);
  EXPECT_EQ(ini.ReadInteger("A", "j", -1), 2);
  EXPECT_EQ(ini.ReadInteger("A", "m", -1), 3);
  EXPECT_EQ(ini.ReadInteger("B", "n", -1), 4);
  ini.WriteInteger("A", "j", -20);
  // Added lines take the end of the text's first line, here CR CR LF, whatever their neighbours
  // use. The changed j keeps its own lone CR, and n=4, which had no end, gets one before q=6.
  ini.WriteInteger("A", "p", 5);
  ini.WriteInteger("B", "q", 6);
  EXPECT_EQ(ini.Text(), "[A]\r\r\nk=1\rj=-20\r\r\r\nm=3\rp=5\r\r\n[B]\rn=4\r\r\nq=6\r\r\n");
}

TEST(IniText, AnAddedLineNeverRunsIntoTheLineEndAfterIt) {
  // A lone CR before the blank CR LF line would read back as CR CR LF.
  IniText ini("[A]\rk=1\r\n\r\n[B]\r\nm=2\n\n");
  // The first line ends in a lone CR, but j=3 with a CR before the blank line's CR LF would form
  // one CR CR LF and swallow that line. Likewise n=4 with a CR before LF would form CR LF. Both
  // get CR LF instead.
  ini.WriteInteger("A", "j", 3);
  ini.WriteInteger("B", "n", 4);
  EXPECT_EQ(ini.Text(), "[A]\rk=1\r\nj=3\r\n\r\n[B]\r\nm=2\nn=4\r\n\n");
  IniText again(ini.Text());
  EXPECT_EQ(again.ReadInteger("A", "j", 0), 3);
  EXPECT_EQ(again.ReadInteger("B", "n", 0), 4);
}

TEST(IniText, AByteOrderMarkIsKeptButNotRead) {
  const std::string bom = "\xEF\xBB\xBF";
  IniText marked(bom + "[A]\nk=1\n");
  EXPECT_EQ(marked.ReadInteger("A", "k", 0), 1);
  marked.WriteInteger("A", "k", 2);
  EXPECT_EQ(marked.Text(), bom + "[A]\nk=2\n");

  IniText onlyTheMark(bom);
  onlyTheMark.WriteInteger("A", "k", 1);
  EXPECT_EQ(onlyTheMark.Text(), bom + "[A]\nk=1\n");

  // Here the three bytes become part of the key's name, so no key named k is found.
  IniText markInside("[A]\n" + bom + "k=1\n");
  EXPECT_EQ(markInside.ReadInteger("A", "k", 0), 0) << "only at the very start is it a mark";
}

TEST(IniText, AnUnwrittenTextGivesBackItsBytes) {
  const char raw[] = "\x00\xff[A]\x00\n\x01=\x02\r";
  const std::string binary(raw, sizeof raw - 1);
  // Besides sound texts there are unclosed sections, keys without a name or a value, and bytes
  // that are not text. What cannot be understood must still be given back.
  const std::string texts[] = {"",          "\r",         "\n\n",          "[",
                               "[A",        "=",          "[A]\nk",        "[A]\r\nk=1",
                               " [A] \n=1", "\xEF\xBB\xBF", "[A]\n[a]\nk=1\n", binary};
  for (const std::string& text : texts) {
    const IniText ini(text);
    EXPECT_EQ(ini.Text(), text);
    EXPECT_EQ(ini.Text(), text) << "a second look gives the same";
  }
}

TEST(IniText, ReadsBackWhatWasWritten) {
  IniText ini("[A]\nk=abc\n");
  // The longest value, 11 characters, is followed below by the single 7, so the replaced part has
  // to shrink. Its magnitude, 2147483648, does not fit a positive int32.
  ini.WriteInteger("a", "K", std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), std::numeric_limits<std::int32_t>::min());
  ini.WriteInteger("A", "k", 7);
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 7);
  ini.WriteInteger("B", "j", -3);
  EXPECT_EQ(ini.ReadInteger("b", "J", 0), -3);
  EXPECT_EQ(ini.Text(), "[A]\nk=7\n[B]\nj=-3\n") << "a shorter value leaves nothing behind";
}

TEST(IniText, KeysOfOneNameInTwoSectionsStayApart) {
  IniText ini("[A]\nk=1\n[B]\nk=2\n[a]\nj=9\n");
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  EXPECT_EQ(ini.ReadInteger("B", "k", 0), 2);
  ini.WriteInteger("B", "k", 5);
  // The later [a] has a j already, but it is not looked at: j is added to the first [A] and 9
  // stays.
  ini.WriteInteger("A", "j", 3);
  EXPECT_EQ(ini.Text(), "[A]\nk=1\nj=3\n[B]\nk=5\n[a]\nj=9\n")
      << "a key goes to the first copy of its section";
}

TEST(IniText, FindsEveryOneOfManySectionsAndKeys) {
  constexpr int kSections = 300;
  constexpr int kKeys = 10;
  std::string text;
  for (int s = 0; s < kSections; ++s) {
    text += "[Section" + std::to_string(s) + "]\n";
    for (int k = 0; k < kKeys; ++k) {
      // Every key gets its own number, 0 to 2999, so a value taken from the wrong section or key
      // shows up: key 3 of section 12 holds 123.
      text += "key" + std::to_string(k) + "=" + std::to_string(s * kKeys + k) + "\n";
    }
  }
  IniText ini(text);
  for (int s = 0; s < kSections; ++s) {
    const std::string section = "SECTION" + std::to_string(s);
    for (int k = 0; k < kKeys; ++k) {
      ASSERT_EQ(ini.ReadInteger(section, "Key" + std::to_string(k), -1), s * kKeys + k)
          << section << " key" << k;
    }
    // Written between the reads, so that the sections still to come must be found after lines were
    // added before and behind them.
    ini.WriteInteger(section, "added", s);
    ini.WriteInteger("New" + std::to_string(s), "key0", -s);
  }
  const IniText again(ini.Text());
  for (int s = 0; s < kSections; ++s) {
    EXPECT_EQ(again.ReadInteger("section" + std::to_string(s), "key9", -1), s * kKeys + 9);
    EXPECT_EQ(again.ReadInteger("section" + std::to_string(s), "added", -1), s);
    // The default is 1 because the expected values run from 0 down to -299; -1 would be a real
    // value.
    EXPECT_EQ(again.ReadInteger("new" + std::to_string(s), "key0", 1), -s);
  }
}

}  // namespace
}  // namespace grafwalk
