/*
 * Turns an HTML string into pixels with litehtml for parsing and layout, and SDL with SDL_ttf for
 * drawing. Control runs Load, then Layout, then Paint: Load measures the nesting before building a
 * document, Layout flows it at a width, and Paint draws a strip of rows into a fresh surface. All
 * three go through one painter, whose callbacks litehtml uses to measure text, size pictures and
 * draw; it also holds the base address, pictures and caches they share. Pictures come from
 * outside: parsing records the addresses, the caller supplies surfaces, and a new Layout is needed
 * for their sizes to count. Links, Text and LinkAt read the laid-out document back.
 */
#include "engine/ui/html_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <litehtml/litehtml.h>
#include <litehtml/url.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/text.h"
#include "engine/os/system_fonts.h"
#include "engine/render/fonts.h"

namespace engine {
namespace {

// Browser defaults for the tags pages and rich texts use; litehtml ships none.
constexpr const char* kMasterCss = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section, article, main { display: block; }
head, style, script, title, link, meta, base { display: none; }
html { background-color: transparent; }
body { margin: 8px; }
li { display: list-item; }
p, blockquote, ul, ol, dl { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin-top: .67em; margin-bottom: .67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: .75em; margin-bottom: .75em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: .83em; margin-bottom: .83em; font-weight: bold; }
h4, h5, h6 { margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul { list-style-type: circle; }
center { text-align: center; }
a { color: #0645ad; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
hr { border-style: inset; border-width: 1px; margin: .5em auto; }
pre { white-space: pre; font-family: monospace; }
br { display: block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
td, th { display: table-cell; padding: 1px; }
)";

// The longest page or fragment text, and the largest page image, taken in.
constexpr size_t kMaxHtmlBytes = 1 << 20;
// Bounds the layout width, the reported height, one painted strip and each side of a supplied
// picture, so a surface created in Paint is at most 8192 by 8192.
constexpr int kMaxSide = 8192;
// Counts file and size pairs, not files: one file open at 14 and 20 pixels takes two places.
constexpr int kMaxFonts = 64;
// With the work doubling at each table level, eight levels already mean 2^8 = 256 times the work
// for the innermost cells.
constexpr int kMaxTableDepth = 8;

// Gives 0xAARRGGBB, the layout of an SDL_PIXELFORMAT_ARGB8888 pixel, so the result can be written
// straight into the surfaces made here. Red 6, green 69, blue 173 with alpha 255 becomes
// 0xFF0645AD.
Uint32 Pack(const litehtml::web_color& c) {
  return (static_cast<Uint32>(c.alpha) << 24) | (static_cast<Uint32>(c.red) << 16) |
         (static_cast<Uint32>(c.green) << 8) | c.blue;
}

// A family of ours by name, through the engine's font look-up.
std::string FontFile(const std::string& family) { return Fonts::Find(family); }

// The cast matters: UTF-8 bytes from 0x80 up are negative where char is signed, and passing such a
// value to isalnum is undefined.
bool IsTagChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}

// Reads a tag name at i and leaves i after the whole name, even when the name is longer than the
// 64 characters kept. Two names that agree in their first 64 characters therefore compare equal.
std::string LowerName(std::string_view text, size_t& i) {
  std::string name;
  while (i < text.size() && IsTagChar(text[i]) && name.size() < 64)
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
  while (i < text.size() && IsTagChar(text[i])) ++i;
  return name;
}

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

// Read from the settings on each call, so a change applies to the next check. Values are held to
// 8..4096: a setting of 2 gives 8.
int HtmlMaxDepth() {
  return static_cast<int>(std::clamp(Settings::Get().GetInt("html.maxDepth", 256), 8LL, 4096LL));
}

// A single pass over the text with an explicit stack instead of recursion, so its own call depth
// does not grow with the input. The result is the largest sum of open elements and reopened
// formatting elements seen after any start tag.
int HtmlNestingDepth(std::string_view text, int* tableDepth) {
  // Never less than what the parser builds: an end tag closes only an element
  // of its name that is open, and formatting elements it closes on the way
  // still count, since the parser opens them again for the text that follows.
  std::vector<std::string> open;
  // Formatting elements that were cut off by the end tag of an outer element, counted by name. In
  // "<div><b></div><p>" the end tag drops both from the stack but leaves b counted here, so the p
  // is measured at depth 2, not 1.
  std::map<std::string, int> reopened;
  int reopenedTotal = 0, deepest = 0, tables = 0, deepestTables = 0;
  size_t i = 0;
  // Moves i behind the next occurrence of the mark, or to the end of the text when there is none,
  // so an unterminated construct ends the scan.
  const auto skipPast = [&](std::string_view end) {
    const size_t at = text.find(end, i);
    i = at == std::string_view::npos ? text.size() : at + end.size();
  };
  const auto isFormatting = [](const std::string& n) {
    return OneOf(
        n, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
  };
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0) {
      i += 4;
      skipPast("-->");
      continue;
    }
    if (i + 1 < text.size() && (text[i + 1] == '!' || text[i + 1] == '?')) {
      skipPast(">");
      continue;
    }
    const bool closing = i + 1 < text.size() && text[i + 1] == '/';
    size_t n = i + (closing ? 2 : 1);
    // A "<" that no letter follows, as in "a < b", is plain text. Only that one character is
    // stepped over, so a tag starting right behind it is still seen.
    if (n >= text.size() || !std::isalpha(static_cast<unsigned char>(text[n]))) {
      ++i;
      continue;
    }
    const std::string name = LowerName(text, n);
    // The rest of the tag, quoted attribute values included.
    char quote = 0;
    // A ">" inside quotes does not end the tag: in <a title="x>y"> the scan stops at the last
    // character. The other kind of quote inside a quoted value is ignored too.
    while (n < text.size() && (quote || text[n] != '>')) {
      if (quote && text[n] == quote)
        quote = 0;
      else if (!quote && (text[n] == '"' || text[n] == '\''))
        quote = text[n];
      ++n;
    }
    // A tag cut off by the end of the text leaves i at the end and is still counted below.
    i = n < text.size() ? n + 1 : n;
    if (closing) {
      // Searched from the innermost element outwards, so the end tag closes the nearest one of its
      // name.
      auto it = std::find(open.rbegin(), open.rend(), name);
      if (it != open.rend()) {
        // Turns the reverse iterator into the index of the matched element, which is also the
        // stack size to keep. With div, b, i open and </b> read, rend - it is 2 and keep is 1,
        // leaving only div.
        const size_t keep = static_cast<size_t>(open.rend() - it) - 1;
        for (size_t k = keep; k < open.size(); ++k) {
          // The matched element itself, at k == keep, was closed by name and is not reopened; only
          // those inside it are.
          if (k > keep && isFormatting(open[k])) ++reopened[open[k]], ++reopenedTotal;
          if (open[k] == "table") --tables;
        }
        open.resize(keep);
      } else if (auto r = reopened.find(name); r != reopened.end() && r->second > 0) {
        // An end tag with no open element of its name may still end a reopened one, which then
        // stops adding to the depth.
        --r->second;
        --reopenedTotal;
      }
      continue;
    }
    // These elements have no content and no end tag; pushing them would make a run of <br> look
    // like deep nesting. A trailing slash on other tags is not looked at, so <div/> counts as
    // opened.
    if (OneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen", "link", "meta",
                     "param", "source", "track", "wbr"}))
      continue;
    if (OneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes",
                     "plaintext"})) {
      // Raw text up to its own end tag.
      while (i < text.size()) {
        // Each "</" is a candidate; the name behind it decides. A "</b>" inside a script is passed
        // over, and at the end of the text the loop stops by itself.
        skipPast("</");
        size_t e = i;
        // The name is read through a copy of i, so i stays just behind "</". The rest of the end
        // tag then passes as plain text in the main loop and closes nothing.
        if (LowerName(text, e) == name) break;
      }
      continue;
    }
    // A list item or paragraph right after one of its kind closes it.
    if (!open.empty() && open.back() == name &&
        OneOf(name, {"li", "p", "dt", "dd", "option", "tr", "td", "th"}))
      open.pop_back();
    open.push_back(name);
    if (name == "table") deepestTables = std::max(deepestTables, ++tables);
    // Taken only after a push, since end tags cannot raise the maximum.
    deepest = std::max(deepest, static_cast<int>(open.size()) + reopenedTotal);
  }
  if (tableDepth) *tableDepth = deepestTables;
  return deepest;
}

