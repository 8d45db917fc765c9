#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// --- UTF-8 ---------------------------------------------------------------

// Length of the code point starting at s[i]; 0 when the bytes there are not
// a whole UTF-8 sequence.
size_t CodePointLength(std::string_view s, size_t i);
// The code point of the n bytes at s[i], n from CodePointLength.
char32_t CodePointAt(std::string_view s, size_t i, size_t n);
// Decodes the code point at s[i] into out; its length, or 1 with out the
// byte itself when the bytes there are not one.
size_t Decode(std::string_view s, size_t i, char32_t& out);
// Code points in s, a stray byte counting as one.
size_t CountCodePoints(std::string_view s);
// Valid UTF-8 only, without control characters (newlines kept if asked),
// cut to at most maxBytes on a code point boundary.
std::string Clean(std::string_view s, size_t maxBytes, bool keepNewlines);
// Takes the last code point off s.
void PopCodePoint(std::string& s);

// --- line breaks ---------------------------------------------------------

// CJK ideographs, kana, Hangul and full-width punctuation: a line may break
// before and after any of them.
bool BreaksAround(char32_t c);
// Punctuation that may not begin a line.
bool ClosesPhrase(char32_t c);
// Punctuation that may not end one.
bool OpensPhrase(char32_t c);
bool IsBlank(char32_t c);
// The lines of text that fit maxWidth as width measures them: breaks at
// newlines and blanks, between CJK characters (never before closing
// punctuation), and inside a word only when the word alone is too wide.
std::vector<std::string> WrapLines(std::string_view text, int maxWidth,
                                   const std::function<int(const std::string&)>& width);
// The pieces a line may break between: words, each CJK character on its own
// (closing punctuation kept with the character before it, opening punctuation
// with the one after it), and each blank.
void SplitWords(std::string_view text, const std::function<void(const std::string&)>& onWord,
                const std::function<void(const std::string&)>& onBlank);

// --- text fields -----------------------------------------------------------

// What a player types into a field: valid UTF-8 without control characters,
// at most maxChars code points; typing past that is dropped.
class TextField {
 public:
  explicit TextField(int maxChars = 0) : maxChars_(maxChars) {}
  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  void SetMaxChars(int maxChars) { maxChars_ = maxChars; }
  void Set(std::string_view text);
  void Insert(std::string_view typed);
  void Backspace();
  void Clear() { text_.clear(); }

 private:
  std::string text_;
  int maxChars_ = 0;
};

}  // namespace engine::text
