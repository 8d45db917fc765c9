/*
 * Gives the screens static helpers for scene switches, sprite and text changes, dialog texts and
 * the grown-ups' question. The change helpers look up the component on the object they are given
 * and return without effect when the object is null or lacks it. Only two things persist between
 * calls: the question's random generator and the handle of the last help voice.
 */
#include "game/services/game_utility.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_object.h"
#include "game/core/game_environment.h"
#include "game/core/global_variable.h"

namespace game {
namespace {

constexpr const char* kFadeTransition = "Transitions/FadeTransition";

// Returns null for a missing object or sprite after logging which of the two it was; op names the
// calling operation in that line.
engine::AtlasSprite* SpriteOf(engine::SceneObject* obj, const char* op) {
  engine::AtlasSprite* s = obj ? obj->Get<engine::AtlasSprite>() : nullptr;
  if (!s)
    engine::Log::Debug(std::string(op) + ": " +
                       (obj ? "\"" + obj->name() + "\" has no atlas sprite" : "no object"));
  return s;
}

}  // namespace

void GameUtility::GoToSceneName(const std::string& sceneName) {
  engine::SceneSwitcher& s = GameEnvironment::Instance().sceneSwitcher();
  // The template is set before every switch made here, so SwitchTo does not run with one left by
  // an earlier user of the switcher.
  s.SetTransitionTemplate(kFadeTransition);
  s.SwitchTo(sceneName);
}

void GameUtility::GoToSceneName_NotAddSuffix(const std::string& sceneName) { GoToSceneName(sceneName); }

void GameUtility::GoToSceneName_NotAddSuffix(const std::string& sceneName, bool needFadeIn) {
  if (needFadeIn) {
    GoToSceneName(sceneName);
  } else {
    GameEnvironment::Instance().sceneSwitcher().LoadDirect(sceneName);
  }
}

void GameUtility::changeAtlasSpriteImage(engine::SceneObject* targetObj, const std::string& imageName) {
  auto* s = SpriteOf(targetObj, "changeAtlasSpriteImage");
  if (!s) return;
  s->SetSprite(imageName);
  // Comes after SetSprite so that the size is taken with the new image in place.
  s->SnapToPixelSize();
}

void GameUtility::changeAtlasText(engine::SceneObject* targetObj, const std::string& text) {
  auto* t = targetObj ? targetObj->Get<engine::TextMesh>() : nullptr;
  if (!t) {
    engine::Log::Debug("changeAtlasText: " + (targetObj ? "\"" + targetObj->name() + "\" has no text mesh"
                                                        : std::string("no object")));
    return;
  }
  t->text = text;
  t->Commit();
}

// value runs from 0 to 255 and is scaled to the 0 to 1 range of the colour: 51 becomes 0.2.
// Nothing here clamps it.
void GameUtility::changeAtlasSpriteAlphaColor(engine::SceneObject* targetObj, float value) {
  auto* s = SpriteOf(targetObj, "changeAtlasSpriteAlphaColor");
  if (!s) return;
  s->color.a = value / 255.0f;
  s->Changed();
}

void GameUtility::changeAtlasSpriteColor(engine::SceneObject* targetObj, const engine::Color& color) {
  auto* s = SpriteOf(targetObj, "changeAtlasSpriteColor");
  if (!s) return;
  // Keeps the sprite's present alpha and ignores the one in color, so tinting does not undo a
  // fade.
  s->color = {color.r, color.g, color.b, s->color.a};
  s->Changed();
}

// Does nothing, and logs nothing, when there is no sprite.
void GameUtility::SetAtlasSpriteSortingOrder(engine::SceneObject* targetObj, int wantOrderId) {
  auto* s = targetObj ? targetObj->Get<engine::AtlasSprite>() : nullptr;
  if (s) s->SetDrawOrder(wantOrderId);
}

engine::Vec3 GameUtility::VT_AddY(const engine::Vec3& vt, float vt_y) { return {vt.x, vt.y + vt_y, vt.z}; }

// Reads and parses the resource on every call. A missing resource, broken JSON, an unknown key or
// a value that is not a string all give an empty result.
std::string GameUtility::LocalizedString(const std::string& skey) {
  auto text = engine::Resources::ReadText("languageText");
  if (!text) {
    engine::Log::Error("resource languageText missing");
    return {};
  }
  // The last argument turns exceptions off: invalid text yields a discarded value, which the
  // object test below catches.
  const auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    engine::Log::Error("resource languageText is not a JSON object");
    return {};
  }
  auto it = j.find(skey);
  if (it == j.end() || !it->is_string()) return {};
  std::vector<std::string> parts;
  const std::string value = it->get<std::string>();
  size_t start = 0;
  // Splits at each bar and keeps empty parts. "a|b|c" gives three parts, of which Simplified
  // Chinese takes "b" and any other setting "c"; with "a|b" the latter gets an empty string.
  for (;;) {
    const size_t bar = value.find('|', start);
    parts.push_back(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // The writing the child's settings chose, as every other text follows.
  const size_t index = GlobalVariable::osLanguage == GlobalVariable::OSLanguage::SimplifiedChinese ? 1 : 2;
  return index < parts.size() ? parts[index] : std::string();
}

// Seeded once, at first use. The caller gets the generator itself, so reseeding it affects the
// questions that follow.
std::mt19937& GameUtility::ParentQuestionRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

std::string GameUtility::GetParentQuestion(int& answer) {
  answer = 0;
  // Both bounds are included, so the factor is 1 to 8; a 7 gives "100 X 7 =" and the answer 700.
  const int n = std::uniform_int_distribution<int>(1, 8)(ParentQuestionRandom());
  answer = 100 * n;
  return "100 X " + std::to_string(n) + " =";
}

void GameUtility::SpeakNeedToHelpForParent() {
  constexpr const char* kVoice = "Sounds/NeedToHelp";
  if (!engine::Resources::FindFile(kVoice, engine::AssetKind::Sound)) {
    engine::Log::Debug("SpeakNeedToHelpForParent: no clip " + std::string(kVoice));
    return;
  }
  // ac is shared by all callers and holds no sound before the first play, hence the valid test
  // ahead of playing.
  if (ac.valid() && ac.playing()) return;
  ac = engine::SoundManager::Get().PlaySound(kVoice);
}

}  // namespace game
