/*
 * Supplies the device locale text that GlobalVariable::GetDeviceOSLanguage turns into a language
 * tag, logging a locale that was really read.
 */
#include "game/core/platform_bridge.h"

#include "engine/core/log.h"
#include "engine/core/platform_info.h"

namespace game {

std::string QuillmereAndroidUntil::CheckUserOSLanguage() {
  if (!engine::PlatformInfo::IsAndroid()) return "en";
  auto locale = engine::PlatformInfo::DefaultLocale();
  if (!locale) return "en";
  engine::Log::Debug("current lang = " + *locale);
  return *locale;
}

}  // namespace game
