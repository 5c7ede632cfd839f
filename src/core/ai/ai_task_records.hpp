/*
 * Each of the six tasks is a plain struct with a json_form beside it, and AiTask joins them in one
 * variant. The same order appears in AiTaskKind, in its JSON words, in the variant's alternatives
 * and in the words given to json_tagged. ai_task_kind relies on that order, because it turns the
 * variant's index straight into the enum. A new kind therefore has to take the same position in
 * all four lists.
 */
#pragma once
// The writing tasks the front end asks the assistant for: an enum tagged on
// "kind", each variant with the keys it reads. Whether a range goes with one
// scene or a question is blank is checked when the task is planned.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_form.hpp"
#include "core/ai/ai_range.hpp"

namespace vorin {

// Declared order gives the byte values the plans carry.
enum class AiTaskKind : std::uint8_t { synopsis = 0, continuity = 1, feedback = 2, edit = 3, ask = 4, codex = 5 };

constexpr auto json_form(JsonFormOf<AiTaskKind>) {
  return json_enum<AiTaskKind>("synopsis", "continuity", "feedback", "edit", "ask", "codex");
}

struct AiTaskSynopsis {
  std::vector<std::string> ids;
  bool operator==(const AiTaskSynopsis&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTaskSynopsis>) {
  return json_record("AiTask::Synopsis", json_field("ids", &AiTaskSynopsis::ids));
}

struct AiTaskContinuity {
  std::vector<std::string> ids;
  // Nothing in this record ties the range to the number of ids, so a value with three ids and a
  // range can be held and compared like any other.
  std::optional<AiRange> range;
  bool operator==(const AiTaskContinuity&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTaskContinuity>) {
  return json_record("AiTask::Continuity", json_field("ids", &AiTaskContinuity::ids),
                     json_field("range", &AiTaskContinuity::range));
}

struct AiTaskFeedback {
  std::string id;
  std::optional<AiRange> range;
  std::optional<std::string> focus;
  bool operator==(const AiTaskFeedback&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTaskFeedback>) {
  return json_record("AiTask::Feedback", json_field("id", &AiTaskFeedback::id),
                     json_field("range", &AiTaskFeedback::range), json_field("focus", &AiTaskFeedback::focus));
}

struct AiTaskEdit {
  std::string id;
  std::optional<AiRange> range;
  std::optional<std::string> instruction;
  bool operator==(const AiTaskEdit&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTaskEdit>) {
  return json_record("AiTask::Edit", json_field("id", &AiTaskEdit::id), json_field("range", &AiTaskEdit::range),
                     json_field("instruction", &AiTaskEdit::instruction));
}

struct AiTaskAsk {
  std::string question;
  bool operator==(const AiTaskAsk&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTaskAsk>) {
  return json_record("AiTask::Ask", json_field("question", &AiTaskAsk::question));
}

struct AiTaskCodex {
  bool operator==(const AiTaskCodex&) const = default;
};

// With no fields there is no member pointer to deduce the record type from, so it is named
// explicitly.
constexpr auto json_form(JsonFormOf<AiTaskCodex>) { return json_record<AiTaskCodex>("AiTask::Codex"); }

using AiTask = std::variant<AiTaskSynopsis, AiTaskContinuity, AiTaskFeedback, AiTaskEdit, AiTaskAsk, AiTaskCodex>;

constexpr auto json_form(JsonFormOf<AiTask>) {
  return json_tagged<AiTask>("AiTask", "synopsis", "continuity", "feedback", "edit", "ask", "codex");
}

// The cast holds only while the enum values match the variant's positions: AiTaskEdit is the
// fourth alternative, so its index 3 becomes AiTaskKind::edit.
inline AiTaskKind ai_task_kind(const AiTask& task) { return static_cast<AiTaskKind>(task.index()); }

}  // namespace vorin
