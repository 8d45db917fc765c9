/*
 * Reads UI packages from JSON, checks them against fixed limits and builds scene objects from
 * their components. Parse turns the text into UINodeDesc trees through Reader and counts what each
 * component expands to; Add then loads the atlas, stores the package in a shared map and checks
 * the names its nodes use. CreateObject runs Builder over a stored component, attaches the result,
 * records its anchors against the design size and lays it out for the real one. A package has to
 * be added before anything is built from it, and a pointer from Find lasts until that package is
 * removed.
 */
#include "engine/ui/ui_package.h"

#include <algorithm>
#include <cmath>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/input/box_collider.h"
#include "engine/input/tap_item.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/html_layout.h"
#include "engine/ui/ui_widgets.h"

namespace engine {
namespace {

using OJson = nlohmann::ordered_json;

// Made on first use, so it does not depend on the order in which other globals are set up. Map
// entries stay in place when others are added, which keeps pointers from Find valid.
std::map<std::string, UIPackage>& Packages() {
  static std::map<std::string, UIPackage> p;
  return p;
}

// Walks a package's JSON and fills UINodeDesc trees. One Reader serves all components of a
// package, so nodes and textBytes are totals for the whole package. Its methods return false on
// failure and leave the reason in error.
struct Reader {
  bool downloaded = false;
  int nodes = 0;
  size_t textBytes = 0;
  std::string error;

  // Keeps the first reason given, and returns false so that callers can return the call itself.
  bool Fail(const std::string& where, const std::string& why) {
    if (error.empty()) error = where + ": " + why;
    return false;
  }

  // An absent key succeeds and leaves out at its default; lo and hi are both allowed values. The
  // range is tested as a double, before narrowing to float could change the value.
  bool Number(const OJson& j, const char* key, float& out, const std::string& where, float lo, float hi) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!v.is_number()) return Fail(where, std::string("\"") + key + "\" is not a number");
    const double d = v.get<double>();
    // The finite test is needed because NaN would pass both comparisons.
    if (!std::isfinite(d) || d < lo || d > hi)
      return Fail(where, std::string("\"") + key + "\" is out of range");
    out = static_cast<float>(d);
    return true;
  }

