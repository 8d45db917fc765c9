#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/type_registry.h"

namespace game {

// Process-wide settings of the Android channel build, with fixed start values.
class GlobalVariable_Android {
 public:
  enum class AppChannel {
    AppStore = 0,
    Mall360 = 1,
    XiaoMi = 2,
    Baidu = 3,
    QQ = 4,
    GooglePlay = 5,
    Amazon = 6,
    lenovo = 7,
    uc = 8,
    flyme = 9,
    mm = 10,
    xiaomistore = 11,
    play = 12,
    play_huawei = 13,
    Huawei = 14
  };
  enum class PolicyType { User = 0, Children = 1 };
  enum class ViewPolicyFromPage { FisrtStart = 0, Home = 1 };

  // ResetGameState repeats the start values of these fields, so change both places together.
  static inline AppChannel appChannel = AppChannel::Huawei;
  static inline PolicyType policyType = PolicyType::User;
  static inline ViewPolicyFromPage viewPolicyFromPage = ViewPolicyFromPage::FisrtStart;
  static inline int iAppVersion = 1;
  static inline bool skipUpdateVersion = false;
  static inline std::string saveNewAppVersion_flag = "AndroidNewVersion";
};

}  // namespace game

namespace engine {

template <>
struct EnumTraits<game::GlobalVariable_Android::AppChannel> {
  static std::span<const std::pair<std::string_view, game::GlobalVariable_Android::AppChannel>> Values();
};

}  // namespace engine