// Gives the reason as text, or nothing when the page is within both limits. A depth exactly at a
// limit passes.
std::optional<std::string> HtmlNestingRefusal(std::string_view html) {
  int tables = 0;
  const int depth = HtmlNestingDepth(html, &tables);
  if (depth > HtmlMaxDepth())
    return "the page nests its elements " + std::to_string(depth) + " deep, more than " +
           std::to_string(HtmlMaxDepth());
  // Each table lays its cells out twice, so nested tables cost twice per level.
  if (tables > kMaxTableDepth)
    return "the page nests tables " + std::to_string(tables) + " deep, more than " +
           std::to_string(kMaxTableDepth);
  return std::nullopt;
}

// What litehtml holds as an opaque font handle. The TTF_Font is borrowed and may be shared by
// several handles that differ in style, so code using it sets the style first.
struct HtmlFont {
  TTF_Font* font = nullptr;
  int style = TTF_STYLE_NORMAL;
  unsigned decoration = 0;
  int ascent = 0, height = 0;
  int px = 0;
};

// The container litehtml calls back into. It draws only while target is set, that is during Paint;
// measuring and picture look-ups work at other times. Coordinates arrive in page pixels and are
// shifted by originY just before they reach the surface.
class HtmlPainter : public litehtml::document_container {
 public:
  HtmlLayout::Style style;
  litehtml::context context;
  litehtml::document::ptr doc;
  std::string baseUrl, title;
  // Borrowed from Paint for the length of one draw and null otherwise.
  SDL_Surface* target = nullptr;
  int originY = 0;  // page row drawn at the target's top
  int viewWidth = 0, viewHeight = 0;
  std::map<std::string, SDL_Surface*> images;  // null while wanted or failed
  // Keeps a failed address apart from one still wanted, as both have a null entry in images.
  std::map<std::string, bool> failed;
  // A stack in target rows, with originY already taken off; the last entry is the active one.
  std::vector<SDL_Rect> clips;
  // Pages repeat their words and (in Chinese) their characters: each is drawn
  // and measured once per font, style and colour.
  std::map<std::tuple<TTF_Font*, int, Uint32, std::string>, SDL_Surface*> drawn;
  // Holds no colour, unlike drawn, because colour does not change a width.
  std::map<std::tuple<TTF_Font*, int, std::string>, int> widths;
  // A cache that reaches this size is emptied whole before the next entry goes in; no order of use
  // is kept.
  static constexpr size_t kMaxCached = 4096;