  // Follows the same rule for absent keys. The cap is in bytes, and names and kinds count towards
  // the package total as well as texts that are shown.
  bool Text(const OJson& j, const char* key, std::string& out, const std::string& where, size_t cap) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) return Fail(where, std::string("\"") + key + "\" is not a text");
    const auto& v = j[key].get_ref<const std::string&>();
    if (v.size() > cap) return Fail(where, std::string("\"") + key + "\" is too long");
    // Each text becomes a picture when shown: the whole package's are bounded too.
    textBytes += v.size();
    if (textBytes > UIPackages::kMaxTotalText)
      return Fail(where, "texts longer than " + std::to_string(UIPackages::kMaxTotalText) + " bytes in all");
    out = v;
    return true;
  }

  // Reads entries written as target and kind, so "root:right" becomes an anchor to the root of
  // kind Right. One bad entry refuses the package.
  bool Relations(const OJson& j, UINodeDesc& n, const std::string& where) {
    if (!j.contains("anchors")) return true;
    const auto& r = j["anchors"];
    if (!r.is_array() || r.size() > 16) return Fail(where, "\"anchors\" is not a list of up to 16");
    static const std::pair<const char*, UIAnchorKind> kinds[] = {
        {"left", UIAnchorKind::Left},     {"right", UIAnchorKind::Right},   {"top", UIAnchorKind::Top},
        {"bottom", UIAnchorKind::Bottom}, {"center", UIAnchorKind::Center}, {"middle", UIAnchorKind::Middle},
        {"width", UIAnchorKind::Width},   {"height", UIAnchorKind::Height}};
    for (const auto& e : r) {
      const std::string s = e.is_string() ? e.get<std::string>() : "";
      const size_t colon = s.find(':');
      // Without a colon the whole entry is taken as the target and the kind matches nothing, so it
      // is refused either way.
      const std::string target = s.substr(0, colon),
                        kind = colon == std::string::npos ? "" : s.substr(colon + 1);
      if (target != "parent" && target != "root") return Fail(where, "bad anchor \"" + s + "\"");
      bool found = false;
      for (const auto& [name, k] : kinds) {
        if (kind == name) {
          n.anchors.push_back({target == "root", k});
          found = true;
        }
      }
      if (!found) return Fail(where, "bad anchor \"" + s + "\"");
    }
    return true;
  }

  bool Components(const OJson& j, UINodeDesc& n, const std::string& where) {
    if (!j.contains("components")) return true;
    const auto& c = j["components"];
    if (!c.is_array() || c.size() > 16) return Fail(where, "\"components\" is not a list of up to 16");
    for (const auto& e : c) {
      if (!e.is_object() || !e.contains("type") || !e["type"].is_string())
        return Fail(where, "a component without a \"type\"");
      const std::string type = e["type"].get<std::string>();
      // Looked up while reading, so an unknown type refuses the package at once. Field names and
      // values are first checked in BuildComponents.
      const TypeInfo* info = TypeRegistry::Get().Find(type);
      if (!info) return Fail(where, "unknown component type \"" + type + "\"");
      if (downloaded && !info->safeForDownload)
        return Fail(where, "component type \"" + type + "\" is not allowed in downloaded content");
    }
    // The raw JSON is kept, because its values can be applied only once there is a component to
    // hold them.
    n.components = c;
    return true;
  }

  // Reads one node and then its subtree. The place passed down grows into a path such as
  // main/component/title, in which an unnamed node shows its kind, so an error points at its node.
  // Depth and node count are tested before anything else, which stops the recursion early on
  // oversized input.
  bool Node(const OJson& j, UINodeDesc& n, const std::string& where, int depth) {
    if (depth > UIPackages::kMaxDepth)
      return Fail(where, "nested deeper than " + std::to_string(UIPackages::kMaxDepth));
    if (++nodes > UIPackages::kMaxNodes)
      return Fail(where, "more than " + std::to_string(UIPackages::kMaxNodes) + " nodes");
    if (!j.is_object()) return Fail(where, "a node is not an object");
    static const std::pair<const char*, UINodeKind> kinds[] = {{"component", UINodeKind::Component},
                                                               {"group", UINodeKind::Group},
                                                               {"image", UINodeKind::Image},
                                                               {"loader", UINodeKind::Loader},
                                                               {"text", UINodeKind::Text},
                                                               {"richtext", UINodeKind::RichText},
                                                               {"button", UINodeKind::Button},
                                                               {"input", UINodeKind::Input},
                                                               {"list", UINodeKind::List}};
    // A node without a kind is a component. If it also has an "item" it stands for that component;
    // otherwise it is a plain container.
    std::string kind = "component";
    if (!Text(j, "kind", kind, where, 32)) return false;
    bool known = false;
    for (const auto& [name, k] : kinds)
      if (kind == name) {
        n.kind = k;
        known = true;
      }
    if (!known) return Fail(where, "unknown node kind \"" + kind + "\"");
    if (!Text(j, "name", n.name, where, 128)) return false;
    const std::string at = where + "/" + (n.name.empty() ? kind : n.name);
    const float m = UIPackages::kMaxCoordinate;
    if (!Number(j, "x", n.box.x, at, -m, m) || !Number(j, "y", n.box.y, at, -m, m) ||
        !Number(j, "width", n.box.width, at, 0, m) || !Number(j, "height", n.box.height, at, 0, m) ||
        !Number(j, "pivotX", n.pivotX, at, 0, 1) || !Number(j, "pivotY", n.pivotY, at, 0, 1) ||
        !Number(j, "fontSize", n.fontSize, at, 1, 1000) || !Number(j, "gap", n.gap, at, 0, m))
      return false;
    // Goes through a float because Number writes floats, and starts from the default so an absent
    // key keeps it. A fraction is cut off: 10.7 becomes 10.
    float maxLength = static_cast<float>(n.maxLength);
    if (!Number(j, "maxLength", maxLength, at, 0, 100000)) return false;
    n.maxLength = static_cast<int>(maxLength);
    if (j.contains("visible")) {
      if (!j["visible"].is_boolean()) return Fail(at, "\"visible\" is not true or false");
      n.visible = j["visible"].get<bool>();
    }
    if (j.contains("horizontal")) {
      if (!j["horizontal"].is_boolean()) return Fail(at, "\"horizontal\" is not true or false");
      n.horizontal = j["horizontal"].get<bool>();
    }
    if (j.contains("color")) {
      const auto& c = j["color"];
      if (!c.is_array() || c.size() < 3 || c.size() > 4) return Fail(at, "\"color\" is not [r, g, b(, a)]");
      // Alpha starts at 1, so a color of three values is opaque.
      float v[4] = {0, 0, 0, 1};
      for (size_t i = 0; i < c.size(); ++i) {
        if (!c[i].is_number() || c[i].get<double>() < 0 || c[i].get<double>() > 1)
          return Fail(at, "\"color\" values are 0..1");
        v[i] = c[i].get<float>();
      }
      n.color = {v[0], v[1], v[2], v[3]};
    }
    if (!Text(j, "item", n.item, at, 256)) return false;
    // The three keys share one field, whose use depends on the kind. If several are present the
    // last one read stays: "placeholder" over "html", and "html" over "text".
    if (!Text(j, "text", n.text, at, UIPackages::kMaxText) ||
        !Text(j, "html", n.text, at, UIPackages::kMaxText) || !Text(j, "placeholder", n.text, at, 1024))
      return false;
    // These share a field too. Build gives it to a button as clickMessage and to a text as
    // linkMessage.
    if (!Text(j, "onClick", n.handler, at, 128) || !Text(j, "onLink", n.handler, at, 128)) return false;
    if (j.contains("members")) {
      const auto& mem = j["members"];
      if (!mem.is_array() || mem.size() > 256) return Fail(at, "\"members\" is not a list of names");
      for (const auto& e : mem) {
        if (!e.is_string()) return Fail(at, "\"members\" is not a list of names");
        n.members.push_back(e.get<std::string>());
      }
    }
    // Tested while loading, so a package with markup nested too deeply is refused before SetHtml
    // is given it.
    if (n.kind == UINodeKind::RichText) {
      if (auto refused = HtmlNestingRefusal(n.text)) return Fail(at, "\"html\": " + *refused);
    }
    // A list needs its template and an image its sprite. A loader may go without, since its
    // picture is set at run time.
    if ((n.kind == UINodeKind::List || n.kind == UINodeKind::Image) && n.item.empty())
      return Fail(at, "needs an \"item\"");
    if (!Relations(j, n, at) || !Components(j, n, at)) return false;
    if (j.contains("children")) {
      const auto& ch = j["children"];
      if (!ch.is_array()) return Fail(at, "\"children\" is not a list");
      for (const auto& c : ch) {
        UINodeDesc child;
        if (!Node(c, child, at, depth + 1)) return false;
        n.children.push_back(std::move(child));
      }
    }
    return true;
  }
};

