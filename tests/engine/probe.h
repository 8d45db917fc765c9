/*
 * Gives engine tests a component with fields of many kinds for scene files to set. Its callbacks
 * append to one static list, shared by all instances in call order. Register comes before loading
 * a scene that names the type, and tests clear the list themselves.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace enginetest {

enum class Mode { Calm = 0, Busy = 5 };

// Records every lifecycle call and named method in one shared event list.
class Probe : public engine::Component {
  TS_COMPONENT(Probe)
 public:
  std::string tag = "probe";
  int number = 0;
  float speed = 0;
  bool flag = false;
  engine::Vec3 vec{};
  engine::Color color{};
  Mode mode = Mode::Calm;
  engine::Ref<engine::SceneObject> other;
  engine::Ref<Probe> peer;
  engine::TemplateRef tmpl;
  engine::AudioClipRef sound;
  std::vector<engine::Ref<engine::SceneObject>> list;
  // Gates the recording, not the call: while false, Update runs but leaves no entry.
  bool updates = false;

  static std::vector<std::string>& Events();
  static void Register();

  void Ping() { Record("Ping"); }
  void Add(int n) {
    number += n;
    Record("Add" + std::to_string(n));
  }

 protected:
  void OnCreate() override { Record("OnCreate"); }
  void OnActivate() override { Record("OnActivate"); }
  void OnBegin() override { Record("OnBegin"); }
  void Update() override {
    if (updates) Record("Update");
  }
  void OnDeactivate() override { Record("OnDeactivate"); }
  void OnRemove() override { Record("OnRemove"); }

 private:
  // With tag "a", Add(3) leaves "a:Add3".
  void Record(const std::string& what) { Events().push_back(tag + ":" + what); }
};

}  // namespace enginetest

template <>
struct engine::EnumTraits<enginetest::Mode> {
  static std::span<const std::pair<std::string_view, enginetest::Mode>> Values() {
    // Static, because the returned span only points at the array and would dangle if it were a
    // local.
    static constexpr std::pair<std::string_view, enginetest::Mode> v[] = {{"Calm", enginetest::Mode::Calm},
                                                                          {"Busy", enginetest::Mode::Busy}};
    return v;
  }
};