  HtmlPainter() { context.load_master_stylesheet(kMasterCss); }
  ~HtmlPainter() {
    // The document goes first because its destructor hands its fonts back through delete_font,
    // which needs this object still alive.
    doc.reset();
    for (auto& [_, s] : images)
      if (s) SDL_FreeSurface(s);
    // No null check is needed: draw_text stores a surface only after it was rendered.
    for (auto& [_, d] : drawn) SDL_FreeSurface(d);
  }

  // Tries the given family, then the style's font, then the CJK font, and returns null only when
  // none has a file or the file does not open. The caller must not close the result.
  TTF_Font* Open(const std::string& family, int px) {
    std::string file = FontFile(family);
    if (file.empty()) file = FontFile(style.font);
    // The CJK font, which every page's text can show.
    if (file.empty()) file = FontFile("wqy-microhei");
    if (file.empty()) return nullptr;
    // Open for the whole run and shared by every page and text; the engine's
    // font cache owns them and closes them with the runtime.
    static std::map<std::pair<std::string, int>, TTF_Font*> files;
    static unsigned generation = Fonts::Generation();
    // The map holds borrowed pointers that go with one generation of the engine's font cache. When
    // the number changes they are dropped without being closed or used again.
    if (generation != Fonts::Generation()) {
      files.clear();
      generation = Fonts::Generation();
    }
    auto key = std::make_pair(file, px);
    if (auto it = files.find(key); it != files.end()) return it->second;
    if (static_cast<int>(files.size()) >= kMaxFonts) {
      // Past the bound, the nearest size already open of the same file.
      TTF_Font* best = nullptr;
      // With 14 and 20 open and 16 asked for, the gaps are 2 and 4, so 14 is returned. If nothing
      // of this file is open yet, the search finds nothing and the font is opened even past the
      // bound.
      int bestGap = 0;
      for (const auto& [k, f] : files)
        if (k.first == file && (!best || std::abs(k.second - px) < bestGap)) {
          best = f;
          bestGap = std::abs(k.second - px);
        }
      if (best) return best;
    }
    TTF_Font* f = Fonts::OpenFile(file, px);
    if (f) files[key] = f;
    return f;
  }

  litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    // Returning 0 here and below means "no font"; text_width and draw_text both accept that handle
    // and do nothing.
    if (!TTF_WasInit() && TTF_Init() != 0) return 0;
    std::string family = faceName ? faceName : "";
    // The first family of a list that names a font of ours; else the CJK font.
    std::string chosen;
    size_t start = 0;
    while (start <= family.size()) {
      size_t comma = family.find(',', start);
      std::string one = family.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // Strips blanks and quotes, which CSS allows around a family name. For a piece made only of
      // these, find_first_not_of gives npos, the whole piece is erased, and the next line wraps
      // npos + 1 to 0 on an empty string.
      one.erase(0, one.find_first_not_of(" \t'\""));
      one.erase(one.find_last_not_of(" \t'\"") + 1);
      if (!one.empty() && !FontFile(one).empty()) {
        chosen = one;
        break;
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    const int px = std::clamp(size, 4, 400);
    TTF_Font* f = Open(chosen.empty() ? style.font : chosen, px);
    if (!f) return 0;
    auto* h = new HtmlFont;
    h->font = f;
    h->style =
        (weight >= 600 ? TTF_STYLE_BOLD : 0) | (italic == litehtml::fontStyleItalic ? TTF_STYLE_ITALIC : 0);
    h->decoration = decoration;
    h->px = px;
    h->ascent = TTF_FontAscent(f);
    // SDL_ttf reports the descent as a negative number, so subtracting it adds the part below the
    // baseline: ascent 15 and descent -4 give 19.
    h->height = TTF_FontAscent(f) - TTF_FontDescent(f);
    if (fm) {
      fm->ascent = h->ascent;
      fm->descent = -TTF_FontDescent(f);
      fm->height = std::max(h->height, TTF_FontLineSkip(f));
      fm->x_height = std::max(1, h->ascent / 2);
      // Spaces need drawing only for decorated text, where the line must run on between the words.
      fm->draw_spaces = decoration != 0;
    }
    return reinterpret_cast<litehtml::uint_ptr>(h);
  }

  // Frees the handle alone; the TTF_Font in it belongs to the font cache and may serve other
  // handles.
  void delete_font(litehtml::uint_ptr hFont) override { delete reinterpret_cast<HtmlFont*>(hFont); }

  // The text in runs by the font that has their characters: the page's own,
  // or a system font for a character it lacks, so nothing shows as a blank.
  std::vector<std::pair<TTF_Font*, std::string>> Runs(const HtmlFont& h, const char* text) {
    std::vector<std::pair<TTF_Font*, std::string>> runs;
    for (const char* p = text; *p;) {
      const unsigned char b = static_cast<unsigned char>(*p);
      // The sequence length from the lead byte's top bits: 110 means 2, 1110 means 3, 11110 means
      // 4. A stray continuation or invalid byte counts as a single one, so the loop always
      // advances.
      const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
      // Masks off the length bits. For the bytes E4 BD A0, n is 3 and the mask 0x0F, leaving 4;
      // adding 0x3D and then 0x20, six bits each, gives U+4F60.
      char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
      int got = 1;
      // The terminating zero is not a continuation byte, so a sequence cut short stops here
      // without reading past the string.
      for (; got < n && (static_cast<unsigned char>(p[got]) & 0xC0) == 0x80; ++got)
        c = (c << 6) | (static_cast<unsigned char>(p[got]) & 0x3F);
      TTF_Font* f = h.font;
      // ASCII and broken sequences stay with the page's font. A system font replaces it only if it
      // opens and really has the glyph.
      if (c >= 0x80 && got == n && !TTF_GlyphIsProvided32(h.font, c)) {
        const std::string file = SystemFonts::FileFor(c);
        if (TTF_Font* other = file.empty() ? nullptr : Fonts::OpenFile(file, h.px))
          if (TTF_GlyphIsProvided32(other, c)) f = other;
      }
      // Neighbours with the same font share a run, so plain text in one font comes out as a single
      // run.
      if (runs.empty() || runs.back().first != f) runs.emplace_back(f, std::string());
      runs.back().second.append(p, static_cast<size_t>(got));
      p += got;
    }
    return runs;
  }

  int text_width(const char* text, litehtml::uint_ptr hFont) override {
    auto* h = reinterpret_cast<HtmlFont*>(hFont);
    if (!h || !text || !*text) return 0;
    auto key = std::make_tuple(h->font, h->style, std::string(text));
    // A hit skips both splitting into runs and measuring. Layout asks for the same words often,
    // and the key holds font and style since either changes the width.
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    int total = 0;
    for (const auto& [font, run] : Runs(*h, text)) {
      // The font object is shared, so it may still carry the style of whatever used it last.
      TTF_SetFontStyle(font, h->style);
      int w = 0, hh = 0;
      if (TTF_SizeUTF8(font, run.c_str(), &w, &hh) == 0) total += w;
    }
    if (widths.size() >= kMaxCached) widths.clear();
    widths.emplace(std::move(key), total);
    return total;
  }

  // The text drawn in one surface, each run in the font that has it.
  SDL_Surface* RenderRuns(const HtmlFont& h, const char* text, SDL_Color colour) {
    const auto runs = Runs(h, text);
    if (runs.size() == 1) {
      TTF_SetFontStyle(h.font, h.style);
      return TTF_RenderUTF8_Blended(runs[0].first, runs[0].second.c_str(), colour);
    }
    std::vector<SDL_Surface*> parts;
    int w = 0, hgt = 0;
    for (const auto& [font, run] : runs) {
      TTF_SetFontStyle(font, h.style);
      SDL_Surface* part = TTF_RenderUTF8_Blended(font, run.c_str(), colour);
      parts.push_back(part);
      if (part) {
        w += part->w;
        hgt = std::max(hgt, part->h);
      }
    }
    SDL_Surface* out =
        w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int x = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      SDL_Surface* part = parts[i];
      if (!part) continue;
      if (out) {
        // Copies the pixels with their alpha as they are; blending happens once, when draw_text
        // puts the joined surface on the page.
        SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
        // Each run keeps the page font's baseline.
        const int y = std::max(0, h.ascent - TTF_FontAscent(runs[i].first));
        // With a page ascent of 15 and a run ascent of 12 the run starts 3 rows down. The limit
        // hgt - part->h keeps its bottom rows inside the surface, and a run with a taller ascent
        // starts at row 0.
        SDL_Rect dst{x, std::min(y, std::max(0, hgt - part->h)), part->w, part->h};
        SDL_BlitSurface(part, nullptr, out, &dst);
        x += part->w;
      }
      SDL_FreeSurface(part);
    }
    return out;
  }