// Turns a description tree into detached objects. The built count covers one whole CreateObject
// call, and constructed collects item classes so that OnConstruct can wait until the tree is
// attached and laid out. When Build returns null, error holds the reason.
struct Builder {
  const UIPackage& pkg;
  std::vector<std::pair<SceneObject*, UIItemClass*>> constructed;
  std::string error;
  LoadContext ctx;

  int built = 0;

  // Makes the object for d, then its children by recursion. When d names a component, body is that
  // component's description and supplies the children, while position, pivot, anchors and
  // visibility still come from d.
  std::shared_ptr<SceneObject> Build(const UINodeDesc& d, const std::string& fallbackName, int nesting,
                                     const std::string& itemName) {
    // Counts objects across nested components, which can be far more than the nodes written in the
    // package.
    if (++built > UIPackages::kMaxNodes) {
      error = "more than " + std::to_string(UIPackages::kMaxNodes) + " nodes";
      return nullptr;
    }
    auto obj = SceneObject::CreateDetached(d.name.empty() ? fallbackName : d.name);
    auto* node = obj->Add<UINode>();
    node->x = d.box.x;
    node->y = d.box.y;
    node->width = d.box.width;
    node->height = d.box.height;
    node->pivotX = d.pivotX;
    node->pivotY = d.pivotY;
    std::string componentItem = itemName;
    const UINodeDesc* body = &d;
    if (d.kind == UINodeKind::Component && !d.item.empty()) {
      auto it = pkg.components.find(d.item);
      if (it == pkg.components.end()) {
        error = "no component \"" + d.item + "\" for \"" + obj->name() + "\"";
        return nullptr;
      }
      if (nesting >= UIPackages::kMaxNesting) {
        error = "components nest deeper than " + std::to_string(UIPackages::kMaxNesting);
        return nullptr;
      }
      body = &it->second;
      componentItem = d.item;
      // A use without a size takes the component's own: width 0 on a component 300 wide becomes
      // 300, while width 120 stays 120.
      if (d.box.width <= 0) node->width = body->box.width;
      if (d.box.height <= 0) node->height = body->box.height;
      // Raised on entering a component and not for each level of children. A component that names
      // itself therefore ends at the nesting limit.
      ++nesting;
    }
    auto addTap = [&] {
      obj->Add<BoxCollider>();
      obj->Add<TapItem>();
    };
    switch (d.kind) {
      case UINodeKind::Image:
      case UINodeKind::Loader: {
        auto* img = obj->Add<UIImage>();
        // Alpha is the one part taken from the description, so the sprite keeps its own colors.
        img->color = {1, 1, 1, d.color.a};
        // SetItem looks the package up by name in the shared map, so the package must be stored
        // there before building starts.
        if (d.kind == UINodeKind::Image && !img->SetItem(pkg.name, d.item)) {
          error = "no atlas item \"" + d.item + "\" for \"" + obj->name() + "\"";
          return nullptr;
        }
        break;
      }
      case UINodeKind::Text:
      case UINodeKind::RichText: {
        auto* t = obj->Add<UIRichText>();
        t->fontSize = d.fontSize;
        t->color = d.color;
        t->linkMessage = d.handler;
        if (d.kind == UINodeKind::Text) {
          t->SetText(d.text);
        } else {
          t->SetHtml(d.text);
          addTap();
        }
        break;
      }
      case UINodeKind::Button: {
        addTap();
        obj->Add<UIButton>()->clickMessage = d.handler;
        break;
      }
      case UINodeKind::Input: {
        addTap();
        // An input's text becomes the placeholder. The UIRichText added beside it gets the font
        // size and color but no text here.
        auto* in = obj->Add<UITextInput>();
        in->placeholder = d.text;
        in->maxLength = d.maxLength;
        auto* t = obj->Add<UIRichText>();
        t->fontSize = d.fontSize;
        t->color = d.color;
        break;
      }
      case UINodeKind::List: {
        auto* l = obj->Add<UIList>();
        // The list keeps names instead of a pointer and looks the package up when it needs an
        // item. Its count starts at 0, so no items are built yet.
        l->package = pkg.name;
        l->itemTemplate = d.item;
        l->horizontal = d.horizontal;
        l->gap = d.gap;
        break;
      }
      case UINodeKind::Group:
        obj->Add<UIGroup>()->members = d.members;
        break;
      case UINodeKind::Component:
        break;
    }
    // Components written at the use are added first, then those of the component itself; both sets
    // end on this one object.
    if (!BuildComponents(*obj, d.components)) return nullptr;
    if (body != &d && !BuildComponents(*obj, body->components)) return nullptr;
    for (const auto& c : body->children) {
      auto child = Build(c, "Node", nesting, componentItem);
      if (!child) return nullptr;
      child->SetParent(obj.get(), false);
    }
    if (body != &d) {
      // Factories are keyed by package and component, such as "shop/row". They run after the
      // children are built, so a factory can already look those up.
      auto& classes = UIPackages::ItemClasses();
      if (auto it = classes.find(pkg.name + "/" + componentItem); it != classes.end())
        if (UIItemClass* ic = it->second(*obj)) constructed.push_back({obj.get(), ic});
    }
    if (!d.visible) obj->SetActive(false);
    return obj;
  }

