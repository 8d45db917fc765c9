#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace pages {

// The UI package "AppsList" of the more-apps bundles. `placeholder` is what an
// entry shows before (or without) being filled.
nlohmann::ordered_json AppsListPackage(const std::string& placeholder);

// The list data of one published list: the apps of `order`, shown in that order.
nlohmann::ordered_json AppsListData(const std::vector<std::string>& order);

}  // namespace pages