  // Takes page coordinates and shifts them by originY itself, so callers must not do so. Empty
  // boxes and fully transparent colours are skipped.
  void Fill(int x, int y, int w, int hgt, Uint32 argb) {
    if (!target || w <= 0 || hgt <= 0 || (argb >> 24) == 0) return;
    SDL_Rect r{x, y - originY, w, hgt};
    const Uint8 a = static_cast<Uint8>(argb >> 24);
    if (a == 255) {
      SDL_FillRect(target, &r, argb);
      return;
    }
    // Translucent fills blend through a one-pixel surface stretched over the box.
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!px) return;
    *static_cast<Uint32*>(px->pixels) = argb;
    SDL_SetSurfaceBlendMode(px, SDL_BLENDMODE_BLEND);
    SDL_BlitScaled(px, nullptr, target, &r);
    SDL_FreeSurface(px);
  }

  void draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                 const litehtml::position& pos) override {
    auto* h = reinterpret_cast<HtmlFont*>(hFont);
    if (!h || !target || !text || !*text) return;
    // Skips text wholly outside the strip. A line crossing the edge between two strips is drawn in
    // both, each keeping its own part.
    if (pos.y - originY > target->h || pos.y + pos.height - originY < 0) return;
    // Alpha stays out of the key, so one cached surface serves every opacity of a colour; it is
    // applied below as the surface's alpha modulation.
    const Uint32 rgb = Pack(color) & 0xFFFFFFu;
    auto key = std::make_tuple(h->font, h->style, rgb, std::string(text));
    SDL_Surface* s = nullptr;
    if (auto it = drawn.find(key); it != drawn.end()) {
      s = it->second;
    } else {
      s = RenderRuns(*h, text, SDL_Color{color.red, color.green, color.blue, 255});
      if (!s) return;
      // The new surface is not in the map yet, so emptying it here cannot free the one about to be
      // drawn.
      if (drawn.size() >= kMaxCached) {
        for (auto& [_, d] : drawn) SDL_FreeSurface(d);
        drawn.clear();
      }
      drawn.emplace(std::move(key), s);
    }
    SDL_SetSurfaceAlphaMod(s, color.alpha);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{pos.x, pos.y - originY, s->w, s->h};
    SDL_BlitSurface(s, nullptr, target, &dst);
    // Line thickness grows with the font: a height of 28 gives 2 pixels, and small fonts still get
    // 1.
    const int thick = std::max(1, h->height / 14);
    if (h->decoration & litehtml::font_decoration_underline)
      Fill(pos.x, pos.y + h->ascent + thick, s->w, thick, Pack(color));
    if (h->decoration & litehtml::font_decoration_linethrough)
      Fill(pos.x, pos.y + h->ascent * 2 / 3, s->w, thick, Pack(color));
  }

  int pt_to_px(int pt) const override {
    // CSS counts 72 points and 96 pixels to the inch, so 12pt is 16 pixels at scale 1 and 32 at
    // scale 2.
    return static_cast<int>(std::lround(pt * 96.0 / 72.0 * style.scale));
  }
  int get_default_font_size() const override {
    return std::max(4, static_cast<int>(std::lround(style.fontSize * style.scale)));
  }
  const char* get_default_font_name() const override { return style.font.c_str(); }

  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& m) override {
    const Uint32 c = Pack(m.color);
    const int w = m.pos.width, hgt = m.pos.height;
    switch (m.marker_type) {
      case litehtml::list_style_type_square:
        Fill(m.pos.x, m.pos.y, w, hgt, c);
        break;
      case litehtml::list_style_type_circle:
      case litehtml::list_style_type_disc: {
        // A disc (or a ring) row by row.
        const float r = std::min(w, hgt) * 0.5f, cx = m.pos.x + w * 0.5f, cy = m.pos.y + hgt * 0.5f;
        for (int yy = 0; yy < hgt; ++yy) {
          const float dy = m.pos.y + yy + 0.5f - cy;
          if (std::fabs(dy) > r) continue;
          // Half the width of the circle at this row. For a 6 by 6 marker, r is 3 and the first
          // row has dy = -2.5, dx about 1.66, which fills pixels 1 to 4.
          const float dx = std::sqrt(r * r - dy * dy);
          const int x0 = static_cast<int>(std::lround(cx - dx)), x1 = static_cast<int>(std::lround(cx + dx));
          // A ring is solid in the rows within 1.5 pixels of its top and bottom and elsewhere gets
          // just its two edge pixels.
          if (m.marker_type == litehtml::list_style_type_disc || std::fabs(dy) > r - 1.5f) {
            Fill(x0, m.pos.y + yy, x1 - x0, 1, c);
          } else {
            Fill(x0, m.pos.y + yy, 1, 1, c);
            Fill(x1 - 1, m.pos.y + yy, 1, 1, c);
          }
        }
        break;
      }
      default:
        break;
    }
  }

  void load_image(const char* src, const char* baseurl, bool) override {
    if (!src || !*src) return;
    const std::string url = ResolveAgainst(src, baseurl);
    // Only notes the address as wanted. An existing entry is left alone, so asking again does not
    // drop a picture already supplied.
    if (!images.count(url)) images[url] = nullptr;
  }

  void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override {
    // A picture not yet supplied reports 0 by 0, which is why the page must be laid out again
    // after SetImage. Once there, its pixels count as CSS pixels: 100 wide at scale 1.5 gives 150.
    sz.width = sz.height = 0;
    if (!src) return;
    auto it = images.find(ResolveAgainst(src, baseurl));
    if (it != images.end() && it->second) {
      sz.width = static_cast<int>(std::lround(it->second->w * style.scale));
      sz.height = static_cast<int>(std::lround(it->second->h * style.scale));
    }
  }

  void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
    if (bg.image.empty()) {
      Fill(bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height, Pack(bg.color));
      return;
    }
    auto it = images.find(ResolveAgainst(bg.image.c_str(), bg.baseurl.c_str()));
    if (it == images.end() || !it->second || !target) return;
    // The picture is stretched to the size litehtml worked out, starting at the origin box.
    SDL_Rect dst{bg.origin_box.x, bg.origin_box.y - originY, bg.image_size.width, bg.image_size.height};
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_SetSurfaceBlendMode(it->second, SDL_BLENDMODE_BLEND);
    SDL_BlitScaled(it->second, nullptr, target, &dst);
  }

  void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p,
                    bool) override {
    auto visible = [](const litehtml::border& e) {
      return e.width > 0 && e.style != litehtml::border_style_none &&
             e.style != litehtml::border_style_hidden;
    };
    // Every visible edge is a plain filled bar inside the box. Left and right come last and span
    // the full height, so they cover the corners where edges meet.
    if (visible(b.top)) Fill(p.x, p.y, p.width, b.top.width, Pack(b.top.color));
    if (visible(b.bottom))
      Fill(p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width, Pack(b.bottom.color));
    if (visible(b.left)) Fill(p.x, p.y, b.left.width, p.height, Pack(b.left.color));
    if (visible(b.right)) Fill(p.right() - b.right.width, p.y, b.right.width, p.height, Pack(b.right.color));
  }

  void set_caption(const char* caption) override { title = caption ? caption : ""; }
  void set_base_url(const char* base) override {
    // Resolved against the address given to Load, so a relative base in the page extends that
    // address instead of replacing it.
    if (base && *base) baseUrl = ResolveAgainst(base, nullptr);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
  void set_cursor(const char*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tt == litehtml::text_transform_lowercase)
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Style sheets of other addresses are not fetched: pages carry their own.
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}

  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    clips.push_back(SDL_Rect{pos.x, pos.y - originY, pos.width, pos.height});
    if (target) SDL_SetClipRect(target, &clips.back());
  }
  // Brings back the enclosing clip, or the whole surface once the stack is empty.
  void del_clip() override {
    if (!clips.empty()) clips.pop_back();
    if (target) SDL_SetClipRect(target, clips.empty() ? nullptr : &clips.back());
  }

  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, viewWidth, viewHeight);
  }
  std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Null tells litehtml to build its own element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = viewWidth;
    media.height = media.device_height = viewHeight;
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    // 96 dots per inch is the CSS reference density, so scale 1.5 reports 144.
    media.resolution = static_cast<int>(96 * style.scale);
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "zh";
    culture = "";
  }

  // Chinese has no spaces: every ideograph is a word of its own, so lines
  // break between any two of them; other runs break at spaces as usual.
  void split_text(const char* text, const std::function<void(const char*)>& on_word,
                  const std::function<void(const char*)>& on_space) override {
    text::SplitWords(
        text, [&](const std::string& word) { on_word(word.c_str()); },
        [&](const std::string& blank) { on_space(blank.c_str()); });
  }

  // Recording, sizing and drawing a picture all build their key here; they must keep doing so, or
  // a supplied picture would not be found. An empty base means the page's own, and with neither
  // the address is returned unchanged.
  std::string ResolveAgainst(const char* href, const char* base) const {
    const std::string b = base && *base ? std::string(base) : baseUrl;
    if (b.empty()) return href;
    return litehtml::resolve(litehtml::url(b), litehtml::url(href)).string();
  }
};