  // Adds the listed components and applies their fields. Reader has already made sure that each
  // entry has a text "type", so it is read without a test. An unknown field or a refused value
  // fails the whole object, so a misspelt name does not pass unnoticed.
  bool BuildComponents(SceneObject& obj, const nlohmann::ordered_json& list) {
    for (const auto& e : list) {
      const TypeInfo* info = TypeRegistry::Get().Find(e["type"].get<std::string>());
      if (!info) {
        error = "unknown component type";
        return false;
      }
      Component* c = obj.Add(*info);
      if (!c) {
        error = "component type \"" + info->name + "\" cannot be made";
        return false;
      }
      for (auto it = e.begin(); it != e.end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* f = info->FindField(it.key());
        if (!f) {
          error = "\"" + info->name + "\" has no field \"" + it.key() + "\"";
          return false;
        }
        if (auto err = f->apply(*c, Json(it.value()), ctx); !err.ok()) {
          error = "\"" + info->name + "." + it.key() + "\": " + err.error();
          return false;
        }
      }
    }
    return true;
  }
};

// Walks objects and descriptions side by side and records the anchors. Children are paired by
// index, so this relies on Build adding them in the order of the description.
void Relate(SceneObject& obj, const UINodeDesc& d, const UIPackage& pkg) {
  UINode* n = UINode::Of(&obj);
  if (!n) return;
  // A nested component takes the anchors written where it is used, not those on the component's
  // own description.
  for (const auto& r : d.anchors) n->AddAnchor(r);
  const UINodeDesc* body = &d;
  if (d.kind == UINodeKind::Component && !d.item.empty()) {
    auto it = pkg.components.find(d.item);
    if (it != pkg.components.end()) body = &it->second;
  }
  size_t i = 0;
  for (const auto& ch : obj.children()) {
    if (i >= body->children.size()) break;
    Relate(*ch, body->children[i++], pkg);
  }
}

