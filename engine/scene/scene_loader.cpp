/*
 * Builds scenes and templates from JSON. Builder creates the object tree depth first and collects
 * the components it makes; Finish then resolves queued references and runs the components' checks,
 * and OnLoaded is called last, when references can be used. Any error stops the load and comes
 * back as a text saying where it happened. Templates may contain other templates, each parsed with
 * its own context and Builder, and built-in ones are cached by path.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

// Filled by LoadTemplate with built-in templates only, since the key is the path alone and another
// source could hold different content under the same path.
std::map<std::string, TemplateRef>& TemplateCache() {
  static std::map<std::string, TemplateRef> cache;
  return cache;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Counts the root too, so an object with two childless children gives 3.
size_t CountObjects(const SceneObject& root) {
  size_t n = 1;
  for (const auto& c : root.children()) n += CountObjects(*c);
  return n;
}

// Returns an error text, or nullopt on success; out is written only once all three numbers have
// been read.
std::optional<std::string> ReadVec3(const Json& j, Vec3& out) {
  Vec3 v;
  if (!j.is_array() || j.size() != 3 || !JsonToFloat(j[0], v.x) || !JsonToFloat(j[1], v.y) ||
      !JsonToFloat(j[2], v.z))
    return "expected [x, y, z] of floats";
  out = v;
  return std::nullopt;
}

// Turns the JSON of one load into objects. Its methods return nullopt on success and an error text
// otherwise. One Builder serves all roots of a scene, so the object count and the component lists
// run across them.
class Builder {
 public:
  explicit Builder(LoadContext& ctx) : ctx_(ctx) {
    // Downloaded content says how many objects it makes; a hostile template must not take all memory.
    if (ctx_.source && ctx_.source->IsDownloaded())
      maxObjects_ =
          static_cast<size_t>(std::max(1LL, Settings::Get().GetInt("bundle.maxTemplateObjects", 2048)));
  }

  // Recursive: children are built with this object's path as their parentPath, so "Play" under
  // "Menu" is reported as "Menu/Play". On an error, out may hold a partly built object that the
  // caller must drop.
  std::optional<std::string> Build(const Json& j, const std::string& parentPath,
                                   std::shared_ptr<SceneObject>& out) {
    if (!j.is_object()) return "object at " + Quote(parentPath) + ": expected a JSON object";
    std::string name = "SceneObject";
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string()) return "object under " + Quote(parentPath) + ": \"name\" must be a text";
      name = it->get<std::string>();
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string where = "object " + Quote(path);

    if (auto it = j.find("template"); it != j.end()) {
      if (!it->is_string()) return where + ": \"template\" must be a template path";
      auto loaded = ctx_.LoadTemplate(it->get<std::string>());
      if (!loaded.ok()) return where + ": " + loaded.error();
      TemplateRef t = *loaded;
      // The whole template is counted before it is copied, so an oversized one costs no copy. With
      // a limit of 2048, 2047 objects so far and a template of 3 give 2050 and the load fails.
      objects_ += CountObjects(*t->root);
      if (objects_ > maxObjects_) return TooMany(where);
      // The template may be shared through the cache, so the object gets its own copy. Components
      // in the copy are not added to components_; they were checked when the template itself was
      // loaded.
      out = CloneTree(*t->root);
      out->SetName(name);
    } else {
      if (++objects_ > maxObjects_) return TooMany(where);
      out = std::make_shared<SceneObject>(name);
    }

    // Runs after the template was copied, so an active flag or transform value given here
    // overrides the template's. Unknown keys are errors, which brings spelling mistakes to light.
    for (auto& [key, value] : j.items()) {
      if (key == "name" || key == "template" || key == "components" || key == "children") continue;
      if (key == "active") {
        if (!value.is_boolean()) return where + ": \"active\" must be true or false";
        out->SetActive(value.get<bool>());
      } else if (key == "position" || key == "rotation" || key == "scale") {
        Vec3 v;
        if (auto err = ReadVec3(value, v)) return where + ": \"" + key + "\": " + *err;
        if (key == "position") out->transform().SetLocalPosition(v);
        if (key == "rotation") out->transform().SetLocalRotation(v);
        if (key == "scale") out->transform().SetLocalScale(v);
      } else {
        return where + ": unknown key " + Quote(key);
      }
    }

    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) return where + ": \"components\" must be an array";
      for (const auto& cj : *it) {
        if (auto err = BuildComponent(cj, *out, where)) return err;
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) return where + ": \"children\" must be an array";
      for (const auto& ch : *it) {
        std::shared_ptr<SceneObject> child;
        if (auto err = Build(ch, path, child)) return err;
        // False keeps the local position, rotation and scale just read; keeping the world position
        // would recompute them for the new parent.
        child->SetParent(out.get(), false);
      }
    }
    return std::nullopt;
  }

  const std::vector<Component*>& components() const { return components_; }
  // "object "Path" component "Type"" of each component, for error lines.
  const std::vector<std::string>& wheres() const { return wheres_; }

 private:
  std::optional<std::string> BuildComponent(const Json& cj, SceneObject& owner, const std::string& where) {
    if (!cj.is_object()) return where + ": a component must be a JSON object";
    auto t = cj.find("type");
    if (t == cj.end() || !t->is_string()) return where + ": component without a \"type\"";
    const std::string typeName = t->get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    const std::string cwhere = where + " component " + Quote(typeName);
    if (!type) return cwhere + ": unknown component type";
    // Tested before create() runs, so a type that is not allowed is never constructed.
    if (ctx_.source && ctx_.source->IsDownloaded() && !type->safeForDownload)
      return cwhere + ": type not allowed in downloaded content";
    std::shared_ptr<Component> comp = type->create ? type->create() : nullptr;
    if (!comp) return cwhere + ": cannot be created";
    // Fields that the JSON does not mention keep the values the new component was created with.
    for (auto& [key, value] : cj.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) return cwhere + ": \"enabled\" must be true or false";
        comp->SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* f = type->FindField(key);
      if (!f) return cwhere + ": unknown field " + Quote(key);
      // May queue a reference closure in ctx_ that holds the field's address; the component lives
      // on the heap, so that address stays good when its shared_ptr is moved below.
      if (auto err = f->apply(*comp, value, ctx_); !err.ok())
        return cwhere + " field " + Quote(key) + ": " + err.error();
    }
    // The raw pointer is taken before the move hands ownership to the object. Both lists must grow
    // together, as Finish uses the same index for a component and its error text.
    components_.push_back(comp.get());
    wheres_.push_back(cwhere);
    owner.AttachComponent(std::move(comp));
    return std::nullopt;
  }

  std::string TooMany(const std::string& where) const {
    return where + ": more than " + std::to_string(maxObjects_) + " objects in downloaded content";
  }

  LoadContext& ctx_;
  std::vector<Component*> components_;
  size_t objects_ = 0;
  // No limit unless the source is downloaded. The constructor's minimum of 1 matters because a
  // negative setting would turn into a huge size_t.
  size_t maxObjects_ = SIZE_MAX;
  std::vector<std::string> wheres_;
};

}  // namespace

// Component names this class as a friend, which gives the loader its protected hooks. It stands
// outside the unnamed namespace because the friend declaration refers to
// engine::SceneLoaderAccess.
class SceneLoaderAccess {
 public:
  static void Loaded(Component& c, LoadContext& ctx) { c.OnLoaded(ctx); }
  static Status Check(const Component& c) { return c.CheckLoaded(); }
};

namespace {

// Call it once ctx.roots is filled, because the closures look paths up there. The checks come
// second so that CheckLoaded sees resolved references.
std::optional<std::string> Finish(LoadContext& ctx, const Builder& b) {
  for (auto& d : ctx.deferred) {
    if (auto err = d(); !err.ok()) return err.error();
  }
  ctx.deferred.clear();
  for (size_t i = 0; i < b.components().size(); ++i) {
    if (Status err = SceneLoaderAccess::Check(*b.components()[i]); !err.ok())
      return b.wheres()[i] + ": " + err.error();
  }
  return std::nullopt;
}

}  // namespace

Result<SceneLoader::Roots> SceneLoader::ParseScene(std::string_view text, const std::string& file,
                                                   std::shared_ptr<AssetSource> source,
                                                   AfterRelease* afterRelease) {
  std::string tooDeep;
  const Json j = ReadJson<Json>(text, "scene " + file, &tooDeep);
  if (j.is_discarded())
    return Status::Error(tooDeep.empty() ? "scene " + file + ": not valid JSON" : tooDeep);
  auto objects = j.is_object() ? j.find("objects") : j.end();
  // The kind is tested first, so the iterator is not dereferenced for JSON that is no object.
  if (!j.is_object() || objects == j.end() || !objects->is_array()) {
    return Status::Error("scene " + file + ": expected an object with an \"objects\" array");
  }
  LoadContext ctx;
  ctx.file = file;
  ctx.source = source ? source : Resources::BuiltIn();
  Builder b(ctx);
  Roots roots;
  for (const auto& oj : *objects) {
    std::shared_ptr<SceneObject> obj;
    if (auto err = b.Build(oj, "", obj)) return Status::Error("scene " + file + ": " + *err);
    // The context keeps raw pointers for path lookup, while roots owns the objects and must
    // outlive the steps below.
    ctx.roots.push_back(obj.get());
    roots.push_back(std::move(obj));
  }
  if (auto err = Finish(ctx, b)) return Status::Error("scene " + file + ": " + *err);
  // Collects the work that components put off in OnLoaded. A caller that passed a list gets it to
  // run after the old scene is released; otherwise it runs here, before the roots are returned.
  AfterRelease later;
  ctx.afterRelease = &later;
  for (Component* c : b.components()) SceneLoaderAccess::Loaded(*c, ctx);
  if (afterRelease) {
    for (auto& f : later) afterRelease->push_back(std::move(f));
  } else {
    for (auto& f : later) f();
  }
  return roots;
}

Result<SceneLoader::Roots> SceneLoader::LoadScene(const std::string& sceneName, AfterRelease* afterRelease) {
  // A scene name is a single path segment, so a slash is refused even where the path would
  // otherwise be valid.
  if (!Resources::IsSafeRelativePath(sceneName) || sceneName.find('/') != std::string::npos) {
    return Status::Error("scene " + Quote(sceneName) + ": not a valid scene name");
  }
  const std::string file = Resources::ScenePath(sceneName);
  auto text = ReadWholeFile(file);
  if (!text) return Status::Missing("scene " + Quote(sceneName) + ": no file " + file);
  return ParseScene(*text, file, Resources::BuiltIn(), afterRelease);
}

// Scans the scene's JSON without building any objects. A scene that cannot be read gives an empty
// list instead of an error, and templates named in the scene are not opened.
std::vector<SceneLoader::SpriteUse> SceneLoader::AtlasSpritesOf(const std::string& sceneName) {
  std::vector<SpriteUse> out;
  if (!Resources::IsSafeRelativePath(sceneName) || sceneName.find('/') != std::string::npos) return out;
  auto text = ReadWholeFile(Resources::ScenePath(sceneName));
  if (!text) return out;
  const Json j = ReadJson<Json>(*text, "scene " + sceneName);
  auto objects = j.is_object() ? j.find("objects") : j.end();
  if (!j.is_object() || objects == j.end() || !objects->is_array()) return out;
  // Our own files, read for a hint only: a bound keeps a strange one cheap.
  constexpr size_t kMaxObjects = 4096;
  size_t seen = 0;
  auto text_of = [](const Json& c, const char* key) {
    auto it = c.find(key);
    return it != c.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  std::function<void(const Json&)> walk = [&](const Json& o) {
    // Once 4096 objects have been counted, further ones return at once, and the uses found so far
    // are kept.
    if (!o.is_object() || ++seen > kMaxObjects) return;
    // Skips the whole subtree, since children of an inactive object are inactive as well.
    if (auto active = o.find("active"); active != o.end() && active->is_boolean() && !active->get<bool>())
      return;
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
      for (const Json& c : *comps) {
        if (!c.is_object()) continue;
        std::string atlas = text_of(c, "atlas"), sprite = text_of(c, "spriteName");
        if (!atlas.empty() && !sprite.empty()) out.push_back({std::move(atlas), std::move(sprite)});
      }
    }
    if (auto children = o.find("children"); children != o.end() && children->is_array())
      for (const Json& child : *children) walk(child);
  };
  for (const Json& o : *objects) walk(o);
  return out;
}

// Like ParseScene but with a single root and no list for late work, so ctx.afterRelease stays null
// for OnLoaded. depth is stored in the context, from which nested loads count on.
Result<std::shared_ptr<Template>> SceneLoader::ParseTemplate(std::string_view text, const std::string& file,
                                                             std::shared_ptr<AssetSource> source, int depth) {
  std::string tooDeep;
  const Json j = ReadJson<Json>(text, "template " + file, &tooDeep);
  if (j.is_discarded())
    return Status::Error(tooDeep.empty() ? "template " + file + ": not valid JSON" : tooDeep);
  LoadContext ctx;
  ctx.file = file;
  ctx.isTemplate = true;
  ctx.depth = depth;
  ctx.source = source ? source : Resources::BuiltIn();
  Builder b(ctx);
  std::shared_ptr<SceneObject> root;
  if (auto err = b.Build(j, "", root)) return Status::Error("template " + file + ": " + *err);
  // Set before Finish, because template paths resolve from roots.front().
  ctx.roots.push_back(root.get());
  if (auto err = Finish(ctx, b)) return Status::Error("template " + file + ": " + *err);
  for (Component* c : b.components()) SceneLoaderAccess::Loaded(*c, ctx);
  auto t = std::make_shared<Template>();
  t->root = root;
  t->source = file;
  t->assets = ctx.source;
  return t;
}

Result<TemplateRef> SceneLoader::LoadTemplate(const std::string& path, std::shared_ptr<AssetSource> source,
                                              int depth) {
  if (!source) source = Resources::BuiltIn();
  // A null source has just been replaced, so it counts as built-in here too.
  const bool builtIn = source == Resources::BuiltIn();
  if (builtIn) {
    auto it = TemplateCache().find(path);
    if (it != TemplateCache().end()) return it->second;
  }
  if (builtIn && !Resources::IsSafeRelativePath(path)) {
    return Status::Error("template " + Quote(path) + ": not a valid resource path");
  }
  auto text = source->ReadText(path, AssetKind::Template);
  if (!text) return Status::Missing("template " + Quote(path) + ": not found in " + source->Describe());
  auto t = ParseTemplate(*text, path, source, depth);
  if (!t.ok()) return t.status();
  // Stored only after a full parse, so a failed load is tried again next time, and a template that
  // includes itself finds no entry and runs into the depth limit.
  if (builtIn) TemplateCache()[path] = *t;
  return TemplateRef(*t);
}

// Later loads of built-in templates read and parse their files again.
void SceneLoader::ClearCache() { TemplateCache().clear(); }

}  // namespace engine
