#include "game/play/level_control.h"

#include "game/play/award_objects_control.h"
#include "game/play/bic_button.h"
#include "game/play/bic_button_for_net.h"
#include "game/play/game_control.h"
#include "game/play/level_net1_game_control.h"
#include "game/play/level_steps.h"

namespace game {

template <class Self, class Mark, bool downloaded>
void LevelControl<Self, Mark, downloaded>::OnBegin() {
  voice_AudioSource.Reset(play::AddVoiceSource(*sceneObject()));
  // The character is known from the start: its page alone is decoded ahead.
  if (engine::SceneObject* award = awardObject.get())
    if (auto* control = award->Get<AwardObjectsControl>()) control->PrepareRole();
}

template <class Self, class Mark, bool downloaded>
bool LevelControl<Self, Mark, downloaded>::CheckGameEnd() {
  timeCount = 0;
  count += 1;
  if (count != needCount) return false;
  isGameEnd = true;
  // A built-in level's repeating idle tick ends with the last find.
  if constexpr (!downloaded) CancelCalls("TimeCountAdd");
  CallLater("ShowAwardObject", 1.3f);
  return true;
}

template <class Self, class Mark, bool downloaded>
void LevelControl<Self, Mark, downloaded>::ShowAwardObject() {
  if (engine::SceneObject* award = awardObject.get()) award->SetActive(true);
  play::OpenNextLevel(downloaded);
  SayGoodSound();
}

template <class Self, class Mark, bool downloaded>
void LevelControl<Self, Mark, downloaded>::SayGoodSound() {
  play::PlayPraise(voice_AudioSource.get());
}

template <class Self, class Mark, bool downloaded>
void LevelControl<Self, Mark, downloaded>::PlayGuiderSound() {
  play::PlayGuide(voice_AudioSource.get());
}

// The first mark not yet found sparkles; nothing when all are found.
template <class Self, class Mark, bool downloaded>
void LevelControl<Self, Mark, downloaded>::ShowHelpTip() {
  for (const auto& ref : static_cast<Self&>(*this).Marks()) {
    Mark* m = ref ? ref->template Get<Mark>() : nullptr;
    if (!m || m->isClick) continue;
    // On the mark's picture, so a zoom carries the sparkle with it.
    if (engine::SceneObject* sparkle = m->Sparkle(ref->transform().position(), transform().rotation()))
      if (engine::SceneObject* on = ref->parent()) sparkle->SetParent(on, true);
    play::PlayEffect("Sounds/star");
    return;
  }
}

// Hints at ticks 10, 11 and 12 after the last find, then again 13 ticks later.
template <class Self, class Mark, bool downloaded>
void LevelControl<Self, Mark, downloaded>::TimeCountAdd() {
  const int previous = timeCount;
  timeCount = previous + 1;
  if (previous >= 9 && previous <= 11) ShowHelpTip();
  if (timeCount > 12) timeCount = 0;
}

template <class Self, class Mark, bool downloaded>
void LevelControl<Self, Mark, downloaded>::ClickBackToMap() {
  play::BackToMap();
}

template class LevelControl<GameControl, BicButton, false>;
template class LevelControl<LevelNet1_GameControl, BicButtonForNet, true>;

}  // namespace game
