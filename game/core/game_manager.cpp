#include "game/core/game_manager.h"

#include <charconv>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/prefs/prefs_store.h"
#include "game/core/global_variable.h"

namespace game {
namespace {

engine::PrefsStore& Store() { return engine::PrefsStore::Get(); }

}  // namespace

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

void GameManager::SaveSoundOnOff() { Store().SetInt("canSound", GlobalVariable::canSound); }
// Falls back to the current in-memory value, so before the first save the getter mirrors
// GlobalVariable.
int GameManager::GetSoundOnOff() { return Store().GetInt("canSound", GlobalVariable::canSound); }
void GameManager::SaveSpeakerOnOff() { Store().SetInt("canSpeaker", GlobalVariable::canSpeaker); }
int GameManager::GetSpeakerOnOff() { return Store().GetInt("canSpeaker", GlobalVariable::canSpeaker); }
int GameManager::GetMusicOnOff() { return Store().GetInt("canMusic", GlobalVariable::canMusic); }

void GameManager::SaveOsLanguage() {
  // Stored as the enumerator's name, not its number, so reordering OSLanguage does no harm but
  // renaming an entry in its Values() does.
  Store().SetString("OSLanguage", engine::EnumName(GlobalVariable::osLanguage));
}

std::string GameManager::GetUserSaveOsLanguage() {
  return Store().GetString("OSLanguage", engine::EnumName(GlobalVariable::osLanguage));
}

void GameManager::SaveReadLanguage() {
  Store().SetString("ReadLanguageMode", engine::EnumName(GlobalVariable::readLanguageMode));
}

std::string GameManager::GetReadLanguage() { return Store().GetString("ReadLanguageMode", "cn"); }

void GameManager::SaveLevelBeign(const std::string& tag, int flag) {
  Store().SetInt("level_begin_" + tag, flag);
}
void GameManager::SaveLevelDone(const std::string& tag) { Store().SetInt("level_done_" + tag, 1); }
int GameManager::GetLevelDone(const std::string& tag) { return Store().GetInt("level_done_" + tag, 0); }
int GameManager::GetLevelBeign(const std::string& tag) { return Store().GetInt("level_begin_" + tag, 0); }
namespace {

// Level numbers whose flag under prefix + number is 1.
std::set<int> LevelsFlagged(engine::PrefsStore& store, const std::string& prefix) {
  std::set<int> out;
  for (const auto& [key, flag] : store.IntsWithPrefix(prefix)) {
    if (flag != 1) continue;
    const std::string_view digits = std::string_view(key).substr(prefix.size());
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec == std::errc() && end == digits.data() + digits.size() && n > 0 && digits.front() != '0')
      out.insert(n);
  }
  return out;
}

}  // namespace

std::set<int> GameManager::GetBegunLevels(const std::string& group) {
  return LevelsFlagged(Store(), "level_begin_" + group + "_");
}
std::set<int> GameManager::GetDoneLevels(const std::string& group) {
  return LevelsFlagged(Store(), "level_done_" + group + "_");
}
void GameManager::SaveLevelOnOff1(const std::string& tag, int flag) { Store().SetInt("level_" + tag, flag); }
int GameManager::GetLevelOnOff1(const std::string& tag) { return Store().GetInt("level_" + tag, 0); }
void GameManager::SaveAllLevelEnd() { Store().SetInt("all_level_open", 1); }
int GameManager::GetAllLevelEnd() { return Store().GetInt("all_level_open", 0); }

void GameManager::SaveBestScoreLevel(int level, float newScore) {
  // With 12.5 stored, 10 replaces it and 15 is ignored.
  const std::string key = "BestScoreLevel" + std::to_string(level);
  const float stored = Store().GetFloat(key, 0);
  // A lower score counts as better; 0 means none yet.
  if (stored == 0 || stored > newScore) Store().SetFloat(key, newScore);
}

float GameManager::GetBestScoreLevel(int level) {
  return Store().GetFloat("BestScoreLevel" + std::to_string(level), 0);
}

void GameManager::SaveBestStarLevel(int level, int starCount) {
  const std::string key = "BestStarLevel" + std::to_string(level);
  // More stars are better, the reverse of the score: 2 stored and 3 earned writes 3, while an
  // equal or lower count writes nothing.
  if (Store().GetInt(key, 0) < starCount) Store().SetInt(key, starCount);
}

int GameManager::GetBestStarLevel(int level) {
  return Store().GetInt("BestStarLevel" + std::to_string(level), 0);
}

// Gifts of one type live in a single string, each name followed by a bar, such as "car|ball|". The
// loop compares whole pieces, so "car" is not mistaken for part of "cart", and a name already
// there ends the call without a write. giftName must not hold a bar itself, since it would be
// split on reading.
void GameManager::SaveGift(const std::string& giftName, const std::string& type) {
  const std::string key = "MyGifts" + type;
  const std::string value = Store().GetString(key, "");
  size_t start = 0;
  while (start <= value.size() && !value.empty()) {
    const size_t bar = value.find('|', start);
    const std::string piece = value.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (!piece.empty() && piece == giftName) return;
    // After the closing bar, start equals the size: for "car|" the second pass finds an empty
    // piece and no bar, and stops here.
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  Store().SetString(key, value + giftName + "|");
}

void GameManager::ClearGift(const std::string& type) { Store().SetString("MyGifts" + type, ""); }
std::string GameManager::GetGifts(const std::string& type) { return Store().GetString("MyGifts" + type, ""); }
void GameManager::SaveUserHasRate(int flag) { Store().SetInt("UserHasRate", flag); }
int GameManager::GetUserHasRate() { return Store().GetInt("UserHasRate", 0); }
void GameManager::SaveRateMeCount() {
  // A count at the top stays there: wrapping would hide the rate button for good.
  const int count = Store().GetInt("RateMeCount", 0);
  Store().SetInt("RateMeCount", count < std::numeric_limits<int>::max() ? count + 1 : count);
}
int GameManager::GetRateMeCount() { return Store().GetInt("RateMeCount", 0); }
void GameManager::SaveAirPlaneOpenFlag() { Store().SetString("AirPlaneOpen", GlobalVariable::shareFlag); }
std::string GameManager::AirPlaneOpenFlag() { return Store().GetString("AirPlaneOpen", ""); }

std::string GameManager::ParentsZoneMessageId() {
  std::string id = engine::Settings::Get().GetString("parents.newsId");
  return id.empty() ? "1" : id;
}

void GameManager::SaveParentsZoneNewMsgFlag() {
  Store().SetInt("ParentsZoneNewMsgFlag" + ParentsZoneMessageId(), 1);
}

bool GameManager::GetParentsZoneNewMsgHasRead() {
  const std::string id = ParentsZoneMessageId();
  engine::Log::Debug("newId:" + id);
  const std::string key = "ParentsZoneNewMsgFlag" + id;
  const int flag = Store().GetInt(key, 0);
  engine::Log::Debug("readFlag:" + std::to_string(flag));
  // Asking also writes: an id not yet read gets an explicit 0.
  if (flag != 1) Store().SetInt(key, 0);
  return flag == 1;
}

}  // namespace game
