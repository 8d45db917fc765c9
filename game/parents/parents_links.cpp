/*
 * Reads the parents' zone web address and a flag from the settings.
 */
#include "engine/core/settings.h"
#include "game/core/global_variable.h"

namespace game {

std::string GlobalVariable::GetParentsZoneWebLink() {
  const std::string link = engine::Settings::Get().GetString("parents.webLink");
  if (!link.empty()) return link;
  // Fallback without a full link: the server gets one closing slash, while an empty server stays
  // empty.
  std::string server = engine::Settings::Get().GetString("server.parentsZone");
  if (!server.empty() && server.back() != '/') server += "/";
  return server;
}

bool GlobalVariable::GetOpenWeChatFlag() { return engine::Settings::Get().GetString("parents.openWeChat") == "1"; }

}  // namespace game
