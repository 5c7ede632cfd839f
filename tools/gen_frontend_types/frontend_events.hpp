#pragma once
// The front end's view of the project events: each event's name with the
// payload its kind declares (core/events/project_event_kind.hpp).

#include <string>

#include "ts_module.hpp"

namespace vorin {

// The TypeScript text of events.ts after its opening lines: an import of the
// records the payloads name and the interface ProjectEventPayloads keyed by
// event name. The records must be declared in the module; a type it lacks is
// an error of the module.
std::string events_text(TsModule& module);

}  // namespace vorin
