/*
 * Turns JSON values into typed component fields, with one FieldCodec specialisation picked at
 * compile time from the field's C++ type. Read checks the kind and range of the JSON value, then
 * stores it or returns an error text. References cannot be resolved while objects are still being
 * built, so their Read queues a closure on the load context that runs later. Remap works on a
 * copied field and, for references, swaps the original target for its copy through the CloneMap.
 * Vectors pass both calls on to their elements.
 */
#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/scene/enum_traits.h"
#include "engine/scene/load_context.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "engine/scene/type_registry.h"

namespace engine {

class Component;
class SceneObject;

// Reading one field type from scene data, and remapping it into a copy.
template <class V, class Enable = void>
struct FieldCodec;

// A JSON number as a float; a number outside float's range (converting it is
// undefined) or no number at all gives false.
inline bool JsonToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

// Accepts whole numbers however they are written: 3 and 3.0 both give 3, while 3.5 falls through
// to the final error. out is untouched on failure.
template <>
struct FieldCodec<int> {
  static const char* Label() { return "int"; }
  static Status Read(const Json& j, int& out, LoadContext&) {
    // Range first: converting an out-of-range number to int is undefined.
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Must come before the signed test, because is_number_integer is also true for unsigned values
    // and reading a huge one as long long could wrap to a negative number. With a 32-bit int,
    // 3000000000 is refused here.
    if (j.is_number_unsigned()) {
      if (j.get<unsigned long long>() > static_cast<unsigned long long>(kMax))
        return Status::Error("out of range: " + j.dump());
      out = static_cast<int>(j.get<unsigned long long>());
      return Status::Ok();
    }
    if (j.is_number_integer()) {
      const long long v = j.get<long long>();
      if (v < kMin || v > kMax) return Status::Error("out of range: " + j.dump());
      out = static_cast<int>(v);
      return Status::Ok();
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      if (!(d >= kMin && d <= kMax)) return Status::Error("out of range: " + j.dump());
      // The cast is defined because the range test above has passed; comparing back with d detects
      // a fractional part.
      if (d == static_cast<int>(d)) {
        out = static_cast<int>(d);
        return Status::Ok();
      }
    }
    return Status::Error("expected an integer");
  }
  static void Remap(int&, const CloneMap&) {}
};

template <>
struct FieldCodec<float> {
  static const char* Label() { return "float"; }
  static Status Read(const Json& j, float& out, LoadContext&) {
    // JsonToFloat fails for two reasons, so the kind of the JSON value decides which message is
    // reported.
    if (!JsonToFloat(j, out))
      return Status::Error(j.is_number() ? "out of range: " + j.dump() : "expected a number");
    return Status::Ok();
  }
  static void Remap(float&, const CloneMap&) {}
};

template <>
struct FieldCodec<bool> {
  static const char* Label() { return "bool"; }
  static Status Read(const Json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) return Status::Error("expected true or false");
    out = j.get<bool>();
    return Status::Ok();
  }
  static void Remap(bool&, const CloneMap&) {}
};

