#pragma once

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

// Picks the current text script's component of the scene's UI panel; called
// when the scene is created, before the panel builds itself.
void PrepareScenePanel();
// The root of the scene's UI panel; null with a log line when the scene has none.
engine::SceneObject* ScenePanelRoot();
// Sets the plain text of a text node of the panel, when it has one.
void SetPanelText(engine::SceneObject* root, const std::string& child, const std::string& text);
// A tap on a button of the panel: the button sound, the press, then the action.
void OnPanelButton(engine::SceneObject* root, const std::string& child, std::function<void()> action);

}  // namespace game
