#pragma once

namespace game {

// The screens around the levels: navigation, settings and music, screen fitting.
void RegisterScreenTypes();

}  // namespace game
