// Every sprite and sound the game asks for by name exists in the built assets.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/art/kit.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = TS_TEST_ASSET_DIR;

// Parsing runs with exceptions off: a missing or malformed file gives a discarded value, which is
// not an object. That is why callers assert is_object() before reading keys.
nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in, nullptr, false);
}

// Holds bare pointers, so the text must outlive every test that uses the case: either a literal or
// a string in a static vector.
struct SpriteCase {
  const char* atlas;
  const char* name;
};

std::vector<SpriteCase> SpriteCases() {
  std::vector<SpriteCase> cases;
  for (const char* n :
       {"quan",          "star",        "starSlot",     "level100-bgx",   "level200-bgx",  "level300-bgx",
        "level400-bgx",  "errorCross",  "sparkle1",     "sparkle2",       "sparkle3",      "btnHint",
        "btnBack",       "awardStar",   "xiaohu",       "balloonRed1",    "balloonBlue1",  "balloonYellow1",
        "balloonGreen1", "balloonRed2", "balloonBlue2", "balloonYellow2", "balloonGreen2", "loadingBarBg",
        "loadingBar",    "white"}) {
    cases.push_back({"play", n});
  }
  // Static because the cases keep c_str() pointers into it. It is complete before the first
  // pointer is taken and never changes after, so no string moves. It holds 18 names, cat_0 to
  // pig_5.
  static const std::vector<std::string> frames = [] {
    std::vector<std::string> f;
    for (const char* stem : {"cat", "bear", "pig"}) {
      for (int i = 0; i < 6; ++i) f.push_back(std::string(stem) + "_" + std::to_string(i));
    }
    return f;
  }();
  for (const std::string& f : frames) cases.push_back({"award", f.c_str()});
  for (const char* n :
       {"homeHero",  "btnPlay",    "btnParents", "btnMoreApps", "btnSettings", "btnPrev",   "btnNext",
        "btnBackUi", "lowbtn01",   "lowbtn02",   "midbtn01",    "midbtn02",    "hibtn01",   "hibtn02",
        "lockBtn",   "a",          "d",          "CN",          "CN-b",        "UN",        "UN-b",
        "logoMain",  "logoFlower", "logoFace",   "logoLeaf1",   "logoLeaf2",   "logoLeaf3", "logoO",
        "logoWeb",   "carBody",    "carWheel",   "cloud1",      "cloud2"}) {
    cases.push_back({"ui", n});
  }
  // Every base name that exists in both scripts, each with its two suffixes.
  static const std::vector<std::string> scripted = [] {
    // Static for the same reason as the frames. The 6 plain bases and the 8 stems with and without
    // "Gray" make 22 bases and so 44 names, such as jiantiGray-tc.
    std::vector<std::string> names;
    std::vector<std::string> bases = {"title", "group1", "group2", "group3", "settingsTitle", "mapTitle"};
    for (const char* stem :
         {"jianti", "fanti", "musicOn", "musicOff", "voiceOn", "voiceOff", "mandarin", "cantonese"}) {
      bases.push_back(stem);
      bases.push_back(std::string(stem) + "Gray");
    }
    for (const std::string& b : bases) {
      names.push_back(b + "-sc");
      names.push_back(b + "-tc");
    }
    return names;
  }();
  for (const std::string& n : scripted) cases.push_back({"ui", n.c_str()});
  for (const char* n : {"bgHome", "bgMap", "bgSettings", "bgLevel"}) cases.push_back({"bg", n});
  return cases;
}

class SpriteTest : public testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteTest, IsInItsAtlasAndTheIndex) {
  const SpriteCase& c = GetParam();
  const nlohmann::json atlas = ReadJson(kAssets / "atlases" / (std::string(c.atlas) + ".json"));
  ASSERT_TRUE(atlas.is_object()) << c.atlas;
  bool found = false;
  // Scans the whole list rather than looking up a key, because sprites are an array of objects
  // that carry their names.
  for (const auto& s : atlas["sprites"]) found = found || s["name"] == c.name;
  EXPECT_TRUE(found) << c.name << " not in " << c.atlas;
  const nlohmann::json index = ReadJson(kAssets / "atlases" / "index.json");
  ASSERT_TRUE(index.is_object());
  // The index maps a sprite's name to its atlas. A name that isn't there reads as an empty string,
  // so it fails the comparison instead of throwing.
  EXPECT_EQ(index.value(c.name, ""), c.atlas);
}