HtmlLayout::HtmlLayout() : painter_(std::make_unique<HtmlPainter>()) {}
HtmlLayout::~HtmlLayout() = default;

Status HtmlLayout::Load(const std::string& html, const std::string& baseUrl, const Style& style) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    return Status::Error(std::string("cannot start the font engine: ") + TTF_GetError());
  }
  // The old document is released before the style and address it was built with are replaced. A
  // refusal further down thus leaves no page loaded, and Layout then returns 0. Pictures are kept
  // from one Load to the next.
  painter_->doc.reset();
  painter_->style = style;
  painter_->style.scale = std::clamp(style.scale, 0.05f, 16.0f);
  painter_->baseUrl = baseUrl;
  painter_->title.clear();
  if (html.size() > kMaxHtmlBytes) {
    return Status::Error("the page is larger than " + std::to_string(kMaxHtmlBytes) + " bytes");
  }
  // The reader and the layout recurse once per element level: a deep page is
  // refused before it reaches them.
  if (auto refused = HtmlNestingRefusal(html)) return Status::Error(*refused);
  // The fragment's default colour comes in as a style of the body.
  const auto ch = [](float v) {
    return std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)));
  };
  // Each channel becomes a whole number from 0 to 255: 0.5 * 255 = 127.5 rounds to 128. Only red,
  // green and blue are carried over; alpha is not.
  litehtml::css user;
  const std::string userCss =
      "body { color: rgb(" + ch(style.color.r) + "," + ch(style.color.g) + "," + ch(style.color.b) + "); }";
  user.parse_stylesheet(userCss.c_str(), nullptr, nullptr, litehtml::media_query_list::ptr());
  painter_->doc =
      litehtml::document::createFromString(html.c_str(), painter_.get(), &painter_->context, &user);
  if (!painter_->doc) return Status::Error("the page could not be read");
  // A size of 0 makes Paint return null until Layout has run for the new document.
  width_ = height_ = 0;
  return Status::Ok();
}

