/*
 * Handles UTF-8 text one code point at a time, for line breaking and for typed input.
 * CodePointLength checks the bytes and CodePointAt assembles them; Decode joins the two and moves
 * on by at least one byte, so WrapLines and SplitWords also get through malformed text. Both of
 * these decide their breaks with BreaksAround, ClosesPhrase and OpensPhrase. TextField passes what
 * it is given through Clean before counting it against its limit.
 */
#include "engine/core/text.h"

#include <algorithm>

namespace engine::text {

size_t CodePointLength(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  const auto c = static_cast<unsigned char>(s[i]);
  // The high bits of the first byte give the length: 0xE4 >> 4 is 0xE, so 3. A continuation byte
  // such as 0x80 matches no pattern and gives 0.
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// Does no checking of its own, so n must be a non-zero length already found valid. The bytes E4 B8
// AD give 0x4000 | 0xE00 | 0x2D = 0x4E2D.
char32_t CodePointAt(std::string_view s, size_t i, size_t n) {
  const auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  switch (n) {
    case 1:
      return b(0);
    case 2:
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
      return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

size_t Decode(std::string_view s, size_t i, char32_t& out) {
  const size_t n = CodePointLength(s, i);
  if (n == 0) {
    // At or past the end, out is 0 and the length is still 1, so a result of 1 does not prove that
    // a byte was there.
    out = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
    return 1;
  }
  out = CodePointAt(s, i, n);
  return n;
}

size_t CountCodePoints(std::string_view s) {
  size_t count = 0;
  // Without the minimum of 1 a stray byte would leave i in place and the loop would never end.
  for (size_t i = 0; i < s.size(); ++count) i += std::max<size_t>(CodePointLength(s, i), 1);
  return count;
}

std::string Clean(std::string_view s, size_t maxBytes, bool keepNewlines) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const size_t n = CodePointLength(s, i);
    if (n == 0) {
      // Drops one byte only, so a valid character right after it is still found.
      ++i;
      continue;
    }
    const char32_t c = CodePointAt(s, i, n);
    const bool control = c < 0x20 || c == 0x7F;
    if (!control || (keepNewlines && c == '\n')) {
      // Stops instead of skipping, so no shorter character from further on slips in: with maxBytes
      // 4, "ab" and a 3-byte character give "ab".
      if (out.size() + n > maxBytes) break;
      out.append(s.substr(i, n));
    }
    i += n;
  }
  return out;
}

void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Continuation bytes are removed until the byte that starts the character has gone too, so a
    // 3-byte character takes three rounds.
    if ((c & 0xC0) != 0x80) break;
  }
}

bool BreaksAround(char32_t c) {
  // The ideographic planes 2 and 3 hold the rarer CJK ideographs.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool ClosesPhrase(char32_t c) {
  for (char32_t p : {U'，', U'。', U'、', U'：', U'；', U'！', U'？', U'）', U'」', U'』', U'》',
                     U'…',  U'”',  U'’',  U',',  U'.',  U':',  U';',  U'!',  U'?',  U')'})
    if (c == p) return true;
  return false;
}

