/*
 * Turns the JSON description of an atlas into sprites, clips and texture pages, and shares one
 * loaded atlas among its users. Load finds the text, looks in the cache, has Parse build the atlas
 * without an image, then names and loads the pages and checks the sprites against them. Parse may
 * also be given a ready image, which becomes page 0. Sprites refer to pages by index and clips
 * refer to sprites by index, so the order of these lists must stay as parsed.
 */
#include "engine/render/atlas.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/json_read.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Holds weak references, so the cache alone does not keep an atlas alive. An expired entry stays
// until a later Load of the same key replaces it or the cache is cleared.
std::map<std::string, std::weak_ptr<Atlas>>& Cache() {
  static std::map<std::string, std::weak_ptr<Atlas>> cache;
  return cache;
}

// Built-in atlases stay once read: undecoded they hold names and paths only,
// and their pages may be kept decoded across a scene switch
// (Texture::UnloadAllBut) for a screen that comes back.
std::map<std::string, std::shared_ptr<Atlas>>& BuiltIns() {
  static std::map<std::string, std::shared_ptr<Atlas>> builtIns;
  return builtIns;
}

// Numbers may also come as text holding the number.
std::optional<double> Number(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) {
    try {
      size_t used = 0;
      const std::string s = j.get<std::string>();
      double v = std::stod(s, &used);
      // The whole text must be the number: for 12px stod reads 12 and uses 2 of 4 characters, so
      // it is refused. Text without a number, or out of range, makes stod throw and ends as
      // nullopt.
      if (used == s.size()) return v;
    } catch (...) {
    }
  }
  return std::nullopt;
}

std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

}  // namespace

