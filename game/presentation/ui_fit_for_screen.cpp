/*
 * Applies a set scale and shift to an object when the screen is in one chosen shape class, and
 * otherwise leaves it alone.
 */
#include "game/presentation/ui_fit_for_screen.h"

#include "engine/scene/type_builder.h"

namespace game {

void UI_FitForScreen::Register(engine::TypeRegistry& r) {
  r.Type<UI_FitForScreen>()
      .Field("aspectRatio", &UI_FitForScreen::aspectRatio)
      .Field("scaleSize", &UI_FitForScreen::scaleSize)
      .Field("offset", &UI_FitForScreen::offset)
      .Method("Setting", &UI_FitForScreen::Setting);
}

void UI_FitForScreen::Setting() {
  if (ScreenClass::Current() != aspectRatio) return;
  transform().SetLocalScale(scaleSize);
  // The offset is added to the present position, so each further call to Setting moves the object
  // again.
  transform().SetPosition(transform().position() + offset);
}

engine::Vec3 UI_FitForScreen::GetCurrentScaleSize() const { return transform().localScale(); }

}  // namespace game
