#include "engine/render/atlas.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/json_read.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

std::map<std::string, std::weak_ptr<Atlas>>& Cache() {
  static std::map<std::string, std::weak_ptr<Atlas>> cache;
  return cache;
}

// Numbers may also come as text holding the number.
std::optional<double> Number(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) {
    try {
      size_t used = 0;
      const std::string s = j.get<std::string>();
      double v = std::stod(s, &used);
      if (used == s.size()) return v;
    } catch (...) {
    }
  }
  return std::nullopt;
}

std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

}  // namespace

std::shared_ptr<Atlas> Atlas::Parse(const std::string& name, std::string_view text, TextureRef image,
                                    std::string& error, std::string* imageName) {
  Json j = ReadJson<Json>(text, "atlas \"" + name + "\"");
  if (j.is_discarded() || !j.is_object()) {
    error = "atlas \"" + name + "\": not a JSON object";
    return nullptr;
  }
  auto atlas = std::make_shared<Atlas>();
  atlas->name_ = name;
  if (auto it = j.find("image"); it != j.end() && it->is_string() && imageName)
    *imageName = it->get<std::string>();
  if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
    auto v = Number(*it);
    if (!v || *v <= 0) {
      error = "atlas \"" + name + "\": bad pixelsPerUnit";
      return nullptr;
    }
    atlas->pixelsPerUnit_ = static_cast<float>(*v);
  }
  auto sprites = j.find("sprites");
  if (sprites == j.end() || !sprites->is_array()) {
    error = "atlas \"" + name + "\": no \"sprites\" array";
    return nullptr;
  }
  for (const auto& s : *sprites) {
    AtlasSpriteInfo info;
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
      error = "atlas \"" + name + "\": a sprite without a name";
      return nullptr;
    }
    info.name = s["name"].get<std::string>();
    const char* keys[] = {"x", "y", "w", "h"};
    int* dst[] = {&info.x, &info.y, &info.w, &info.h};
    for (int k = 0; k < 4; ++k) {
      auto v = s.contains(keys[k]) ? Number(s[keys[k]]) : std::nullopt;
      if (!v || *v < 0) {
        error = "atlas \"" + name + "\" sprite \"" + info.name + "\": bad \"" + keys[k] + "\"";
        return nullptr;
      }
      *dst[k] = static_cast<int>(*v);
    }
    if (s.contains("pivotX"))
      if (auto v = Number(s["pivotX"])) info.pivotX = static_cast<float>(*v);
    if (s.contains("pivotY"))
      if (auto v = Number(s["pivotY"])) info.pivotY = static_cast<float>(*v);
    if (image && (info.x + info.w > image->width() || info.y + info.h > image->height())) {
      error = "atlas \"" + name + "\" sprite \"" + info.name + "\": outside the image";
      return nullptr;
    }
    atlas->sprites_.push_back(std::move(info));
  }
  if (auto clips = j.find("clips"); clips != j.end() && clips->is_array()) {
    for (const auto& c : *clips) {
      if (!c.is_object() || !c.contains("name") || !c["name"].is_string() || !c.contains("frames") ||
          !c["frames"].is_array()) {
        error = "atlas \"" + name + "\": a clip needs a name and frames";
        return nullptr;
      }
      AtlasClip clip;
      clip.name = c["name"].get<std::string>();
      for (const auto& f : c["frames"]) {
        const int idx = f.is_string() ? atlas->FindSprite(f.get<std::string>()) : -1;
        if (idx < 0) {
          error = "atlas \"" + name + "\" clip \"" + clip.name + "\": unknown frame " + f.dump();
          return nullptr;
        }
        clip.frames.push_back(idx);
      }
      if (c.contains("fps"))
        if (auto v = Number(c["fps"]); v && *v > 0) clip.fps = static_cast<float>(*v);
      if (c.contains("loop") && c["loop"].is_boolean()) clip.loop = c["loop"].get<bool>();
      atlas->clips_.push_back(std::move(clip));
    }
  }
  if (image)
    for (auto& s : atlas->sprites_) s.opaque = image->RegionOpaque(s.x, s.y, s.w, s.h);
  atlas->texture_ = std::move(image);
  return atlas;
}

std::shared_ptr<Atlas> Atlas::Load(const std::string& name, const std::shared_ptr<AssetSource>& source,
                                   std::string& error) {
  const bool builtIn = !source || source == Resources::BuiltIn();
  std::string key;
  std::optional<std::string> jsonFile;
  if (builtIn) {
    jsonFile = Resources::FindFile(name, AssetKind::Atlas);
    if (!jsonFile) {
      error = "atlas \"" + name + "\" not found";
      return nullptr;
    }
    key = *jsonFile;
  } else {
    key = source->Describe() + "|" + name;
  }
  if (auto it = Cache().find(key); it != Cache().end())
    if (auto a = it->second.lock()) return a;

  std::optional<std::string> text =
      builtIn ? ReadWholeFile(*jsonFile) : source->ReadText(name, AssetKind::Atlas);
  if (!text) {
    error = "atlas \"" + name + "\" not found in " +
            (builtIn ? std::string("built-in resources") : source->Describe());
    return nullptr;
  }
  std::string imageName;
  if (!Parse(name, *text, nullptr, error, &imageName)) return nullptr;
  if (imageName.empty()) imageName = name + ".png";
  if (imageName.find("..") != std::string::npos || imageName.find('/') != std::string::npos ||
      imageName.find('\\') != std::string::npos) {
    error = "atlas \"" + name + "\": bad image name \"" + imageName + "\"";
    return nullptr;
  }
  TextureRef image;
  if (builtIn) {
    image = Texture::FromFile((std::filesystem::path(*jsonFile).parent_path() / imageName).string(), error);
  } else {
    auto bytes = source->ReadBytes(Stem(imageName), AssetKind::Texture);
    if (!bytes) {
      error = "atlas \"" + name + "\": image \"" + imageName + "\" not found in " + source->Describe();
      return nullptr;
    }
    image = Texture::FromBytes(*bytes, imageName, error);
  }
  if (!image) return nullptr;
  auto atlas = Parse(name, *text, image, error);
  if (atlas) Cache()[key] = atlas;
  return atlas;
}

void Atlas::ClearCache() { Cache().clear(); }

int Atlas::FindSprite(std::string_view spriteName) const {
  for (size_t i = 0; i < sprites_.size(); ++i)
    if (sprites_[i].name == spriteName) return static_cast<int>(i);
  return -1;
}

const AtlasClip* Atlas::FindClip(std::string_view clipName) const {
  for (const auto& c : clips_)
    if (c.name == clipName) return &c;
  return nullptr;
}

const AtlasSpriteInfo* Atlas::sprite(int index) const {
  if (index < 0 || index >= static_cast<int>(sprites_.size())) return nullptr;
  return &sprites_[index];
}

}  // namespace engine
