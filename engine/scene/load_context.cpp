/*
 * Resolves object paths against the roots of one load and starts nested template loads with the
 * same asset source.
 */
#include "engine/scene/load_context.h"

#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"

namespace engine {

SceneObject* LoadContext::ResolvePath(std::string_view path) const {
  if (isTemplate) {
    // A template has a single root, so paths start below it and leave out its name.
    if (roots.empty()) return nullptr;
    if (path.empty() || path == ".") return roots.front();
    return roots.front()->FindChild(path);
  }
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (SceneObject* r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    // Roots may share a name. For "A/B/C" each root called A is asked for "B/C" until one has it.
    if (SceneObject* found = r->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Result<std::shared_ptr<const Template>> LoadContext::LoadTemplate(const std::string& path) {
  // Also ends a template that includes itself. A scene starts at depth 0.
  if (depth > 8) return Status::Error("templates nested too deeply at " + path);
  return SceneLoader::LoadTemplate(path, source, depth + 1);
}

}  // namespace engine