INSTANTIATE_TEST_SUITE_P(Required, SpriteTest, testing::ValuesIn(SpriteCases()),
                         [](const testing::TestParamInfo<SpriteCase>& info) {
                           // The atlas goes in front to tell apart equal names in two atlases.
                           // GoogleTest accepts only letters, digits and underscores and needs
                           // unique names, so CN-b in ui becomes ui_CN_b.
                           std::string n = std::string(info.param.atlas) + "_" + info.param.name;
                           for (char& ch : n) {
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

std::vector<std::string> SoundPaths() {
  std::vector<std::string> paths = {"Sounds/MA/gameStart",   "Sounds/CA/gameStart", "Sounds/NeedToHelp",
                                    "Sounds/star",           "Sounds/found",        "Sounds/wrong",
                                    "EffectSounds/btnClick", "Sounds/pop",          "Sounds/award",
                                    "Sounds/sparkle",        "Music/home",          "Music/map",
                                    "Music/level",           "Music/settings",      "Music/parents"};
  // Adds good1 to good9 for both folders, 18 paths on top of the 15 above. A new praise clip is
  // only checked once this range includes it.
  for (int n = 1; n <= 9; ++n) {
    paths.push_back("Sounds/MA/good" + std::to_string(n));
    paths.push_back("Sounds/CA/good" + std::to_string(n));
  }
  return paths;
}

class SoundTest : public testing::TestWithParam<std::string> {};

TEST_P(SoundTest, IsAnOggVorbisFile) {
  const fs::path p = kAssets / "resources" / (GetParam() + ".ogg");
  std::ifstream in(p, std::ios::binary);
  ASSERT_TRUE(in) << p;
  // An Ogg page starts with "OggS", and the first packet of a Vorbis stream names the codec right
  // after the page header, well within 64 bytes. A shorter file leaves zeros at the end of the
  // buffer, so substr stays in range and the checks fail normally.
  std::string head(64, '\0');
  in.read(head.data(), 64);
  EXPECT_EQ(head.substr(0, 4), "OggS");
  EXPECT_NE(head.find("vorbis"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Required, SoundTest, testing::ValuesIn(SoundPaths()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           // Slashes have to go too: Sounds/MA/good1 becomes Sounds_MA_good1.
                           for (char& ch : n) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

// The image a sprite is packed into: its own page, or the atlas's image.
std::string ImageOf(const nlohmann::json& atlas, const nlohmann::json& sprite) {
  // The name is relative to the atlases folder. Sprites with the same result share an image, which
  // is what the overlap check below relies on.
  return sprite.contains("image") ? sprite["image"].get<std::string>() : atlas["image"].get<std::string>();
}

// Goes through each atlas named in the index: its image format and scale, then the place of every
// sprite, then the frames of its clips. An atlas that no index entry names isn't visited.
TEST(AtlasLayoutTest, SpritesFitTheImageAndKeepTheirPadding) {
  const nlohmann::json index = ReadJson(kAssets / "atlases" / "index.json");
  ASSERT_TRUE(index.is_object());
  std::set<std::string> atlases;
  for (const auto& [sprite, atlas] : index.items()) atlases.insert(atlas.get<std::string>());
  for (const std::string& name : atlases) {
    const nlohmann::json atlas = ReadJson(kAssets / "atlases" / (name + ".json"));
    ASSERT_TRUE(atlas.is_object()) << name;
    // Lossless WebP, or PNG for the pages decoded ahead (the award's).
    const std::string own = atlas["image"];
    EXPECT_TRUE(own == name + ".webp" || own == name + ".png") << own;
    // Only the soft backgrounds are stored at a lower resolution.
    EXPECT_EQ(atlas["pixelsPerUnit"], name == "bg" || name == "bgparents" ? 56 : 128) << name;
    // The loader is chosen by extension, since one atlas may be WebP and another PNG.
    auto load = [](const std::filesystem::path& file) {
      return file.extension() == ".png" ? art::Surface::LoadPng(file.string())
                                        : art::Surface::LoadWebp(file.string());
    };
    // The atlas's own image must load even if each sprite has a page of its own and the loop below
    // never opens it.
    ASSERT_TRUE(load(kAssets / "atlases" / own)) << name;
    const auto& sprites = atlas["sprites"];
    // Keeps decoded images by file name, so one shared by many sprites is decoded once.
    std::map<std::string, std::optional<art::Surface>> pages;
    for (size_t i = 0; i < sprites.size(); ++i) {
      // Each sprite inside its own image (a page of its own, or the atlas's).
      const std::string file = ImageOf(atlas, sprites[i]);
      if (!pages.count(file)) pages.emplace(file, load(kAssets / "atlases" / file));
      const auto& image = pages.at(file);
      ASSERT_TRUE(image) << file;
      EXPECT_LE(image->Width(), 2048);
      EXPECT_LE(image->Height(), 2048);
      const int x = sprites[i]["x"], y = sprites[i]["y"], w = sprites[i]["w"], h = sprites[i]["h"];
      // Two clear pixels are required on each side: a sprite 100 px wide at x = 2 needs an image
      // at least 104 px wide.
      EXPECT_TRUE(x >= 2 && y >= 2 && x + w + 2 <= image->Width() && y + h + 2 <= image->Height())
          << sprites[i]["name"];
      for (size_t j = 0; j < i; ++j) {
        // Positions only compare within one image; sprites on different pages may have the same
        // coordinates.
        if (ImageOf(atlas, sprites[j]) != file) continue;
        const int ox = sprites[j]["x"], oy = sprites[j]["y"], ow = sprites[j]["w"], oh = sprites[j]["h"];
        // Two sprites are apart if there are at least 2 px between them on either axis. Beside one
        // at x = 2 that is 100 px wide, the next may start at 104; at 103 it passes only if the
        // gap is there vertically. Starting j below i tests each pair once.
        const bool apart = x >= ox + ow + 2 || ox >= x + w + 2 || y >= oy + oh + 2 || oy >= y + h + 2;
        EXPECT_TRUE(apart) << sprites[i]["name"] << " touches " << sprites[j]["name"];
      }
    }
    for (const auto& clip : atlas["clips"]) {
      // A clip may only use frames from its own atlas; a frame missing from the index reads as
      // empty and fails here.
      for (const auto& frame : clip["frames"]) EXPECT_EQ(index.value(frame.get<std::string>(), ""), name);
    }
  }
}

TEST(AtlasLayoutTest, AwardClipsHaveSixFramesOrMore) {
  const nlohmann::json atlas = ReadJson(kAssets / "atlases" / "award.json");
  ASSERT_TRUE(atlas.is_object());
  std::map<std::string, size_t> frames;
  // A clip that is absent gets a count of 0 from the map lookup below, so it fails the comparison
  // rather than throwing.
  for (const auto& clip : atlas["clips"]) frames[clip["name"]] = clip["frames"].size();
  for (const char* clip : {"Cat", "Bear", "Pig"}) EXPECT_GE(frames[clip], 6u) << clip;
}

TEST(AtlasLayoutTest, BackgroundsCoverAWideScreen) {
  const nlohmann::json atlas = ReadJson(kAssets / "atlases" / "bg.json");
  ASSERT_TRUE(atlas.is_object());
  // At the 56 pixels per unit asserted above for bg, the limits below mean at least 560 px of
  // height and 992 px of width.
  const double ppu = atlas["pixelsPerUnit"];
  for (const auto& s : atlas["sprites"]) {
    // The camera shows 10 units of height; 16:9 is 17.8 units wide.
    EXPECT_GE(s["h"].get<double>() / ppu, 10.0) << s["name"];
    EXPECT_GE(s["w"].get<double>() / ppu, 17.7) << s["name"];
  }
}

// Turns a sprite into text that can be compared: its size, then its pixel values row by row. The
// size comes first so that differently shaped sprites differ at once. An unknown name or an image
// that doesn't load gives an empty string. Only WebP is read here, unlike in the layout test.
std::string SpritePixels(const nlohmann::json& atlas, const std::string& name) {
  for (const auto& s : atlas["sprites"]) {
    if (s["name"] != name) continue;
    const auto sheet = art::Surface::LoadWebp((kAssets / "atlases" / ImageOf(atlas, s)).string());
    if (!sheet) return {};
    std::string out = std::to_string(s["w"].get<int>()) + "x" + std::to_string(s["h"].get<int>()) + ":";
    for (int y = s["y"]; y < s["y"].get<int>() + s["h"].get<int>(); ++y) {
      for (int x = s["x"]; x < s["x"].get<int>() + s["w"].get<int>(); ++x)
        out += std::to_string(sheet->Pixel(x, y));
    }
    return out;
  }
  return {};
}

// Writing differs between the scripts where the words do; a missing font would
// draw the same empty boxes for both.
TEST(AtlasWritingTest, ScriptsShowTheirOwnCharacters) {
  const nlohmann::json atlas = ReadJson(kAssets / "atlases" / "ui.json");
  ASSERT_TRUE(atlas.is_object());
  // A list of bases whose two writings must differ. The group2 base is left out here, though both
  // its sprites are required to exist.
  for (const char* base : {"title", "group1", "group3", "settingsTitle", "mapTitle", "jianti", "fantiGray",
                           "musicOn", "voiceOffGray", "mandarin", "cantonese"}) {
    const std::string sc = SpritePixels(atlas, std::string(base) + "-sc");
    const std::string tc = SpritePixels(atlas, std::string(base) + "-tc");
    // Checked first because one missing sprite would differ from the other and let the comparison
    // pass.
    ASSERT_FALSE(sc.empty() || tc.empty()) << base;
    EXPECT_NE(sc, tc) << base;
  }
  // The grey button must not be the same picture as the normal one.
  EXPECT_NE(SpritePixels(atlas, "musicOn-sc"), SpritePixels(atlas, "musicOnGray-sc"));
}

// The font the game ships is cut down to its texts, and still draws each of them.
TEST(FontTest, CjkFontIsTheSubsetAndDrawsEveryText) {
  const fs::path font = kAssets / "fonts" / "wqy-microhei.ttf";
  ASSERT_TRUE(fs::exists(font));
  EXPECT_FALSE(fs::exists(kAssets / "fonts" / "wqy-microhei.ttc")) << "the whole font would be found first";
  // The limit is 204800 bytes, a guard against shipping a font that was not cut down.
  EXPECT_LT(fs::file_size(font), 200u * 1024);
  ASSERT_EQ(TTF_Init(), 0);
  // The size is of no importance here; whether a glyph is provided depends on the font's character
  // map alone.
  TTF_Font* f = TTF_OpenFont(font.string().c_str(), 32);
  ASSERT_TRUE(f) << TTF_GetError();
  const nlohmann::json texts = ReadJson(kAssets / "resources" / "languageText.json");
  size_t checked = 0;
  for (const auto& [key, value] : texts.items()) {
    const std::string text = value.get<std::string>();
    // UTF-8 to code points; the texts are plain UTF-8.
    for (size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      // The lead byte gives the length, and the shifted mask keeps its payload bits. For E4 B8 AD,
      // n is 3 and the mask 0x0F, leaving 4; adding six bits from each following byte gives 0x138,
      // then 0x4E2D.
      const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      Uint32 cp = n == 1 ? c : c & (0x3F >> (n - 1));
      // The second condition stops at the end of the string if a sequence is cut short.
      for (int k = 1; k < n && i + k < text.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      i += static_cast<size_t>(n);
      if (cp == '|' || cp <= ' ') continue;  // separators and line breaks are not drawn
      EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << key << ": U+" << std::hex << cp;
      ++checked;
    }
  }
  // Without this, a file with few or no texts would pass with next to nothing checked.
  EXPECT_GT(checked, 100u);
  // These are the full-width comma, full stop, exclamation and question marks, and one letter and
  // one digit; they must be there whether or not a text uses them.
  for (Uint32 cp : {0xFF0Cu, 0x3002u, 0xFF01u, 0xFF1Fu, Uint32{'A'}, Uint32{'0'}})
    EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << "punctuation and ASCII are kept: U+" << std::hex << cp;
  // Shows that the font really is a subset. If a text ever needs this character, choose another
  // one here.
  EXPECT_FALSE(TTF_GlyphIsProvided32(f, 0x9F8Du)) << "a character no text uses is left out";
  // The font has to be closed before the library shuts down.
  TTF_CloseFont(f);
  TTF_Quit();
}

}  // namespace
