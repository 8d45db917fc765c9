#pragma once

#include <set>
#include <string>

namespace game {

// The one facade over the prefs store for settings and progress. It holds no
// state of its own: every operation reads or writes the store at once.
class GameManager {
 public:
  static GameManager& Instance();

  void SaveSoundOnOff();
  int GetSoundOnOff();
  void SaveSpeakerOnOff();
  int GetSpeakerOnOff();
  int GetMusicOnOff();
  void SaveOsLanguage();
  std::string GetUserSaveOsLanguage();
  void SaveReadLanguage();
  std::string GetReadLanguage();
  void SaveLevelBeign(const std::string& tag, int flag);
  int GetLevelBeign(const std::string& tag);
  // The numbers of the group's levels whose begun flag is 1, read in one go.
  std::set<int> GetBegunLevels(const std::string& group);
  // "level_done_" + level key: 1 once the level was played to its end.
  void SaveLevelDone(const std::string& tag);
  int GetLevelDone(const std::string& tag);
  // The numbers of the group's levels played to their end, read in one go.
  std::set<int> GetDoneLevels(const std::string& group);
  void SaveLevelOnOff1(const std::string& tag, int flag);
  int GetLevelOnOff1(const std::string& tag);
  void SaveAllLevelEnd();
  int GetAllLevelEnd();
  void SaveBestScoreLevel(int level, float newScore);
  float GetBestScoreLevel(int level);
  void SaveBestStarLevel(int level, int starCount);
  int GetBestStarLevel(int level);
  void SaveGift(const std::string& giftName, const std::string& type);
  void ClearGift(const std::string& type);
  std::string GetGifts(const std::string& type);
  void SaveUserHasRate(int flag);
  int GetUserHasRate();
  void SaveRateMeCount();
  int GetRateMeCount();
  void SaveAirPlaneOpenFlag();
  std::string AirPlaneOpenFlag();
  void SaveParentsZoneNewMsgFlag();
  bool GetParentsZoneNewMsgHasRead();

  // The parents' area news id: a build setting, "1" when empty.
  static std::string ParentsZoneMessageId();

 private:
  GameManager() = default;
};

}  // namespace game