// Counts the nodes a component builds, following its component items; stops
// at the node bound or the nesting bound (a component naming itself meets it).
// Lists build their items one at a time, so their templates count on their own.
struct ExpandCount {
  const UIPackage& pkg;
  long long nodes = 0;
  // Follows the same path through components as Build, without making objects. If A holds ten B, B
  // holds ten C and C holds ten plain nodes, the 33 nodes written count as 1 + 10 + 100 + 1000 =
  // 1111. Testing at each step ends the walk as soon as the limit is passed.
  std::optional<std::string> Walk(const UINodeDesc& d, int nesting) {
    if (++nodes > UIPackages::kMaxNodes)
      return "expands to more than " + std::to_string(UIPackages::kMaxNodes) + " nodes";
    const UINodeDesc* body = &d;
    if (d.kind == UINodeKind::Component && !d.item.empty()) {
      auto it = pkg.components.find(d.item);
      if (it == pkg.components.end()) return std::nullopt;  // reported when the package is added
      if (nesting >= UIPackages::kMaxNesting)
        return "components nest deeper than " + std::to_string(UIPackages::kMaxNesting);
      body = &it->second;
      ++nesting;
    }
    for (const auto& c : body->children)
      if (auto e = Walk(c, nesting)) return e;
    return std::nullopt;
  }
};

std::optional<std::string> CountExpanded(const UIPackage& pkg, const UINodeDesc& d, int nesting) {
  ExpandCount count{pkg};
  return count.Walk(d, nesting);
}

}  // namespace

// Kept apart from the packages, so removing a package leaves its factories registered for when it
// is added again.
std::map<std::string, UIPackages::ItemFactory>& UIPackages::ItemClasses() {
  static std::map<std::string, ItemFactory> m;
  return m;
}

