/*
 * Makes the probe known to the type registry, so scene and template JSON can set its fields and
 * refer to its methods by name, and holds the event list that probes share.
 */
#include "tests/engine/probe.h"

#include "engine/scene/type_builder.h"

namespace enginetest {

// The list is built on first use and lasts as long as the process, so events stay until a test
// clears them.
std::vector<std::string>& Probe::Events() {
  static std::vector<std::string> events;
  return events;
}

void Probe::Register() {
  engine::TypeRegistry::Get()
      .Type<Probe>()
      .Field("tag", &Probe::tag)
      .Field("number", &Probe::number)
      .Field("speed", &Probe::speed)
      .Field("flag", &Probe::flag)
      .Field("vec", &Probe::vec)
      .Field("color", &Probe::color)
      .Field("mode", &Probe::mode)
      .Field("other", &Probe::other)
      .Field("peer", &Probe::peer)
      .Field("tmpl", &Probe::tmpl)
      .Field("sound", &Probe::sound)
      .Field("list", &Probe::list)
      .Field("updates", &Probe::updates)
      .Method("Ping", &Probe::Ping)
      .Method("Add", &Probe::Add);
}

}  // namespace enginetest
