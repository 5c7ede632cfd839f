#pragma once
// The project's event callback as the open project and its history context hold it: the
// shared callback of the events layer.

#include "core/events/project_event.hpp"

namespace vorin {

using ProjectEmitter = SharedProjectEventCallback;

}  // namespace vorin
