#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset_source.h"
#include "engine/core/math.h"
#include "engine/render/atlas.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_node.h"

namespace engine {

class SceneObject;

// The class an item of a package is made as: every object built from that
// item gets one, and OnConstruct runs once when the object is complete.
class UIItemClass : public Component {
 public:
  virtual void OnConstruct() {}
};

enum class UINodeKind { Component, Group, Image, Loader, Text, RichText, Button, Input, List };

// One node of a component, as read from the description.
struct UINodeDesc {
  UINodeKind kind = UINodeKind::Component;
  std::string name;
  Rect box;
  float pivotX = 0, pivotY = 0;
  bool visible = true;
  std::string item;  // image: the atlas item; list: the item template; component: the nested component
  std::string text;  // text: plain text; rich text: the HTML fragment; input: the placeholder
  float fontSize = 24;
  Color color{0, 0, 0, 1};
  int maxLength = 64;
  bool horizontal = false;
  float gap = 0;
  std::string handler;  // button: click message; rich text: link message
  std::vector<std::string> members;
  std::vector<UIAnchor> anchors;
  nlohmann::ordered_json components = nlohmann::ordered_json::array();  // engine components by type
  std::vector<UINodeDesc> children;
};

struct UIPackage {
  std::string name;
  std::string atlasName;
  AtlasRef atlas;
  std::shared_ptr<AssetSource> source;
  bool downloaded = false;
  std::map<std::string, UINodeDesc> components;
};

// The added UI packages, by name, for the whole run.
class UIPackages {
 public:
  // The description "<name>.uipkg.json" of a content source (a bundle), and its atlas.
  // Missing when the source has no such description.
  static Status AddPackage(const std::string& name, const std::shared_ptr<AssetSource>& source);
  // A built-in package: resources/<path>.uipkg.json; the package takes the file's last name.
  // Missing when there is no such resource.
  static Status AddPackageFromResource(const std::string& path);
  // Reads a description without adding it (for tools and tests).
  static Status Parse(const std::string& name, const std::string& json, bool downloaded, UIPackage& out);
  static void RemovePackage(const std::string& name);
  static void RemoveAllPackages();
  static const UIPackage* Find(const std::string& name);

  // Builds a component under the current scene's UI root (or under parent);
  // null with one log line when the package or component is unknown.
  static SceneObject* CreateObject(const std::string& package, const std::string& component,
                                   SceneObject* parent = nullptr);
  // Removes a created object with everything under it.
  static void Dispose(SceneObject* obj);

  // Objects built from package item `item` are made as T, a UIItemClass.
  template <class T>
  static void RegisterItemClass(const std::string& package, const std::string& item) {
    ItemClasses()[package + "/" + item] = [](SceneObject& o) -> UIItemClass* { return o.Add<T>(); };
  }
  static void UnregisterItemClasses() { ItemClasses().clear(); }

  using ItemFactory = std::function<UIItemClass*(SceneObject&)>;
  static std::map<std::string, ItemFactory>& ItemClasses();

  // Bounds on what a description may hold.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr int kMaxComponents = 256;
  static constexpr int kMaxNodes = 4096;
  static constexpr int kMaxDepth = 32;
  static constexpr int kMaxNesting = 8;
  static constexpr size_t kMaxText = 64 * 1024;
  static constexpr size_t kMaxTotalText = 64 * 1024;
  static constexpr float kMaxCoordinate = 100000;
};

}  // namespace engine