// Without an image pages_ stays empty and the sprite rectangles are not compared with any texture;
// the caller then has to fill pages_ and run CheckPage, as Load does. imageName is written only if
// it is given and the JSON holds a text there.
Result<std::shared_ptr<Atlas>> Atlas::Parse(const std::string& name, std::string_view text, TextureRef image,
                                            std::string* imageName) {
  Json j = ReadJson<Json>(text, "atlas \"" + name + "\"");
  if (j.is_discarded() || !j.is_object()) {
    return Status::Error("atlas \"" + name + "\": not a JSON object");
  }
  auto atlas = std::make_shared<Atlas>();
  atlas->name_ = name;
  if (auto it = j.find("image"); it != j.end() && it->is_string() && imageName)
    *imageName = it->get<std::string>();
  if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
    auto v = Number(*it);
    // A missing value keeps the default, but one that is present must be a number above zero.
    if (!v || *v <= 0) {
      return Status::Error("atlas \"" + name + "\": bad pixelsPerUnit");
    }
    atlas->pixelsPerUnit_ = static_cast<float>(*v);
  }
  auto sprites = j.find("sprites");
  if (sprites == j.end() || !sprites->is_array()) {
    return Status::Error("atlas \"" + name + "\": no \"sprites\" array");
  }
  for (const auto& s : *sprites) {
    AtlasSpriteInfo info;
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
      return Status::Error("atlas \"" + name + "\": a sprite without a name");
    }
    info.name = s["name"].get<std::string>();
    const char* keys[] = {"x", "y", "w", "h"};
    int* dst[] = {&info.x, &info.y, &info.w, &info.h};
    for (int k = 0; k < 4; ++k) {
      // All four must be present and not negative. Fractions are cut off, so 10.7 becomes 10.
      auto v = s.contains(keys[k]) ? Number(s[keys[k]]) : std::nullopt;
      if (!v || *v < 0) {
        return Status::Error("atlas \"" + name + "\" sprite \"" + info.name + "\": bad \"" + keys[k] + "\"");
      }
      *dst[k] = static_cast<int>(*v);
    }
    // An unreadable pivot is ignored and the default kept, unlike a bad rectangle, which fails the
    // atlas.
    if (s.contains("pivotX"))
      if (auto v = Number(s["pivotX"])) info.pivotX = static_cast<float>(*v);
    if (s.contains("pivotY"))
      if (auto v = Number(s["pivotY"])) info.pivotY = static_cast<float>(*v);
    if (s.contains("opaque") && s["opaque"].is_boolean()) {
      info.opaque = s["opaque"].get<bool>();
      // An answer given in the file spares SpriteOpaque its look at the pixels.
      info.opaqueKnown = true;
    }
    if (s.contains("full") || s.contains("border")) {
      // A cut sprite: both sizes and borders inside the stored region, the
      // whole no larger than an image may be.
      const auto& full = s.contains("full") ? s["full"] : Json();
      // A missing half becomes a null value, which the check below refuses, so full and border are
      // accepted only together.
      const auto& border = s.contains("border") ? s["border"] : Json();
      auto ints = [](const Json& a, size_t n, int* out) {
        if (!a.is_array() || a.size() != n) return false;
        for (size_t k = 0; k < n; ++k) {
          auto v = Number(a[k]);
          if (!v || *v < 0 || *v > kMaxCutSide) return false;
          out[k] = static_cast<int>(*v);
        }
        return true;
      };
      SpriteCut& c = info.cut;
      int f[2] = {0, 0}, b[4] = {0, 0, 0, 0};
      // Borders 0 and 2 share the width, 1 and 3 the height. Where the full size exceeds the
      // stored one, the borders must leave at least one stored pixel between them: with w 20 and
      // full width 100, borders 8 and 8 pass with 4 left, while 10 and 10 fail. With full width
      // 20, 10 and 10 pass.
      if (!ints(full, 2, f) || !ints(border, 4, b) || f[0] < info.w || f[1] < info.h ||
          b[0] + b[2] > info.w || b[1] + b[3] > info.h || f[0] == 0 || f[1] == 0 ||
          (f[0] > info.w && b[0] + b[2] >= info.w) || (f[1] > info.h && b[1] + b[3] >= info.h))
        return Status::Error("atlas \"" + name + "\" sprite \"" + info.name +
                             "\": bad \"full\" or \"border\"");
      c = {f[0], f[1], b[0], b[1], b[2], b[3]};
    }
    if (s.contains("image")) {
      if (!s["image"].is_string())
        return Status::Error("atlas \"" + name + "\" sprite \"" + info.name + "\": bad \"image\"");
      const std::string file = s["image"].get<std::string>();
      auto& pages = atlas->pageNames_;
      if (pages.empty()) pages.push_back("");  // the atlas's own image comes first
      // An empty name means page 0, and the search starts behind it. Sprites naming b.png, c.png
      // and b.png again get pages 1, 2 and 1.
      auto it = file.empty() ? pages.begin() : std::find(pages.begin() + 1, pages.end(), file);
      if (it == pages.end()) {
        // Every page is an image to decode: a hostile atlas must not name dozens.
        if (pages.size() >= kMaxPages)
          return Status::Error("atlas \"" + name + "\": more than " + std::to_string(kMaxPages) + " images");
        // The insert may move the list in memory; taking its returned iterator keeps the index
        // computed below valid.
        it = pages.insert(pages.end(), file);
      }
      info.page = static_cast<int>(it - pages.begin());
    }
    atlas->sprites_.push_back(std::move(info));
  }
  if (auto clips = j.find("clips"); clips != j.end() && clips->is_array()) {
    for (const auto& c : *clips) {
      if (!c.is_object() || !c.contains("name") || !c["name"].is_string() || !c.contains("frames") ||
          !c["frames"].is_array()) {
        return Status::Error("atlas \"" + name + "\": a clip needs a name and frames");
      }
      AtlasClip clip;
      clip.name = c["name"].get<std::string>();
      for (const auto& f : c["frames"]) {
        // Frames are resolved to sprite indexes here, so the sprites must already be read. A frame
        // that is not text gets -1 and fails like an unknown name.
        const int idx = f.is_string() ? atlas->FindSprite(f.get<std::string>()) : -1;
        if (idx < 0) {
          return Status::Error("atlas \"" + name + "\" clip \"" + clip.name + "\": unknown frame " +
                               f.dump());
        }
        clip.frames.push_back(idx);
      }
      if (c.contains("fps"))
        if (auto v = Number(c["fps"]); v && *v > 0) clip.fps = static_cast<float>(*v);
      if (c.contains("loop") && c["loop"].is_boolean()) clip.loop = c["loop"].get<bool>();
      atlas->clips_.push_back(std::move(clip));
    }
  }
  // There is at least one page even if no sprite names an image; Load relies on it when it writes
  // the name of page 0.
  if (atlas->pageNames_.empty()) atlas->pageNames_.push_back("");
  if (image) {
    // Only page 0 is given here; sprites on further pages get a null texture from textureOf.
    atlas->pages_.assign(atlas->pageNames_.size(), nullptr);
    atlas->pages_[0] = std::move(image);
    if (auto err = atlas->CheckPage(0); !err.ok()) return err;
  }
  return atlas;
}

// Checks that the page's sprites lie inside its texture; touching the edge is fine, so x 96 with w
// 32 fits a width of 128. A page without a texture passes, as there is nothing to compare.
Status Atlas::CheckPage(int page) const {
  const TextureRef& image = pages_[static_cast<size_t>(page)];
  if (!image) return Status::Ok();
  for (const auto& info : sprites_)
    if (info.page == page && (info.x + info.w > image->width() || info.y + info.h > image->height()))
      return Status::Error("atlas \"" + name_ + "\" sprite \"" + info.name + "\": outside the image");
  return Status::Ok();
}

// Returns a reference, so a bad index needs a lasting null texture to refer to. The page test also
// covers an atlas parsed without an image, whose pages_ is empty.
const TextureRef& Atlas::textureOf(int spriteIndex) const {
  static const TextureRef none;
  const AtlasSpriteInfo* info = sprite(spriteIndex);
  if (!info || info->page < 0 || info->page >= static_cast<int>(pages_.size())) return none;
  return pages_[static_cast<size_t>(info->page)];
}

