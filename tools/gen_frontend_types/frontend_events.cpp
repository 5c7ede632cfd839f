/*
 * Maps each project event name to the TypeScript type of its payload. The payload types are known
 * only at compile time, so they are first turned into an array of shape functions indexed by event
 * kind, which an ordinary loop then calls while it gathers the record names for the import.
 */
#include "frontend_events.hpp"

#include <array>
#include <set>
#include <utility>

// Each header that declares the payload of an event.
#include "core/codex/codex_entry.hpp"
#include "core/collections/collection_records.hpp"
#include "core/conflicts/conflict_info.hpp"
#include "core/conflicts/conflict_list.hpp"
#include "core/events/change_payloads.hpp"
#include "core/events/project_event.hpp"
#include "core/history/history_records.hpp"
#include "core/project/project_snapshot.hpp"
#include "core/research/research_records.hpp"
#include "core/revisions/revision_records.hpp"
#include "platform/json/json_shape.hpp"
#include "ts_shape_type.hpp"
#include "ts_text.hpp"

namespace vorin {
namespace {

template <std::size_t... I>
constexpr std::array<JsonShapeOf, sizeof...(I)> payload_shapes(std::index_sequence<I...>) {
  return {&json_shape<typename ProjectEventPayload<static_cast<ProjectEventKind>(I)>::type>...};
}

}  // namespace

std::string events_text(TsModule& module) {
  constexpr auto shapes = payload_shapes(std::make_index_sequence<kProjectEventKindCount>{});
  std::set<std::string> named;
  std::string members;
  // The same index picks the name and the shape, which keeps the two paired.
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const std::string_view name = project_event_name(static_cast<ProjectEventKind>(i));
    members += "  " + ts_string_literal(name) + ": " +
               ts_type_of_shape(module, shapes[i](), std::string(name) + " (its payload)", &named).text + ";\n";
  }
  return "\n" + ts_type_import(named) + "\n" +
         "/** The payload of each project event, by event name; null for an event without data. */\n" +
         "export interface ProjectEventPayloads {\n" + members + "}\n";
}

}  // namespace vorin
