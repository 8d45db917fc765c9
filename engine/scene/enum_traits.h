#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace engine {

// Enumerations that scene data names by value: specialise with a Values()
// returning a span of pairs of name and value.
template <class E>
struct EnumTraits;

template <class E>
std::string_view EnumName(E value) {
  for (const auto& [n, v] : EnumTraits<E>::Values())
    if (v == value) return n;
  return {};
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [n, v] : EnumTraits<E>::Values())
    if (n == name) return v;
  return std::nullopt;
}

}  // namespace engine
