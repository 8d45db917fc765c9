#include "game/core/global_variable_android.h"

namespace engine {

using game::GlobalVariable_Android;

std::span<const std::pair<std::string_view, GlobalVariable_Android::AppChannel>>
EnumTraits<GlobalVariable_Android::AppChannel>::Values() {
  using C = GlobalVariable_Android::AppChannel;
  static constexpr std::pair<std::string_view, C> v[] = {{"AppStore", C::AppStore},
                                                         {"Mall360", C::Mall360},
                                                         {"XiaoMi", C::XiaoMi},
                                                         {"Baidu", C::Baidu},
                                                         {"QQ", C::QQ},
                                                         {"GooglePlay", C::GooglePlay},
                                                         {"Amazon", C::Amazon},
                                                         {"lenovo", C::lenovo},
                                                         {"uc", C::uc},
                                                         {"flyme", C::flyme},
                                                         {"mm", C::mm},
                                                         {"xiaomistore", C::xiaomistore},
                                                         {"play", C::play},
                                                         {"play_huawei", C::play_huawei},
                                                         {"Huawei", C::Huawei}};
  return v;
}

}  // namespace engine
