// Project events: names, payload forms, the hand-over order and the listener slot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/change_payloads.hpp"
#include "core/events/progress_payloads.hpp"
#include "core/events/project_event.hpp"
#include "core/events/project_event_listener.hpp"
#include "core/events/project_event_queue.hpp"

namespace vorin {
namespace {

// Events are made in two ways here. The of form takes a typed change and must turn it into JSON
// itself, while the brace form takes JSON text that must come through untouched. An event with
// nothing to tell still carries a payload, the JSON word null.
TEST(ProjectEvents, NamesAndPayloads) {
  struct Case {
    ProjectEvent event;
    std::string name;
    std::string payload;
  };
  const std::vector<Case> cases = {
      {ProjectEvent::of<ProjectEventKind::ExternalChange>(ExternalChange{DocModified{"d1", "ab"}}),
       "vorin://external-change", R"({"kind":"doc_modified","id":"d1","hash":"ab"})"},
      {ProjectEvent::of<ProjectEventKind::ExternalChange>(ExternalChange{DocRemoved{"d2"}}),
       "vorin://external-change", R"({"kind":"doc_removed","id":"d2"})"},
      {ProjectEvent::of<ProjectEventKind::ExternalChange>(ExternalChange{TreeChanged{}}), "vorin://external-change",
       R"({"kind":"tree_changed"})"},
      {ProjectEvent::of<ProjectEventKind::MentionsUpdated>(MentionsUpdated{{"a", "b"}}), "vorin://mentions-updated",
       R"({"entries":["a","b"]})"},
      {ProjectEvent::timeline_changed(), "vorin://timeline-changed", "null"},
      {ProjectEvent{ProjectEventKind::ProjectReloaded, "{}"}, "vorin://project-reloaded", "{}"},
      {ProjectEvent{ProjectEventKind::CollectionsChanged, "[]"}, "vorin://collections-changed", "[]"},
      {ProjectEvent{ProjectEventKind::Committed, "{}"}, "vorin://committed", "{}"},
      {ProjectEvent{ProjectEventKind::SyncConflict, "[]"}, "vorin://sync-conflict", "[]"},
      {ProjectEvent{ProjectEventKind::ConflictArrival, "{}"}, "vorin://conflict-arrival", "{}"},
      {ProjectEvent{ProjectEventKind::CodexChanged, "[]"}, "vorin://codex-changed", "[]"},
      {ProjectEvent{ProjectEventKind::AssetsChanged, "[]"}, "vorin://assets-changed", "[]"},
      {ProjectEvent{ProjectEventKind::RevisionsChanged, "{}"}, "vorin://revisions-changed", "{}"},
      {ProjectEvent{ProjectEventKind::ResearchChanged, "{}"}, "vorin://research-changed", "{}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.event.name(), c.name);
    // Many rows share the payload "{}" or "[]", so the event's name is printed to tell which one
    // failed.
    EXPECT_EQ(c.event.payload, c.payload) << c.name;
  }
}

TEST(ProjectEvents, ProgressPayloads) {
  EXPECT_EQ(to_json_string(OpenProgress{3, 10}), R"({"done":3,"total":10})");
  // The stage is written as its name, not as a number.
  EXPECT_EQ(to_json_string(ImportProgress{7, JobStage::writing, 1, 2}),
            R"({"job":7,"stage":"writing","done":1,"total":2})");
  // A missing id is written as null and the key stays, so a reader finds the same keys whether or
  // not there is an id.
  EXPECT_EQ(to_json_string(AiTaskProgress{1, 0, 4, std::nullopt}), R"({"job":1,"done":0,"total":4,"id":null})");
  EXPECT_EQ(to_json_string(AiMemoryProgress{1, 2, 4, "s1"}), R"({"job":1,"done":2,"total":4,"id":"s1"})");
}

// take hands over the waiting events in the order they were pushed and leaves the queue empty;
// emit_project_events then calls the callback once for each of them.
TEST(ProjectEvents, HandedOverInOrderOrDropped) {
  ProjectEventQueue queue;
  queue.push(ProjectEvent{ProjectEventKind::CodexChanged, "[]"});
  queue.push(ProjectEvent::of<ProjectEventKind::MentionsUpdated>(MentionsUpdated{{"x"}}));
  std::vector<std::string> sent;
  // The callback keeps a reference to sent, which works because the events are delivered before
  // emit_project_events returns; the next check relies on that too.
  auto callback = std::make_shared<const ProjectEventCallback>(
      [&sent](ProjectEvent e) { sent.push_back(std::string(e.name())); });
  emit_project_events(queue.take(), callback);
  EXPECT_EQ(sent, (std::vector<std::string>{"vorin://codex-changed", "vorin://mentions-updated"}));
  EXPECT_TRUE(queue.empty());
  emit_project_events({ProjectEvent::timeline_changed()}, nullptr);  // no callback: dropped
  // Still the two events from before: the one sent without a callback reached nobody.
  EXPECT_EQ(sent.size(), 2u);
}

// The slot holds one callback at a time, and setting another replaces it. Three events are
// emitted: the first finds the slot empty, the second reaches the first callback and the third the
// second, so each counter ends at 1.
TEST(ProjectEvents, ListenerSlot) {
  ProjectEventListener listener;
  listener.emit(ProjectEvent::timeline_changed());  // nothing installed: dropped
  int first = 0;
  int second = 0;
  listener.set(std::make_shared<const ProjectEventCallback>([&](ProjectEvent) { ++first; }));
  listener.emit(ProjectEvent::timeline_changed());
  // This callback asks the listener for its slot from within emit. If emit held a non-recursive
  // lock during the call, the test would hang here instead of finishing.
  listener.set(std::make_shared<const ProjectEventCallback>([&](ProjectEvent) {
    // The slot is free while the callback runs.
    EXPECT_NE(listener.get(), nullptr);
    ++second;
  }));
  listener.emit(ProjectEvent::timeline_changed());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace vorin
