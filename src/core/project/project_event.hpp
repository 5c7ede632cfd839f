#pragma once
// A project event as this layer hands it on: the event's name
// ("vorin://external-change", ...) and its payload as compact JSON text.
// The shell emits it unchanged after the project lock is released.

#include <functional>
#include <string>

namespace vorin {

struct ProjectEvent {
  std::string name;
  std::string payload;  // compact JSON; empty for an event without payload
  bool operator==(const ProjectEvent&) const = default;
};

using ProjectEmitter = std::function<void(const ProjectEvent&)>;

}  // namespace vorin
