#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

using OrderedJson = nlohmann::ordered_json;

// Values read from the game's JSON are taken by their text form, so a number
// may be written as a JSON number or as a string holding it.
std::string TextForm(const OrderedJson& value);
std::optional<int> ParseInt(std::string_view text);
std::optional<uint32_t> ParseUInt32(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::string Trim(std::string_view text);

// The general decimal form with at most 7 significant digits: "1.25", "-4",
// "0", "3.141593"; exponent form ("1E-05", "1.234568E+07") only below 0.0001
// or from 8 integer digits on.
std::string FormatFloat7(float value);
// "{0:P0}": a whole-number percentage, "46%".
std::string FormatPercent0(float value);
// "{0:P1}": a percentage with one decimal, "45.6%".
std::string FormatPercent1(float value);

}  // namespace game