// Fills out from the text without storing the package, so a text can be checked without being
// added. On an error out may be half filled, so use it only when the status is ok.
Status UIPackages::Parse(const std::string& name, const std::string& text, bool downloaded, UIPackage& out) {
  const std::string where = "UI package \"" + name + "\"";
  // Tested before parsing, so an oversized text is refused without the cost of reading it.
  if (text.size() > kMaxFileBytes)
    return Status::Error(where + ": larger than " + std::to_string(kMaxFileBytes) + " bytes");
  // Through the engine's bounded reader: the node and field walks below recurse once per level.
  std::string tooDeep;
  OJson j = ReadJson<OJson>(text, where, &tooDeep);
  if (!tooDeep.empty()) return Status::Error(tooDeep);
  if (j.is_discarded() || !j.is_object()) return Status::Error(where + ": not a JSON object");
  if (!j.contains("components") || !j["components"].is_object() || j["components"].empty())
    return Status::Error(where + ": no \"components\"");
  if (j["components"].size() > static_cast<size_t>(kMaxComponents))
    return Status::Error(where + ": more than " + std::to_string(kMaxComponents) + " components");
  Reader r;
  r.downloaded = downloaded;
  out = UIPackage{};
  out.name = name;
  out.downloaded = downloaded;
  for (auto it = j["components"].begin(); it != j["components"].end(); ++it) {
    UINodeDesc d;
    if (!r.Node(it.value(), d, where + " " + it.key(), 0)) return Status::Error(r.error);
    // Overwritten after reading: the key is the component's one name, and with no item Build
    // cannot be led from a component's top node to another component.
    d.kind = UINodeKind::Component;
    d.item.clear();
    d.name = it.key();
    out.components[it.key()] = std::move(d);
  }
  if (j.contains("atlas") && !j["atlas"].is_string())
    return Status::Error(where + ": \"atlas\" is not a name");
  if (j.contains("atlas")) out.atlasName = j["atlas"].get<std::string>();
  // What a component builds through the components it names, counted as it
  // expands: a few nodes that name each other can stand for millions.
  for (const auto& [componentName, d] : out.components) {
    // Starts at 1 because d is already the inside of a component. Build enters the same component
    // at 0 and raises it to 1, so both reach the nesting limit at the same place.
    if (auto e = CountExpanded(out, d, 1)) return Status::Error(where + " " + componentName + ": " + *e);
  }
  return Status::Ok();
}

namespace {

// Does the shared work for both public ways of adding. An empty result means success; otherwise it
// holds the error text.
std::optional<std::string> Add(const std::string& name, const std::string& text,
                               const std::shared_ptr<AssetSource>& source, bool builtIn) {
  UIPackage pkg;
  const bool downloaded = source && source->IsDownloaded();
  // Parsed into a local first, so a text refused here leaves an earlier package of the same name
  // as it was.
  if (Status err = UIPackages::Parse(name, text, downloaded, pkg); !err.ok()) return err.error();
  if (!pkg.atlasName.empty()) {
    const std::string& atlas = pkg.atlasName;
    auto loaded = Atlas::Load(atlas, builtIn ? nullptr : source);
    if (!loaded.ok()) return "UI package \"" + name + "\": atlas \"" + atlas + "\": " + loaded.error();
    pkg.atlas = *loaded;
  }
  pkg.source = source;
  Packages()[name] = std::move(pkg);
  // Image nodes name atlas items: check every one now so a bad package is refused whole.
  std::function<std::optional<std::string>(const UINodeDesc&)> check =
      [&](const UINodeDesc& d) -> std::optional<std::string> {
    // Names are checked after all components are read, because a node may name a component that
    // comes later in the file.
    const UIPackage& p = Packages()[name];
    if (d.kind == UINodeKind::Image && (!p.atlas || p.atlas->FindSprite(d.item) < 0))
      return "UI package \"" + name + "\": no atlas item \"" + d.item + "\"";
    if ((d.kind == UINodeKind::List || (d.kind == UINodeKind::Component && !d.item.empty())) &&
        !p.components.count(d.item))
      return "UI package \"" + name + "\": no component \"" + d.item + "\"";
    for (const auto& c : d.children)
      if (auto e = check(c)) return e;
    return std::nullopt;
  };
  for (const auto& [_, d] : Packages()[name].components) {
    if (auto e = check(d)) {
      // Takes the entry out again, so Find cannot return a package that was refused.
      Packages().erase(name);
      return e;
    }
  }
  return std::nullopt;
}

}  // namespace

Status UIPackages::AddPackage(const std::string& name, const std::shared_ptr<AssetSource>& source) {
  if (!source) return Status::Error("UI package \"" + name + "\": no source");
  auto text = source->ReadText(name, AssetKind::UiPackage);
  // An absent package gives Missing and no log entry, while one that fails to load is logged, so a
  // caller can tell the two apart.
  if (!text) return Status::Missing("UI package \"" + name + "\": not in " + source->Describe());
  auto err = Add(name, *text, source, false);
  if (!err) return Status::Ok();
  Log::Error(*err);
  return Status::Error(*err);
}

