#pragma once

#include <string>

#include "engine/core/redraw.h"
#include "engine/render/renderable.h"
#include "engine/scene/type_registry.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumTraits<TextAnchor> {
  static std::vector<std::pair<std::string_view, TextAnchor>> Values() {
    return {{"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight}};
  }
};

// A text drawn with a TTF font (the CJK font by default). size is the height
// of one line in world units; changes show after Commit().
class TextMesh : public Renderable {
  TS_COMPONENT(TextMesh)
 public:
  std::string text;
  std::string font = "wqy-microhei";
  Color color{1, 1, 1, 1};
  float size = 0.5f;
  TextAnchor anchor = TextAnchor::MiddleCenter;

  void SetText(const std::string& t) {
    if (t != text) Changed();
    text = t;
  }
  // Rebuilds the drawn text from the fields.
  void Commit();
  const std::string& committedText() const { return committed_; }
  // World size of the committed text, after it has been built.
  Vec2 worldSize();
  // The local rectangle covered (before the transform's scale).
  Rect LocalRect();

  void Draw(RenderContext& rc) override;
  static void Register(TypeRegistry& r);
  // Closes every font text was drawn with; the runtime does so as it ends.
  static void CloseFonts();
  static size_t OpenFontCount();

 protected:
  void OnCreate() override { Commit(); }

 private:
  void Build();
  std::string committed_;
  std::string committedFont_;
  float committedSize_ = 0;
  TextureRef texture_;
  int builtPixels_ = 0;
  bool dirty_ = true;
};

}  // namespace engine