bool HtmlLayout::loaded() const { return painter_->doc != nullptr; }
const std::string& HtmlLayout::title() const { return painter_->title; }

int HtmlLayout::Layout(int widthPx) {
  if (!painter_->doc) return 0;
  widthPx = std::clamp(widthPx, 1, kMaxSide);
  // Set before render, because litehtml asks for the client rectangle while it lays out. The
  // viewport is given as a square, its height equal to the width.
  painter_->viewWidth = widthPx;
  painter_->viewHeight = widthPx;
  painter_->doc->render(widthPx);
  width_ = widthPx;
  height_ = std::clamp(painter_->doc->height(), 0, kMaxSide);
  return height_;
}

// Long pages can be painted in strips. With y0 = 1024, page row 1030 lands on row 6 of the
// texture, and rows past the page's end show just the background.
TextureRef HtmlLayout::Paint(int y0, int h, const Color& background) {
  if (!painter_->doc || width_ <= 0) return nullptr;
  h = std::clamp(h, 1, kMaxSide);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  SDL_FillRect(
      s, nullptr,
      SDL_MapRGBA(s->format, ch(background.r), ch(background.g), ch(background.b), ch(background.a)));
  painter_->target = s;
  painter_->originY = y0;
  painter_->clips.clear();
  // In page coordinates, unlike the surface's own clip, so litehtml can leave out elements outside
  // the strip.
  const litehtml::position clip(0, y0, width_, h);
  painter_->doc->draw(0, 0, 0, &clip);
  // Cleared at once, so a later callback finds no surface to draw on.
  painter_->target = nullptr;
  SDL_SetClipRect(s, nullptr);
  return Texture::FromSurface(s);
}