Status UIPackages::AddPackageFromResource(const std::string& path) {
  // The last part of the path is the name: "ui/shop" is stored as "shop". Two paths with the same
  // ending share one entry, and the later one replaces the earlier.
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::optional<std::string> err;
  if (!Resources::IsSafeRelativePath(path)) {
    err = "UI package \"" + path + "\": not a resource path";
  } else if (auto text = Resources::ReadText(path, AssetKind::UiPackage)) {
    err = Add(name, *text, Resources::BuiltIn(), true);
  } else {
    Log::Error("UI package \"" + path + "\": no such resource");
    return Status::Missing("UI package \"" + path + "\": no such resource");
  }
  if (!err) return Status::Ok();
  Log::Error(*err);
  return Status::Error(*err);
}

// Ends pointers from Find to this package. Objects already built stay, but a list can create no
// further items from it.
void UIPackages::RemovePackage(const std::string& name) { Packages().erase(name); }
void UIPackages::RemoveAllPackages() { Packages().clear(); }

const UIPackage* UIPackages::Find(const std::string& name) {
  auto it = Packages().find(name);
  return it == Packages().end() ? nullptr : &it->second;
}

// Builds a component and attaches it to parent, or to the UI root when parent is null. On failure
// it logs and returns null. The scene tree keeps the object alive; the caller gets a plain
// pointer.
SceneObject* UIPackages::CreateObject(const std::string& package, const std::string& component,
                                      SceneObject* parent) {
  const UIPackage* pkg = Find(package);
  if (!pkg) {
    Log::Error("UI: no package \"" + package + "\" for \"" + component + "\"");
    return nullptr;
  }
  auto it = pkg->components.find(component);
  if (it == pkg->components.end()) {
    Log::Error("UI: package \"" + package + "\" has no component \"" + component + "\"");
    return nullptr;
  }
  if (!parent) {
    UIRoot* root = UIRoot::Get();
    if (!root) {
      Log::Error("UI: no world for \"" + component + "\"");
      return nullptr;
    }
    parent = root->sceneObject();
  }
  Builder b{*pkg, {}, {}, {}, 0};
  b.ctx.file = package;
  b.ctx.source = pkg->source;
  // A top node that names the component sends Build down the same path as a nested use, so its
  // item class is made too.
  UINodeDesc top;
  top.kind = UINodeKind::Component;
  top.name = component;
  top.item = component;
  auto obj = b.Build(top, component, 0, component);
  if (!obj) {
    Log::Error("UI: cannot build \"" + package + "/" + component + "\": " + b.error);
    return nullptr;
  }
  // Relations are measured against the design size, then follow the real one.
  UIRoot* root = UIRoot::Find();
  UINode* rootNode = root ? UINode::Of(root->sceneObject()) : nullptr;
  const float keepW = rootNode ? rootNode->width : 0, keepH = rootNode ? rootNode->height : 0;
  const Settings& s = Settings::Get();
  // Attached before Relate, because anchors to the root are measured by walking up the parents.
  obj->SetParent(parent, false);
  if (rootNode) {
    // The root borrows the design size while anchors are recorded. With a design width of 960 and
    // a real 1138, a right-anchored box at x 860, 100 wide, records a gap of 0 and then moves to
    // 1038. Writing the fields directly keeps a layout from running at the borrowed size.
    rootNode->width = static_cast<float>(std::clamp<long long>(s.GetInt("ui.designWidth", 960), 16, 8192));
    rootNode->height = static_cast<float>(std::clamp<long long>(s.GetInt("ui.designHeight", 640), 16, 8192));
  }
  Relate(*obj, it->second, *pkg);
  if (rootNode) {
    rootNode->width = keepW;
    rootNode->height = keepH;
  }
  UINode* n = UINode::Of(obj.get());
  // Relayout places just the nodes that have anchors and what lies under them, so Apply follows to
  // place the rest.
  n->Relayout();
  n->Apply();
  // Comes last, so item classes find a finished, attached and laid-out tree. Inner ones were
  // collected first, so they run before the component that holds them.
  for (auto& [o, ic] : b.constructed) ic->OnConstruct();
  return obj.get();
}

void UIPackages::Dispose(SceneObject* obj) {
  if (!obj) return;
  // Hidden first, so it is out of use even if the removal itself is carried out later.
  obj->SetActive(false);
  SceneObject::Remove(obj);
}

}  // namespace engine