// Although const, this stores its answer in the sprite, so the pixels are examined once. While
// they are not available nothing is stored, and a later call tries again.
bool Atlas::SpriteOpaque(int spriteIndex) const {
  if (spriteIndex < 0 || spriteIndex >= static_cast<int>(sprites_.size())) return false;
  AtlasSpriteInfo& info = sprites_[static_cast<size_t>(spriteIndex)];
  if (!info.opaqueKnown) {
    const TextureRef& page = textureOf(spriteIndex);
    // Unknown until the pixels are there: blended meanwhile, which looks the same.
    if (!page || !page->hasPixels()) return false;
    info.opaque = page->RegionOpaque(info.x, info.y, info.w, info.h);
    info.opaqueKnown = true;
  }
  return info.opaque;
}

Result<std::shared_ptr<Atlas>> Atlas::Load(const std::string& name,
                                           const std::shared_ptr<AssetSource>& source) {
  const bool builtIn = !source || source == Resources::BuiltIn();
  std::string key;
  std::optional<std::string> jsonFile;
  if (builtIn) {
    jsonFile = Resources::FindFile(name, AssetKind::Atlas);
    if (!jsonFile) {
      return Status::Error("atlas \"" + name + "\" not found");
    }
    // Built-in atlases are keyed by the file found, others by their source and name, so equal
    // names from different sources stay apart.
    key = *jsonFile;
  } else {
    key = source->Describe() + "|" + name;
  }
  if (auto it = Cache().find(key); it != Cache().end())
    if (auto a = it->second.lock()) return a;

  std::optional<std::string> text =
      builtIn ? ReadWholeFile(*jsonFile) : source->ReadText(name, AssetKind::Atlas);
  if (!text) {
    return Status::Error("atlas \"" + name + "\" not found in " +
                         (builtIn ? std::string("built-in resources") : source->Describe()));
  }
  std::string imageName;
  auto parsed = Parse(name, *text, nullptr, &imageName);
  if (!parsed.ok()) return parsed.status();
  std::shared_ptr<Atlas> atlas = *parsed;
  // Parse left page 0 unnamed; without an image entry it defaults to the atlas name with .png.
  atlas->pageNames_[0] = imageName.empty() ? name + ".png" : imageName;
  atlas->pages_.assign(atlas->pageNames_.size(), nullptr);
  for (size_t page = 0; page < atlas->pageNames_.size(); ++page) {
    const std::string& file = atlas->pageNames_[page];
    // A page must be a plain file name, so that it cannot lead out of the atlas's folder. The test
    // for two dots also refuses names such as a..b.png.
    if (file.empty() || file.find("..") != std::string::npos || file.find('/') != std::string::npos ||
        file.find('\\') != std::string::npos) {
      return Status::Error("atlas \"" + name + "\": bad image name \"" + file + "\"");
    }
    Result<TextureRef> image = Status::Error("no image");
    if (builtIn) {
      // Our own atlases decode a page when it is first drawn; downloaded ones
      // are decoded whole now, so a broken one fails its load.
      image = Texture::FromFile((std::filesystem::path(*jsonFile).parent_path() / file).string(), true);
    } else {
      // The source is asked by name without extension: page.png is requested as page.
      auto bytes = source->ReadBytes(Stem(file), AssetKind::Texture);
      if (!bytes) {
        return Status::Error("atlas \"" + name + "\": image \"" + file + "\" not found in " +
                             source->Describe());
      }
      image = Texture::FromBytes(std::move(*bytes), file);
    }
    if (!image.ok()) return Status::Error(image.error());
    (*image)->MarkAtlasPage();
    atlas->pages_[page] = *image;
    if (auto err = atlas->CheckPage(static_cast<int>(page)); !err.ok()) return err;
  }
  // Stored only after all pages have passed, so a failed load leaves nothing in the cache. The
  // second map holds a strong reference that keeps a built-in atlas alive until ClearCache; others
  // go with their last user.
  Cache()[key] = atlas;
  if (builtIn) BuiltIns()[key] = atlas;
  return atlas;
}

// Atlases still held elsewhere live on, but the next Load of the same name builds a separate one.
void Atlas::ClearCache() {
  Cache().clear();
  BuiltIns().clear();
}

// With duplicate names the first sprite wins. The -1 for no match is what Parse tests when it
// resolves clip frames.
int Atlas::FindSprite(std::string_view spriteName) const {
  for (size_t i = 0; i < sprites_.size(); ++i)
    if (sprites_[i].name == spriteName) return static_cast<int>(i);
  return -1;
}

// The pointer refers into the atlas's own list, so it must not outlive the atlas.
const AtlasClip* Atlas::FindClip(std::string_view clipName) const {
  for (const auto& c : clips_)
    if (c.name == clipName) return &c;
  return nullptr;
}

// Returns null for an index out of range, including the -1 of FindSprite, so results can be passed
// on unchecked.
const AtlasSpriteInfo* Atlas::sprite(int index) const {
  if (index < 0 || index >= static_cast<int>(sprites_.size())) return nullptr;
  return &sprites_[index];
}

}  // namespace engine
