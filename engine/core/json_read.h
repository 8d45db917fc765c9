#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Nesting bound for every JSON text the game reads from bundles, settings files,
// scenes and templates: setting "json.maxDepth", 64 by default. Later steps
// (copies, dumps, the scene builder) recurse once per level, so the bound is
// what keeps a hostile document from running the stack dry.
int JsonMaxDepth();

namespace detail {

std::string TooDeepLine(std::string_view what, int maxDepth);
void LogRefusal(const std::string& line);

// Builds the document with the nesting bound, stopping at the first object or
// array that would exceed it. The library's own builder finds each member of
// an ordered object by walking all members before it, which makes a list of
// 50,000 levels take seconds; here a large object gets an index while it is
// read. A repeated member keeps its first place and takes the last value, as
// with the library's reader.
template <class J>
class BoundedDomBuilder {
 public:
  using string_t = typename J::string_t;
  BoundedDomBuilder(J& root, size_t maxDepth) : root_(root), max_(maxDepth) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(typename J::number_integer_t v) { return Put(v); }
  bool number_unsigned(typename J::number_unsigned_t v) { return Put(v); }
  bool number_float(typename J::number_float_t v, const string_t&) { return Put(v); }
  bool string(string_t& v) { return Put(std::move(v)); }
  bool binary(typename J::binary_t& v) { return Put(typename J::binary_t(std::move(v))); }
  bool start_object(std::size_t) { return Open(J::value_t::object); }
  bool start_array(std::size_t) { return Open(J::value_t::array); }
  bool end_object() { return stack_.pop_back(), true; }
  bool end_array() { return stack_.pop_back(), true; }
  bool key(string_t& k) {
    Frame& f = stack_.back();
    auto& members = f.value->template get_ref<typename J::object_t&>();
    if constexpr (requires { members.emplace_back(k, J()); }) {
      constexpr size_t kIndexFrom = 16;
      if (members.size() >= kIndexFrom && f.index.empty())
        for (size_t i = 0; i < members.size(); ++i)
          f.index.emplace((members.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
      if (!f.index.empty()) {
        auto [it, added] = f.index.emplace(k, members.size());
        if (added) members.emplace_back(std::move(k), J());
        target_ = &(members.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
      } else {
        auto it = std::find_if(members.begin(), members.end(), [&k](const auto& m) { return m.first == k; });
        if (it == members.end()) {
          members.emplace_back(std::move(k), J());
          it = std::prev(members.end());
        }
        target_ = &it->second;
      }
    } else {
      target_ = &members[std::move(k)];
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
  bool tooDeep() const { return tooDeep_; }

 private:
  struct Frame {
    J* value;
    std::unordered_map<string_t, size_t> index;
  };

  template <class V>
  J* Place(V&& v) {
    if (stack_.empty()) {
      root_ = J(std::forward<V>(v));
      return &root_;
    }
    J& top = *stack_.back().value;
    if (top.is_array()) {
      auto& items = top.template get_ref<typename J::array_t&>();
      items.emplace_back(std::forward<V>(v));
      return &items.back();
    }
    *target_ = J(std::forward<V>(v));
    return target_;
  }
  template <class V>
  bool Put(V&& v) {
    Place(std::forward<V>(v));
    return true;
  }
  bool Open(typename J::value_t kind) {
    if (stack_.size() + 1 > max_) {
      tooDeep_ = true;
      return false;
    }
    // A parent gets no new member while a child is open, so the pointer stays valid.
    stack_.push_back({Place(J(kind)), {}});
    return true;
  }

  J& root_;
  size_t max_;
  std::vector<Frame> stack_;
  J* target_ = nullptr;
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
  detail::BoundedDomBuilder<J> sax(result, static_cast<size_t>(maxDepth));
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
