/*
 * Reads vectors and rectangles from JSON number arrays, checking length and element types before
 * anything is written, so a failed Read leaves the target as it was.
 */
#pragma once

#include "engine/core/math.h"
#include "engine/scene/field_codec.h"

namespace engine {

// Scene data for 2-vectors ([w, h]) and rectangles ([x, y, width, height]).
template <>
struct FieldCodec<Vec2> {
  static const char* Label() { return "2-vector"; }
  static Status Read(const Json& j, Vec2& out, LoadContext&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      return Status::Error("expected [x, y]");
    out = {j[0].get<float>(), j[1].get<float>()};
    return Status::Ok();
  }
  // Plain numbers refer to no object, so there is nothing to remap.
  static void Remap(Vec2&, const CloneMap&) {}
};

template <>
struct FieldCodec<Rect> {
  static const char* Label() { return "rectangle"; }
  static Status Read(const Json& j, Rect& out, LoadContext&) {
    if (!j.is_array() || j.size() != 4) return Status::Error("expected [x, y, width, height]");
    // The array has exactly four elements here, which the fixed indices below rely on.
    for (const auto& e : j)
      if (!e.is_number()) return Status::Error("expected [x, y, width, height]");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return Status::Ok();
  }
  static void Remap(Rect&, const CloneMap&) {}
};

}  // namespace engine
