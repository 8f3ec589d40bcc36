// SearchText: directions, case, whole words, the caret after a hit, UTF-16 text.
#include <gtest/gtest.h>

#include "editing/tests/EditTestSupport.h"
#include "layout/WLSelection.h"

namespace {

std::string Selection(TEditFixture& f) {
  int a, ao, b, bo;
  f.ctl.GetItemSelection(false, a, ao, b, bo);
  return std::to_string(a) + ":" + std::to_string(ao) + "-" + std::to_string(b) + ":" + std::to_string(bo);
}

TEST(SearchTest, CaseAndDirections) {
  struct Case {
    const char* text;
    TWLSearchOptions options;
    int caretItem, caretOffset;
    const char* selection;  // anchor - focus (the focus is the caret)
  };
  const Case cases[] = {
      {"WORD", sfForward, 0, 1, "0:5-0:9"},
      {"WORD", sfForward | sfMatchCase, 0, 1, "none"},
      {"word", sfForward, 0, 6, "2:1-2:5"},             // the first hit is behind the caret
      {"word", sfForward, 0, 5, "0:5-0:9"},             // a hit starting at the caret counts
      {"word", 0, 2, 5, "2:5-2:1"},                     // up: the caret at the start
      {"word", 0, 2, 4, "0:9-0:5"},                     // must end before the caret
      {"or", sfForward | sfWholeWord, 0, 1, "1:4-1:6"}, // not inside word
      {"or", sfForward, 0, 1, "0:6-0:8"},
      {"or", sfWholeWord, 2, 1, "1:6-1:4"},
      {"d w", sfForward, 0, 1, "none"},                 // no hit across items
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.options) + " from " + std::to_string(c.caretItem) +
                 ":" + std::to_string(c.caretOffset));
    TEditFixture f;
    f.Load("'the word' |'so or' |'word'", c.caretItem, c.caretOffset);
    const std::string before = Selection(f);
    const bool found = f.d().SearchText(c.text, c.options);
    if (std::string(c.selection) == "none") {
      EXPECT_FALSE(found);
      EXPECT_EQ(Selection(f), before);
    } else {
      EXPECT_TRUE(found);
      EXPECT_EQ(Selection(f), c.selection);
      int fi, fo, li, lo;
      f.ctl.GetItemSelection(false, fi, fo, li, lo);
      EXPECT_EQ(f.Caret(), std::to_string(li) + ":" + std::to_string(lo));
    }
  }
}

TEST(SearchTest, WholeWordNeedsDelimitersOnBothSides) {
  TEditFixture f;
  f.Load("'an orbit, or xor'");
  EXPECT_TRUE(f.d().SearchText("or", sfForward | sfWholeWord));
  EXPECT_EQ(Selection(f), "0:11-0:13");
  f.d().SetCaretAtItem(0, 18);
  EXPECT_TRUE(f.d().SearchText("or", sfWholeWord));
  EXPECT_EQ(Selection(f), "0:13-0:11");
  // The character before a match at the second unit counts too.
  f.Load("'xor'");
  EXPECT_FALSE(f.d().SearchText("or", sfForward | sfWholeWord));
}

TEST(SearchTest, FromTheEndOfAnItemGoesOnWithTheNext) {
  TEditFixture f;
  f.Load("'abab' [pic 5 5] 'ab'", 0, 5);
  EXPECT_TRUE(f.d().SearchText("ab", sfForward));
  EXPECT_EQ(Selection(f), "2:1-2:3");
  f.d().SetCaretAtItem(2, 1);
  EXPECT_TRUE(f.d().SearchText("ab", 0));
  EXPECT_EQ(Selection(f), "0:5-0:3");
  // Hits in a row: each search goes on from the last hit.
  f.d().SetCaretAtItem(0, 1);
  EXPECT_TRUE(f.d().SearchText("ab", sfForward));
  EXPECT_TRUE(f.d().SearchText("ab", sfForward));
  EXPECT_EQ(Selection(f), "0:3-0:5");
}

TEST(SearchTest, UnicodeTextAndLostCharacters) {
  TEditFixture f;
  const int uni = f.AddUnicodeStyle();
  // An 8-bit item with a real '?', and a Unicode item with Greek letters.
  f.Load("'why? no' <" + std::to_string(uni) + ",0>u'\xCE\xB1\xCE\xB2\xCE\xB3 x?'");
  EXPECT_TRUE(f.d().SearchText("\xCE\xB2\xCE\xB3", sfForward));
  EXPECT_EQ(Selection(f), "1:2-1:4");
  f.d().SetCaretAtItem(0, 1);
  EXPECT_TRUE(f.d().SearchTextW(u"\u0392", sfForward));  // upper-case beta finds beta
  EXPECT_EQ(Selection(f), "1:2-1:3");
  f.d().SetCaretAtItem(1, 1);
  EXPECT_TRUE(f.d().SearchText("?", sfForward));
  EXPECT_EQ(Selection(f), "1:6-1:7");
  f.d().SetCaretAtItem(1, 2);
  EXPECT_TRUE(f.d().SearchText("?", 0));
  EXPECT_EQ(Selection(f), "0:5-0:4");
  EXPECT_FALSE(f.d().SearchText("\xCE\xB4", sfForward));
}

TEST(SearchTest, EmptyTextOrDocumentFindsNothing) {
  TEditFixture f;
  EXPECT_FALSE(f.d().SearchText("a", sfForward));
  f.Load("'a'");
  EXPECT_FALSE(f.d().SearchText("", sfForward));
}

}  // namespace
