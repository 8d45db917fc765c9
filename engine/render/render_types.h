#pragma once

#include "engine/core/math.h"
#include "engine/scene/field_codec.h"

namespace engine {

// Scene data for 2-vectors ([w, h]) and rectangles ([x, y, width, height]).
template <>
struct FieldCodec<Vec2> {
  static const char* Label() { return "2-vector"; }
  static std::optional<std::string> Read(const Json& j, Vec2& out, LoadContext&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return "expected [x, y]";
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::nullopt;
  }
  static void Remap(Vec2&, const CloneMap&) {}
};

template <>
struct FieldCodec<Rect> {
  static const char* Label() { return "rectangle"; }
  static std::optional<std::string> Read(const Json& j, Rect& out, LoadContext&) {
    if (!j.is_array() || j.size() != 4) return "expected [x, y, width, height]";
    for (const auto& e : j)
      if (!e.is_number()) return "expected [x, y, width, height]";
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return std::nullopt;
  }
  static void Remap(Rect&, const CloneMap&) {}
};

}  // namespace engine