template <>
struct FieldCodec<std::string> {
  static const char* Label() { return "text"; }
  static Status Read(const Json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) return Status::Error("expected a text");
    out = j.get<std::string>();
    return Status::Ok();
  }
  static void Remap(std::string&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vec3> {
  static const char* Label() { return "3-vector"; }
  static Status Read(const Json& j, Vec3& out, LoadContext&) {
    // Filled as a local first, so a bad third element does not leave out half overwritten.
    Vec3 v;
    if (!j.is_array() || j.size() != 3 || !JsonToFloat(j[0], v.x) || !JsonToFloat(j[1], v.y) ||
        !JsonToFloat(j[2], v.z))
      return Status::Error("expected [x, y, z] of floats");
    out = v;
    return Status::Ok();
  }
  static void Remap(Vec3&, const CloneMap&) {}
};

template <>
struct FieldCodec<Color> {
  static const char* Label() { return "colour"; }
  static Status Read(const Json& j, Color& out, LoadContext&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
      return Status::Error("expected [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red (1, 0, 0, 1), while a fourth element
    // replaces it.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i)
      if (!JsonToFloat(j[i], c[i])) return Status::Error("expected [r, g, b] or [r, g, b, a]");
    out = {c[0], c[1], c[2], c[3]};
    return Status::Ok();
  }
  static void Remap(Color&, const CloneMap&) {}
};

// Covers enum types through EnumTraits<E>::Values(), so an enum used as a field needs that
// specialisation. A value may be given by name or by number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Label() { return "enum"; }
  static Status Read(const Json& j, E& out, LoadContext&) {
    if (j.is_string()) {
      if (auto v = EnumFromName<E>(j.get<std::string>())) {
        out = *v;
        return Status::Ok();
      }
      return Status::Error("unknown value \"" + j.get<std::string>() + "\"");
    }
    if (j.is_number_integer()) {
      // The number is matched against the listed values instead of being cast, so out cannot
      // receive a number that no enumerator in the table has.
      for (const auto& [n, v] : EnumTraits<E>::Values()) {
        if (static_cast<long long>(v) == j.get<long long>()) {
          out = v;
          return Status::Ok();
        }
      }
      return Status::Error("unknown value " + j.dump());
    }
    return Status::Error("expected a value name");
  }
  static void Remap(E&, const CloneMap&) {}
};

// Resolves "@path" or "@path#Type" to an object or component once all exist.
Status ResolveReference(const std::string& text, LoadContext& ctx, SceneObject*& object,
                        std::string& typeName);
// Declared here and defined elsewhere, so the reference codec below can use them without the full
// SceneObject type.
Component* FindComponentByTypeName(SceneObject* object, std::string_view typeName);
template <class T>
T* FirstComponentOf(SceneObject* object);

// Reads in two stages: the syntax is checked at once, and the target is looked up when the queued
// closure runs. Until then the field keeps its earlier value.
template <class T>
struct FieldCodec<Ref<T>> {
  static const char* Label() { return "reference"; }
  static Status Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
    // null or "" leave the reference empty (a tap item then targets its own object).
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      out.Reset();
      return Status::Ok();
    }
    // The empty string was handled above, so index 0 exists here.
    if (!j.is_string() || j.get<std::string>()[0] != '@')
      return Status::Error("expected a reference \"@path\"");
    std::string text = j.get<std::string>();
    Ref<T>* target = &out;
    LoadContext* c = &ctx;
    // The closure keeps raw pointers to the field and the context, so neither may move or be
    // destroyed before the queue has run. The text is captured by value because the JSON may not
    // last that long.
    ctx.deferred.push_back([target, text, c]() -> Status {
      SceneObject* obj = nullptr;
      std::string typeName;
      if (auto err = ResolveReference(text, *c, obj, typeName); !err.ok()) return err;
      if constexpr (std::is_same_v<T, SceneObject>) {
        target->Reset(obj);
      } else {
        T* found = nullptr;
        if (!typeName.empty()) {
          // The type name comes from the scene data, so the component found may not be a T;
          // dynamic_cast then gives null and the load fails with the error below.
          found = dynamic_cast<T*>(FindComponentByTypeName(obj, typeName));
        } else {
          // Without "#Type" the field's own type picks the component, so "@Menu" in a Ref<T> field
          // means the first T on Menu.
          found = FirstComponentOf<T>(obj);
        }
        if (!found) return Status::Error("no matching component at " + text);
        target->Reset(found);
      }
      return Status::Ok();
    });
    return Status::Ok();
  }
  // A target inside the copied tree is in the map and is replaced by its copy. A target outside it
  // is not found, so the copy goes on pointing to the same object as the original.
  static void Remap(Ref<T>& ref, const CloneMap& map) {
    T* cur = ref.get();
    if (!cur) return;
    if constexpr (std::is_same_v<T, SceneObject>) {
      auto it = map.objects.find(cur);
      if (it != map.objects.end()) ref.Reset(it->second);
    } else {
      auto it = map.components.find(cur);
      // The map stores plain Component pointers; the cast relies on a copy having the same type as
      // its original, which was a T.
      if (it != map.components.end()) ref.Reset(static_cast<T*>(it->second));
    }
  }
};

// The template is loaded while the field is read, through the context, so its nesting limit
// applies. Remap has nothing to do, since a copy refers to the same template.
template <>
struct FieldCodec<TemplateRef> {
  static const char* Label() { return "template"; }
  static Status Read(const Json& j, TemplateRef& out, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return Status::Ok();
    }
    if (!j.is_string()) return Status::Error("expected a template path");
    auto loaded = ctx.LoadTemplate(j.get<std::string>());
    // A failed load clears the field, and the status returned below carries the reason.
    out = loaded.ok() ? *loaded : nullptr;
    return loaded.status();
  }
  static void Remap(TemplateRef&, const CloneMap&) {}
};

template <>
struct FieldCodec<AudioClipRef> {
  static const char* Label() { return "sound"; }
  static Status Read(const Json& j, AudioClipRef& out, LoadContext&) {
    if (j.is_null()) {
      out.reset();
      return Status::Ok();
    }
    if (!j.is_string()) return Status::Error("expected a sound path");
    out = AudioClip::FromResource(j.get<std::string>());
    return Status::Ok();
  }
  static void Remap(AudioClipRef&, const CloneMap&) {}
};

// Works for nested element types too, as element reads go through FieldCodec<V>.
template <class V>
struct FieldCodec<std::vector<V>> {
  static const char* Label() { return "array"; }
  static Status Read(const Json& j, std::vector<V>& out, LoadContext& ctx) {
    if (!j.is_array()) return Status::Error("expected an array");
    out.clear();
    // Sized once before the first read, because a Ref element queues a closure holding its own
    // address; growing the vector during the loop would move elements and leave those addresses
    // dangling.
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      // The index is added in front of the inner error, giving for example "element 2: expected a
      // number".
      if (auto err = FieldCodec<V>::Read(j[i], out[i], ctx); !err.ok())
        return Status::Error("element " + std::to_string(i) + ": " + err.error());
    }
    return Status::Ok();
  }
  static void Remap(std::vector<V>& v, const CloneMap& map) {
    for (auto& e : v) FieldCodec<V>::Remap(e, map);
  }
};

}  // namespace engine
