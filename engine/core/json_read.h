#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Nesting bound for every JSON text the game reads from bundles, settings files,
// scenes and templates: setting "json.maxDepth", 64 by default. Later steps
// (copies, dumps, the scene builder) recurse once per level, so the bound is
// what keeps a hostile document from running the stack dry.
int JsonMaxDepth();

namespace detail {

std::string TooDeepLine(std::string_view what, int maxDepth);
void LogRefusal(const std::string& line);

// Builds the document like the library's own reader, but stops at the first
// object or array that would exceed the bound.
template <class J>
class DepthBoundedSax {
 public:
  DepthBoundedSax(J& result, size_t maxDepth) : dom_(result, false), max_(maxDepth) {}
  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(typename J::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(typename J::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(typename J::number_float_t v, const typename J::string_t& s) { return dom_.number_float(v, s); }
  bool string(typename J::string_t& v) { return dom_.string(v); }
  bool binary(typename J::binary_t& v) { return dom_.binary(v); }
  bool key(typename J::string_t& k) { return dom_.key(k); }
  bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
  bool end_object() { return --depth_, dom_.end_object(); }
  bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
  bool end_array() { return --depth_, dom_.end_array(); }
  bool parse_error(std::size_t pos, const std::string& token, const nlohmann::detail::exception& ex) {
    return dom_.parse_error(pos, token, ex);
  }
  bool tooDeep() const { return tooDeep_; }

 private:
  bool Enter() {
    if (++depth_ > max_) tooDeep_ = true;
    return !tooDeep_;
  }
  nlohmann::detail::json_sax_dom_parser<J> dom_;
  size_t max_;
  size_t depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace detail

// Parses text as JSON with the nesting bound; a text that is no JSON gives a
// discarded value, as the library's non-throwing parse does. A deeper text
// gives a discarded value too and is refused with one line naming what was
// read: logged here, or handed to the caller through refusal when it is given.
template <class J = nlohmann::json>
J ReadJson(std::string_view text, std::string_view what, std::string* refusal = nullptr) {
  const int maxDepth = JsonMaxDepth();
  J result;
  detail::DepthBoundedSax<J> sax(result, static_cast<size_t>(maxDepth));
  bool ok = false;
  try {
    ok = J::sax_parse(text, &sax, J::input_format_t::json, true);
  } catch (const nlohmann::json::exception&) {
    ok = false;
  }
  if (sax.tooDeep()) {
    std::string line = detail::TooDeepLine(what, maxDepth);
    if (refusal) {
      *refusal = std::move(line);
    } else {
      detail::LogRefusal(line);
    }
  }
  if (!ok) return J(J::value_t::discarded);
  return result;
}

}  // namespace engine
