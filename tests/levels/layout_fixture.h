/*
 * Supplies the layout tests with one layout text, one template and one scene. The sample serves in
 * both directions: the export must produce it byte for byte, and the builder must turn it into
 * objects, so changing a number in it touches both sets of tests. Group 7 and the half alpha in
 * the template let a test tell an untouched mark from a changed one.
 */
#pragma once

#include <string>

namespace leveltest {

// The two-difference layout as the export writes it.
inline const std::string kSample =
    "{\n"
    "\"group1_count\":\"2\",\n"
    "\"group1\":\n"
    "[\n"
    "\"quan1\",\n"
    "\"quan2\"\n"
    "],\n"
    "\"parts1\":\n"
    "{\n"
    "\"quan1\":{\n"
    "\"Pos\": [\"-2.5\",\"1.25\",\"0\"],\n"
    "\"quan1L\": [\"-4\",\"1.5\",\"0\"],\n"
    "\"Box_quan1L\": [\"1.2\",\"1.2\",\"0.2\"],\n"
    "\"quan1R\": [\"3\",\"1.5\",\"0\"],\n"
    "\"Box_quan1R\": [\"1.2\",\"1.2\",\"0.2\"]\n"
    "},\n"
    "\"quan2\":{\n"
    "\"Pos\": [\"0.5\",\"-2\",\"0\"],\n"
    "\"quan2L\": [\"-3.75\",\"-2\",\"0\"],\n"
    "\"Box_quan2L\": [\"0.8\",\"0.8\",\"0.2\"],\n"
    "\"quan2R\": [\"3.25\",\"-2\",\"0\"],\n"
    "\"Box_quan2R\": [\"0.8\",\"0.8\",\"0.2\"]\n"
    "}\n"
    "}\n"
    "\n"
    "}\n";

// A difference template: two marks with a sprite, a collider and a mark component, half transparent.
inline const std::string kMarkTemplate = R"({"name": "quanT", "children": [
  {"name": "left", "position": [-1, 0, 0], "components": [
    {"type": "AtlasSprite", "atlas": "play", "spriteName": "quan", "color": [1, 1, 1, 0.5]},
    {"type": "BoxCollider", "size": [1, 1, 0]}, {"type": "BicButtonForNet", "group": 7}]},
  {"name": "right", "position": [1, 0, 0], "components": [
    {"type": "AtlasSprite", "atlas": "play", "spriteName": "quan", "color": [1, 1, 1, 0.5]},
    {"type": "BoxCollider", "size": [1, 1, 0]}, {"type": "BicButtonForNet", "group": 7}]},
  {"name": "extra"}]})";

// The scene itself holds no layout: the test passes one to the builder. "@MiddleCenter" refers to
// the first object by name, so the two names must match.
inline std::string BuilderScene() {
  return R"({"objects": [
    {"name": "MiddleCenter"},
    {"name": "Builder", "components": [{"type": "CreateSceneDataControl",
      "quan_Template": "Templates/test_quan", "middleCenter": "@MiddleCenter"}]}]})";
}

}  // namespace leveltest