bool OpensPhrase(char32_t c) {
  for (char32_t p : {U'（', U'「', U'『', U'《', U'“', U'‘', U'【', U'〔'})
    if (c == p) return true;
  return false;
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Fills each line as far as it goes, one paragraph at a time. Empty text gives one empty line, and
// a trailing newline adds one.
std::vector<std::string> WrapLines(std::string_view text, int maxWidth,
                                   const std::function<int(const std::string&)>& width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view para = text.substr(start, end - start);
    std::string line;
    size_t lastBreak = std::string::npos;        // in line: where a break may go
    size_t breakBeforeLast = std::string::npos;  // the one before the last character
    bool opened = false;                         // the last character opens a phrase
    for (size_t i = 0; i < para.size();) {
      char32_t c = 0;
      const size_t n = Decode(para, i, c);
      const std::string piece(para.substr(i, n));
      if (ClosesPhrase(c)) {
        // Closing punctuation goes down with the character before it.
        if (lastBreak == line.size()) lastBreak = breakBeforeLast;
      } else if (BreaksAround(c) && !line.empty() && !opened) {
        // Opening punctuation goes down with the character after it.
        lastBreak = line.size();
      }
      // An empty line takes its first character even if that is too wide, so each round makes
      // progress.
      if (!line.empty() && width(line + piece) > maxWidth) {
        // The space that does not fit becomes the break itself and is not carried over.
        if (c == ' ') {
          lines.push_back(line);
          line.clear();
          lastBreak = breakBeforeLast = std::string::npos;
          opened = false;
          i += n;
          continue;
        }
        if (lastBreak != std::string::npos && lastBreak > 0) {
          // What follows the break moves to the next line, without its leading spaces.
          std::string rest = line.substr(lastBreak);
          line.resize(lastBreak);
          while (!line.empty() && line.back() == ' ') line.pop_back();
          lines.push_back(line);
          const size_t first = rest.find_first_not_of(' ');
          line = rest.substr(first == std::string::npos ? rest.size() : first);
        } else {
          // No break was found, so the word is cut just before this character.
          lines.push_back(line);
          line.clear();
        }
        // The offsets referred to the line just pushed and mean nothing in the new one.
        lastBreak = breakBeforeLast = std::string::npos;
      }
      // Saved before the character is added, so that closing punctuation coming next can fall back
      // to it.
      breakBeforeLast = lastBreak;
      line += piece;
      opened = OpensPhrase(c);
      if (c == ' ' || (BreaksAround(c) && !opened)) lastBreak = line.size();
      i += n;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Calls back in text order and never with an empty piece. For ok（天）地 the words are ok, （天） and 地.
void SplitWords(std::string_view text, const std::function<void(const std::string&)>& onWord,
                const std::function<void(const std::string&)>& onBlank) {
  // A piece ends where a line may break: closing punctuation stays with the
  // character before it, opening punctuation with the one after it.
  std::string word;
  bool cjkEnd = false, opened = false;  // what the piece so far ends in
  const auto flush = [&] {
    if (!word.empty()) onWord(word);
    word.clear();
    cjkEnd = opened = false;
  };
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const size_t n = Decode(text, i, c);
    const std::string piece(text.substr(i, n));
    i += n;
    if (IsBlank(c)) {
      flush();
      onBlank(piece);
    } else if (ClosesPhrase(c)) {
      word += piece;
      // Closing punctuation keeps an earlier CJK ending, so a Latin letter after 天, starts a new
      // piece while "a,b" stays whole.
      cjkEnd = cjkEnd || BreaksAround(c);
      opened = false;
    } else if (BreaksAround(c)) {
      if (!opened) flush();  // also ends a Latin run before it
      word += piece;
      opened = OpensPhrase(c);
      cjkEnd = !opened;
    } else {
      // Latin letters run together and also join an opening bracket before them; only a CJK ending
      // separates them.
      if (cjkEnd) flush();
      word += piece;
      opened = OpensPhrase(c);
    }
  }
  flush();
}

void TextField::Set(std::string_view text) {
  text_.clear();
  Insert(text);
}

void TextField::Insert(std::string_view typed) {
  const size_t room = static_cast<size_t>(std::max(0, maxChars_));
  // A code point takes at most 4 bytes, so this cut bounds the work without losing a character
  // that would have fitted.
  const std::string clean = Clean(typed, 4 * room, false);
  size_t count = CountCodePoints(text_);
  // The count starts from what the field already holds: with a limit of 5 and 3 present, two more
  // go in.
  for (size_t i = 0; i < clean.size() && count < room; ++count) {
    const size_t n = std::max<size_t>(CodePointLength(clean, i), 1);
    text_.append(clean, i, n);
    i += n;
  }
}

void TextField::Backspace() { PopCodePoint(text_); }

}  // namespace engine::text
