/*
 * Keeps one shared optional rectangle: a new Focus replaces the last, and Blur empties it whoever
 * set it.
 */
#include "engine/input/text_entry.h"

namespace engine {
namespace {

std::optional<Rect>& Focused() {
  static std::optional<Rect> rect;
  return rect;
}

}  // namespace

void TextEntry::Focus(const Rect& screenRect) { Focused() = screenRect; }
void TextEntry::Blur() { Focused().reset(); }
std::optional<Rect> TextEntry::focused() { return Focused(); }

}  // namespace engine
