#pragma once
// The open project's events: the event record of the event layer, and the
// function the project hands each one to.

#include <functional>

#include "core/events/project_event.hpp"

namespace vorin {

using ProjectEmitter = std::function<void(const ProjectEvent&)>;

}  // namespace vorin