namespace {

// Adds an anchor before looking at its children, which gives document order. An <a> without href
// is passed over, and branches below depth 256 are not entered.
void AnchorsOf(const litehtml::element::ptr& el, std::vector<litehtml::element::ptr>& out, int depth) {
  if (!el || depth > 256) return;
  const char* tag = el->get_tagName();
  if (tag && std::strcmp(tag, "a") == 0 && el->get_attr("href")) out.push_back(el);
  for (size_t i = 0; i < el->get_children_count(); ++i)
    AnchorsOf(el->get_child(static_cast<int>(i)), out, depth + 1);
}

}  // namespace

// Collects the links anew on each call. Right and bottom edges are outside a box, so touching
// boxes do not both match, and where boxes overlap the earlier link wins.
std::optional<std::string> HtmlLayout::LinkAt(int x, int y) const {
  for (const HtmlLink& l : Links())
    for (const Rect& b : l.boxes)
      if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return l.href;
  return std::nullopt;
}

std::string HtmlLayout::Text() const {
  std::string text;
  if (painter_->doc && painter_->doc->root()) painter_->doc->root()->get_text(text);
  return text;
}

// Needs a Layout first for useful boxes. One link can have several, one for each piece when its
// text wraps over lines.
std::vector<HtmlLink> HtmlLayout::Links() const {
  std::vector<HtmlLink> out;
  if (!painter_->doc || !painter_->doc->root()) return out;
  std::vector<litehtml::element::ptr> anchors;
  AnchorsOf(painter_->doc->root(), anchors, 0);
  for (const auto& a : anchors) {
    HtmlLink link;
    link.href = a->get_attr("href");
    a->get_text(link.text);
    const size_t b = link.text.find_first_not_of(" \t\r\n");
    link.text = b == std::string::npos ? std::string()
                                       : link.text.substr(b, link.text.find_last_not_of(" \t\r\n") - b + 1);
    litehtml::position::vector boxes;
    a->get_inline_boxes(boxes);
    // Inline boxes are measured from the block that holds their line.
    int ox = 0, oy = 0;
    litehtml::element::ptr block = a->parent();
    while (block && block->get_display() == litehtml::display_inline) block = block->parent();
    if (block) {
      const litehtml::position bp = block->get_placement();
      ox = bp.x;
      oy = bp.y;
    }
    for (auto& p : boxes) {
      p.x += ox;
      p.y += oy;
    }
    // An anchor without inline boxes, such as one shown as a block, uses its own placement. That
    // is already in page coordinates, so it is added after the shift above.
    if (boxes.empty()) boxes.push_back(a->get_placement());
    // Empty boxes are dropped but the link itself stays listed, so a link may have no box and then
    // cannot be hit by LinkAt.
    for (const auto& p : boxes)
      if (p.width > 0 && p.height > 0)
        link.boxes.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
                              static_cast<float>(p.height)});
    out.push_back(std::move(link));
  }
  return out;
}

std::vector<std::string> HtmlLayout::WantedImages() const {
  std::vector<std::string> out;
  for (const auto& [url, s] : painter_->images)
    if (!s && !painter_->failed.count(url)) out.push_back(url);
  return out;
}

// Takes over the surface in every case: an oversized one is freed at once and treated as a
// failure, and an earlier picture at this address is freed on replacement. The address must be the
// resolved form that WantedImages returns.
void HtmlLayout::SetImage(const std::string& url, SDL_Surface* picture) {
  if (picture && (picture->w > kMaxSide || picture->h > kMaxSide)) {
    SDL_FreeSurface(picture);
    picture = nullptr;
  }
  auto& slot = painter_->images[url];
  if (slot) SDL_FreeSurface(slot);
  slot = picture;
  if (!picture) painter_->failed[url] = true;
}

std::string HtmlLayout::Resolve(const std::string& href) const {
  return painter_->ResolveAgainst(href.c_str(), nullptr);
}

}  // namespace engine
