#include "engine/core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::text::TextField;
using engine::text::WrapLines;

// Every code point one unit wide: what fits is a count of characters.
int Units(const std::string& s) { return static_cast<int>(engine::text::CountCodePoints(s)); }

TEST(TextTest, LinesBreakAtBlanksBetweenCjkCharactersNeverBeforeClosingOrAfterOpeningPunctuation) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", 7, {"one two", "three"}},
      {"a\nb", 10, {"a", "b"}},
      {"", 5, {""}},
      {"你好世界", 2, {"你好", "世界"}},
      {"你好。世界", 2, {"你", "好。", "世界"}},
      {"你好（世界", 3, {"你好", "（世界"}},
      {"abcdefgh", 3, {"abc", "def", "gh"}},  // a word alone too wide breaks inside
      {"hi 你好", 4, {"hi 你", "好"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapLines(c.text, c.width, Units), c.lines) << c.text;
}

TEST(TextTest, BrokenUtf8NeverEntersAFieldAndTheLimitCountsCharacters) {
  struct Case {
    const char* typed;
    int maxChars;
    std::string text;
  } cases[] = {
      {"30", 64, "30"},
      {"a\x01\x7f"
       "b\n",
       64, "ab"},  // control characters dropped
      {"x\xe4\xbd"
       "y",
       64, "xy"},  // a cut sequence dropped, not its neighbours
      {"\xc3"
       "A\xff",
       64, "A"},  // a lead byte without its continuation
      {"你好世界", 3, "你好世"},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    TextField field(c.maxChars);
    field.Insert(c.typed);
    EXPECT_EQ(field.text(), c.text) << c.typed;
  }
  TextField field(8);
  field.Insert("a你");
  field.Backspace();
  EXPECT_EQ(field.text(), "a") << "backspace takes a whole character";
  field.Backspace();
  field.Backspace();
  EXPECT_TRUE(field.empty());
}

TEST(TextTest, WordsSplitForRichTextKeepEachCjkCharacterApart) {
  // Punctuation never starts or ends a line on its own: closing marks go with
  // the character before, opening ones with the character after.
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"go 你好!", {"go", "[ ]", "你", "好!"}},
      {"开始。下", {"开", "始。", "下"}},
      {"语（普通话）、文", {"语", "（普", "通", "话）、", "文"}},
      {"点“问题”时", {"点", "“问", "题”", "时"}},
      {"给3到7岁", {"给", "3", "到", "7", "岁"}},
      {"2026年12月。", {"2026", "年", "12", "月。"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces;
    engine::text::SplitWords(
        c.text, [&](const std::string& w) { pieces.push_back(w); },
        [&](const std::string& b) { pieces.push_back("[" + b + "]"); });
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

}  // namespace
