/*
 * Converts between numbers and the text forms used in the game's JSON. Readers such as ReadVec3
 * chain TextForm and a parser, so a quoted and a plain number take one path. The parsers accept a
 * text only as a whole and otherwise return no value. FormatFloat7 serves both TextForm and the
 * layout export, so a change to it alters both.
 */
#include "game/content/json_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace game {

std::string TextForm(const OrderedJson& value) {
  if (value.is_string()) return value.get<std::string>();
  // Integers keep all their digits: 16777217 would be rounded if it went through float.
  if (value.is_number_integer()) return value.dump();
  if (value.is_number_float()) {
    // Beyond float's range the conversion is undefined; the double's own text reads back as no float.
    const double d = value.get<double>();
    // Written as a negated comparison so that NaN, for which every comparison is false, also takes
    // this exit.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return value.dump();
    return FormatFloat7(static_cast<float>(d));
  }
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_null()) return {};
  return value.dump();
}

std::optional<int> ParseInt(std::string_view text) {
  // from_chars accepts no leading plus sign, so one is removed first. "+12" gives 12; "12a" stops
  // before the end and "2147483648" overflows, so both give no value.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<uint32_t> ParseUInt32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  uint32_t v = 0;
  // For an unsigned type from_chars takes no minus sign, so "-1" gives no value instead of
  // wrapping round.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view text) {
  // strtof needs a terminated string, which a view does not promise. It would also skip leading
  // spaces and accept "inf" or "nan", hence the checks around it.
  const std::string s(text);
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

std::string FormatFloat7(float value) {
  // Negative zero equals 0 as well, so it is written "0" without a sign.
  if (value == 0 || !std::isfinite(value))
    return value == 0 ? "0" : (std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity"));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
  // buf: [-]d.dddddde[+-]XX
  std::string s(buf);
  const bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  const size_t e = s.find('e');
  // Leaves out the point at index 1: 1234.5 prints as "1.234500e+03", giving "1234500" and, once
  // the zeros are cut, "12345" with exponent 3.
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);  // 7 significant digits
  const int exponent = std::atoi(s.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  // Plain decimals cover exponents -4 to 6. The exponent is read after rounding, so 9999999.5
  // would already count as 7 here.
  if (exponent < -5 + 1 || exponent >= 7) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += ex;
  } else if (exponent < 0) {
    // 0.0025 has digits "25" and exponent -3, so two zeros go in after the point.
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      // Puts back zeros cut above: 1200 has digits "12" but four integer places.
      out = digits + std::string(intDigits - digits.size(), '0');
    } else {
      out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  }
  return negative ? "-" + out : out;
}

std::string FormatPercent0(float value) {
  // lround takes halves away from zero, so 0.125 becomes "13%".
  return std::to_string(static_cast<long long>(std::lround(static_cast<double>(value) * 100.0))) + "%";
}

std::string FormatPercent1(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(value) * 100.0);
  return buf;
}

}  // namespace game
