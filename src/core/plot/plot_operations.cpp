/*
 * Changes the book texts, plot lines and plot settings in the project file. Each `_locked`
 * operation reads the file from disk, checks the request and builds two things side by side: the
 * file's text edited in place, and `expected`, the configuration that text should mean. A last
 * step settles the text to save from these two, and `save_and_answer` writes it and puts
 * `expected` into the state. Unchanged items are found by reading the old ones with the functions
 * of plot_reading, so both sides must follow the same rules.
 */
#include "core/plot/plot_operations.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/log_line.hpp"
#include "core/binder/node_store.hpp"
#include "core/plot/beat_templates.hpp"
#include "core/plot/plot_reading.hpp"
#include "core/values/json_scalar_text.hpp"
#include "core/project/locked_operation.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_block_edit.hpp"
#include "core/project/project_config_yaml.hpp"
#include "core/project/project_file.hpp"
#include "core/yaml_edit/yaml_block_edit.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::string_view kLoglineAfter[] = {"title", "id"};
constexpr std::string_view kSynopsisAfter[] = {"logline", "title", "id"};
constexpr std::string_view kPlotlinesAfter[] = {"statuses", "labels", "targets", "lang", "title", "id"};
constexpr std::string_view kPlotAfter[] = {"fields", "plotlines", "statuses", "labels",
                                           "targets", "lang",     "title",    "id"};
// These orders serve twice: `yaml_item_text` gets them for the layout of an item, and
// `merged_with_old` treats them as the keys it must not take from the old item. If `color` were
// missing here, a color the user had cleared would come back from the file.
constexpr std::string_view kPlotlineOrder[] = {"id", "name", "color"};
constexpr std::string_view kBeatOrder[] = {"id", "name", "at", "end"};
constexpr std::string_view kColumnOrder[] = {"id", "title", "parent", "after"};
// The entries of `plot` that `plot_set_locked` builds itself. Other entries of the mapping are
// carried over as they are.
constexpr std::string_view kPlotOwnKeys[] = {"structure", "beats", "columns"};

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

// The pointer leads into `config`, so it holds just as long as that configuration lives and the
// key is not erased.
const PlainValue* kept_value(const ProjectConfig& config, std::string_view key) {
  auto it = config.kept.find(std::string(key));
  return it == config.kept.end() ? nullptr : &it->second;
}

// Null or a value that is no mapping gives null, so lookups can be chained without a check between
// them.
const PlainValue* member(const PlainValue* object, std::string_view key) {
  if (object == nullptr || !object->is_object()) return nullptr;
  auto it = object->find(std::string(key));
  return it == object->end() ? nullptr : &*it;
}

// Trims as the reader does, so that an id with spaces around it in the file still matches the
// trimmed id in a request.
std::optional<std::string> trimmed_scalar(const PlainValue* value) {
  if (value == nullptr) return std::nullopt;
  auto text = json_scalar_to_string(*value);
  if (!text) return std::nullopt;
  const std::string_view t = trim_white_space(*text);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

// 25, not 25.0, for a whole number below 10^15; any other as it is.
PlainValue position_value(double number) {
  // The bound keeps the cast within 64 bits. NaN fails the first test and infinity the second, so
  // neither is cast.
  if (std::trunc(number) == number && std::fabs(number) < 1e15) return static_cast<std::int64_t>(number);
  return number;
}

// The known keys first, then the old item's other keys.
PlainValue merged_with_old(PlainValue value, const PlainValue* old, std::span<const std::string_view> known) {
  if (old == nullptr || !old->is_object()) return value;
  // A known key that the new value lacks stays absent; that is how a removed name or color leaves
  // the file.
  for (auto it = old->begin(); it != old->end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) value[it.key()] = it.value();
  return value;
}

// An absent value or one that is no list counts as an empty list. Positions in the result are the
// `old_index` values of the edits, so no item may be filtered out here.
std::vector<PlainValue> list_items(const PlainValue* list) {
  if (list == nullptr || !list->is_array()) return {};
  return std::vector<PlainValue>(list->begin(), list->end());
}

// With a repeated id the first item wins, as in the reader. Items without an id never match.
std::optional<std::size_t> first_index(const std::vector<std::optional<std::string>>& ids, std::string_view id) {
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] && *ids[i] == id) return i;
  return std::nullopt;
}

// Writes the text when it changed and keeps the configuration it holds.
Result<ProjectInfo> save_and_answer(ProjectState& state, std::string_view before, const std::string& out,
                                    ProjectConfig expected) {
  // The write comes first, so that a failed one leaves the state's configuration as it was. The
  // assignment below is made even when the text is unchanged, because `expected` comes from the
  // file just read and may be newer than what the state holds.
  if (out != before) TRY(project_files_write_recorded(state.files, kProjectFileName, out));
  state.config = std::move(expected);
  return project_snapshot_locked(state).project;
}

// The configuration is parsed from this very text. The two must stay a pair, because edits are
// made to the text and compared by way of the configuration.
struct ReadProjectFile {
  std::string text;
  ProjectConfig config;
};

Result<ReadProjectFile> read_current_file(const ProjectState& state) {
  std::string text = TRY(project_files_read(state.files, kProjectFileName));
  ProjectConfig config = TRY(read_project_file(state.files.root.string(), text));
  return ReadProjectFile{std::move(text), std::move(config)};
}

// ---------------------------------------------------------------- plot lines

Status check_plotlines(const std::vector<PlotlineDef>& plotlines) {
  // The rules match those of `read_plotlines`, but here a bad plot line refuses the whole request,
  // where the reader skips it and goes on.
  std::set<std::string, std::less<>> seen;
  for (const PlotlineDef& p : plotlines) {
    // The limit counts characters and not bytes, so 64 letters of two bytes each still pass.
    if (is_blank(p.id) || plot_char_count(p.id) > 64 || has_line_break(p.id))
      return AppError::invalid("`" + p.id + "` is not a plotline id");
    if (!seen.insert(p.id).second) return AppError::invalid("plotline `" + p.id + "` is listed twice");
    // An absent name is allowed, a blank one is not: the reader takes blank for absent, and the
    // saved file would not read back as the request.
    if (p.name && (is_blank(*p.name) || has_line_break(*p.name)))
      return AppError::invalid("plotline `" + p.id + "` has a blank or multi-line name");
    const auto inks = plotline_inks();
    if (p.color && std::find(inks.begin(), inks.end(), *p.color) == inks.end()) {
      std::string list;
      for (std::string_view ink : inks) list += (list.empty() ? "" : ", ") + std::string(ink);
      return AppError::invalid("plotline `" + p.id + "` has the color `" + *p.color + "`; use one of " + list);
    }
  }
  return {};
}

// Absent options leave their key out and are not written as null.
PlainValue plotline_value(const PlotlineDef& p) {
  PlainValue value = PlainValue::object();
  value["id"] = p.id;
  if (p.name) value["name"] = *p.name;
  if (p.color) value["color"] = *p.color;
  return value;
}

// ---------------------------------------------------------------- plot

Result<PlotStructure> checked_structure(const PlotStructure& given) {
  // For a named template the caller's beats are dropped and the template's own put in. The result
  // then equals what `read_plot_config` gives for that name, which the test for an unchanged plot
  // relies on.
  if (given.template_ != "custom") {
    auto beats = find_beat_template(given.template_);
    if (!beats) return AppError::invalid("unknown structure template `" + given.template_ + "`");
    return PlotStructure{given.template_, std::move(*beats)};
  }
  if (given.beats.empty()) return AppError::invalid("a custom structure needs a beat");
  std::set<std::string, std::less<>> seen;
  for (const BeatDef& beat : given.beats) {
    if (!is_valid_beat_id(beat.id)) return AppError::invalid("`" + beat.id + "` is not a beat id");
    if (!seen.insert(beat.id).second) return AppError::invalid("beat `" + beat.id + "` is listed twice");
    // Template beats have no names, but a custom one must have one, since `check_custom_beat`
    // rejects a beat without it.
    if (!beat.name || is_blank(*beat.name)) return AppError::invalid("beat `" + beat.id + "` has no name");
    if (!beat_positions_ok(beat.at, beat.end))
      return AppError::invalid("beat `" + beat.id + "`: at/end out of 0\u2013100");
  }
  return given;
}

// The manuscript's root counts as a folder of its own, next to those inside it. A node that isn't
// found or lies in the trash does not.
bool is_manuscript_folder(const NodeStore& store, std::string_view id) {
  auto node = store_find_node(store, id);
  if (!node.ok()) return false;
  const StoredNode& n = *node.value();
  return n.is_folder() && !n.in_trash && (id == store.root_id || store_is_within(store, id, store.root_id));
}

std::optional<std::string> unless_blank(const std::optional<std::string>& text) {
  if (!text || is_blank(*text)) return std::nullopt;
  return text;
}

Result<std::vector<PlotColumn>> checked_columns(const NodeStore& store, const std::vector<PlotColumn>& given,
                                                const std::vector<PlotColumn>& current) {
  std::vector<PlotColumn> columns;
  std::set<std::string, std::less<>> seen;
  for (const PlotColumn& c : given) {
    // An empty id marks a new column, so several of them are not duplicates of each other.
    if (!c.id.empty() && !seen.insert(c.id).second) return AppError::invalid("column `" + c.id + "` is listed twice");
    // A column that is already in the file with the same parent passes without a look at the
    // folder. Otherwise one column whose folder was deleted or moved to the trash would block each
    // later edit of the plot. A new column, or one moved to another parent, must name a real
    // folder.
    const bool stored = !c.id.empty() && std::any_of(current.begin(), current.end(), [&](const PlotColumn& old) {
      return old.id == c.id && old.parent == c.parent;
    });
    if (!stored && !is_manuscript_folder(store, c.parent))
      return AppError::invalid("column parent `" + c.parent + "` is not a manuscript folder");
    columns.push_back(PlotColumn{c.id, unless_blank(c.title), c.parent, unless_blank(c.after)});
  }
  // `in_use` takes the ids of the file as well as those of the request, so an id that this same
  // edit removes is also marked as taken. `issued` gathers the ids made in the loop below, so that
  // the next call knows of them.
  std::set<std::string, std::less<>> in_use, issued;
  for (const PlotColumn& c : current) in_use.insert(c.id);
  for (const PlotColumn& c : given) in_use.insert(c.id);
  for (PlotColumn& c : columns) {
    if (!c.id.empty()) continue;
    c.id = new_object_id_plot(in_use, issued);
    issued.insert(c.id);
  }
  return columns;
}

PlainValue beat_value(const BeatDef& beat) {
  PlainValue value = PlainValue::object();
  value["id"] = beat.id;
  // `checked_structure` has refused beats without a name, so the empty text is not reached from
  // there.
  value["name"] = beat.name.value_or("");
  value["at"] = position_value(beat.at);
  if (beat.end) value["end"] = position_value(*beat.end);
  return value;
}

PlainValue column_value(const PlotColumn& c) {
  PlainValue value = PlainValue::object();
  value["id"] = c.id;
  if (c.title) value["title"] = *c.title;
  value["parent"] = c.parent;
  if (c.after) value["after"] = *c.after;
  return value;
}

// One entry for each item, with none for a plain value or a missing id, so that the positions stay
// in step with `items`.
std::vector<std::optional<std::string>> mapping_item_ids(const std::vector<PlainValue>& items) {
  std::vector<std::optional<std::string>> ids;
  for (const PlainValue& item : items) ids.push_back(item.is_object() ? trimmed_scalar(member(&item, "id")) : std::nullopt);
  return ids;
}

bool is_own_plot_key(std::string_view key) {
  return std::find(std::begin(kPlotOwnKeys), std::end(kPlotOwnKeys), key) != std::end(kPlotOwnKeys);
}

// An absent `plot` and one with nothing but its own keys both give an empty map and so compare as
// equal.
PlainMap other_plot_entries(const PlainValue* plot) {
  PlainMap entries;
  if (plot == nullptr || !plot->is_object()) return entries;
  for (auto it = plot->begin(); it != plot->end(); ++it)
    if (!is_own_plot_key(it.key())) entries.emplace(it.key(), it.value());
  return entries;
}

// Takes a copy, so the caller's configuration keeps its `plot`.
ProjectConfig without_plot(ProjectConfig config) {
  config.kept.erase("plot");
  return config;
}

// The edited text when it reads back as meant: everything but `plot` equal,
// the plot mapping's other entries equal, and the same plot configuration.
std::string plot_text_to_save(const std::optional<std::string>& edited, const ProjectConfig& expected) {
  if (edited) {
    auto back = read_project_config_yaml(*edited);
    // The `plot` mapping is compared in parts and not as a whole. The edited text keeps unknown
    // keys of old beats and columns, which `expected` does not hold, so a plain comparison would
    // throw away a good edit. Reading both sides with `read_plot_config` leaves such keys out of
    // account.
    if (back.ok() && without_plot(back.value()) == without_plot(expected) &&
        other_plot_entries(kept_value(back.value(), "plot")) == other_plot_entries(kept_value(expected, "plot")) &&
        read_plot_config(back.value()) == read_plot_config(expected))
      return *edited;
  }
  // Reached when the editor gave no text, when the text doesn't parse, or when it means something
  // else. The file is then written anew from the configuration.
  log_line(kBlockFallbackMessage);
  return write_project_config_yaml(expected);
}

}  // namespace

Result<ProjectInfo> book_set_locked(ProjectState& state, const BookPatch& patch) {
  // Two levels of optional: an absent outer one leaves the key alone, while an absent inner one,
  // or a blank text, removes it.
  const std::pair<std::string_view, const std::optional<std::optional<std::string>>*> keys[] = {
      {"logline", &patch.logline}, {"synopsis", &patch.synopsis}};
  // Both texts are checked before the file is read, so a bad synopsis also stops the logline from
  // being saved. The test sees the text before trimming: "A tale\n" is refused.
  for (const auto& [key, value] : keys)
    if (*value && **value && has_line_break(***value))
      return AppError::invalid("the " + std::string(key) + " has a line break");
  const ReadProjectFile file = TRY(read_current_file(state));
  ProjectConfig expected = file.config;
  std::optional<std::string> text = file.text;
  for (const auto& [key, value] : keys) {
    if (!*value) continue;
    std::optional<std::string> wanted;
    if (**value && !is_blank(***value)) wanted = std::string(trim_white_space(***value));
    // An equal value is skipped and its line stays untouched. The reader does not trim, so a
    // stored text with spaces at its ends counts as changed.
    if (wanted == read_text_setting(file.config, key)) continue;
    // The edits build on each other: the synopsis is placed in a text that already has the new
    // logline. Once an edit fails, `text` stays empty and the later keys go into `expected` alone,
    // from which the fallback can still write them.
    if (text) {
      const auto after = key == "logline" ? std::span<const std::string_view>(kLoglineAfter)
                                          : std::span<const std::string_view>(kSynopsisAfter);
      text = edit_project_yaml_block(*text, key, after, book_line_step(std::string(key), wanted));
    }
    if (wanted) {
      expected.kept[std::string(key)] = *wanted;
    } else {
      expected.kept.erase(std::string(key));
    }
  }
  const std::string out = project_file_text_to_save(text, expected, kBlockFallbackMessage);
  return save_and_answer(state, file.text, out, std::move(expected));
}

Result<ProjectInfo> plotlines_set_locked(ProjectState& state, const std::vector<PlotlineDef>& plotlines) {
  TRY(check_plotlines(plotlines));
  const ReadProjectFile file = TRY(read_current_file(state));
  const std::vector<PlainValue> old_items = list_items(kept_value(file.config, "plotlines"));
  std::vector<std::optional<std::string>> old_ids;
  // A plot line may be a mapping or a bare value: `- war` has the id `war`, the same as `- id:
  // war`.
  for (const PlainValue& item : old_items)
    old_ids.push_back(item.is_object() ? trimmed_scalar(member(&item, "id")) : trimmed_scalar(&item));

  std::vector<ItemEdit> edits;
  PlainValue values = PlainValue::array();
  for (const PlotlineDef& p : plotlines) {
    ItemEdit edit;
    edit.id = p.id;
    edit.old_index = first_index(old_ids, p.id);
    const PlainValue* old = edit.old_index ? &old_items[*edit.old_index] : nullptr;
    // The old item is compared as the reader sees it. A color outside the inks reads as none, so a
    // request without a color leaves that item, and the color the user typed, as it is. A bare `-
    // war` has neither name nor color and becomes a mapping when one is added.
    if (old != nullptr) {
      const bool mapping = old->is_object();
      const auto old_name = mapping ? one_line_text(member(old, "name")) : std::nullopt;
      const auto old_color = mapping ? read_plotline_color(member(old, "color")) : std::nullopt;
      edit.unchanged = old_name == p.name && old_color == p.color;
    }
    // An unchanged item is passed on as it stands; a changed one takes the new fields and keeps
    // the old item's unknown keys. The same value goes into the text and into `expected`, so the
    // two agree on those keys.
    const PlainValue value = edit.unchanged ? *old : merged_with_old(plotline_value(p), old, kPlotlineOrder);
    edit.text = yaml_item_text(value, kPlotlineOrder);
    values.push_back(value);
    edits.push_back(std::move(edit));
  }
  ProjectConfig expected = file.config;
  // An empty list removes the key and does not leave an empty `plotlines` behind.
  if (plotlines.empty()) {
    expected.kept.erase("plotlines");
  } else {
    expected.kept["plotlines"] = std::move(values);
  }
  const auto edited = edit_project_yaml_block(file.text, "plotlines", kPlotlinesAfter,
                                              list_block_step("plotlines", std::move(edits), std::move(old_ids)));
  const std::string out = project_file_text_to_save(edited, expected, kBlockFallbackMessage);
  return save_and_answer(state, file.text, out, std::move(expected));
}

Result<ProjectInfo> plot_set_locked(ProjectState& state, const PlotConfig& plot) {
  const ReadProjectFile file = TRY(read_current_file(state));
  const PlotConfig current = read_plot_config(file.config);
  // These pointers lead into `file.config`, which must not change while they are in use; the new
  // state is built in the copy `expected`. `old_mapping` is null when `plot` holds something other
  // than a mapping, and the old beats and columns then count as absent.
  const PlainValue* old_plot = kept_value(file.config, "plot");
  const PlainValue* old_mapping = old_plot != nullptr && old_plot->is_object() ? old_plot : nullptr;

  std::optional<PlotStructure> structure;
  if (plot.structure) structure = TRY(checked_structure(*plot.structure));
  const std::vector<PlotColumn> columns = TRY(checked_columns(state.store, plot.columns, current.columns));

  const bool is_custom = structure && structure->template_ == "custom";
  const PlainValue* old_beats = member(old_mapping, "beats");
  // Beats in the file survive a change to a template or to no structure at all, so the user's own
  // sheet is not lost by trying another. A custom structure replaces them.
  const bool keep_beats = old_beats != nullptr && !is_custom;
  PlotConfig wanted{structure, columns, std::nullopt};
  if (keep_beats) {
    // Filled by the same rule as in `read_plot_config`, since the comparison below would otherwise
    // find a difference each time. The `custom_beats` of the request are not used.
    auto kept = check_custom_beats(old_beats);
    if (!kept.empty()) wanted.custom_beats = std::move(kept);
  }
  // Nothing to change, so the file is not touched. A column that came without an id has a new one
  // by now and so differs from the current list.
  if (wanted == current) return project_snapshot_locked(state).project;

  PlotBlockEdit edit;
  if (old_plot != nullptr) edit.old_plot = *old_plot;
  if (structure) edit.structure = structure->template_;
  edit.custom_beats = is_custom;
  edit.keep_beats = keep_beats;
  PlainValue expected_plot = PlainValue::object();
  if (structure) expected_plot["structure"] = structure->template_;

  if (is_custom) {
    const std::vector<PlainValue> old_items = list_items(old_beats);
    edit.old_beat_ids = mapping_item_ids(old_items);
    PlainValue values = PlainValue::array();
    for (const BeatDef& beat : structure->beats) {
      ItemEdit item;
      item.id = beat.id;
      item.old_index = first_index(edit.old_beat_ids, beat.id);
      const PlainValue* old = item.old_index ? &old_items[*item.old_index] : nullptr;
      if (old != nullptr) {
        // An old item that breaks the beat rules reads as none and is written anew. Key order and
        // number style don't matter: `at: 50.0` equals 50.
        const auto before = check_custom_beat(*old);
        item.unchanged = before && before->id == beat.id && before->name == beat.name && before->at == beat.at &&
                         before->end == beat.end;
      }
      // The item's text takes over unknown keys from the old beat, while `values` gets the plain
      // beat. With an old `note` on the beat, the note is in the text but not in `expected`.
      const PlainValue value = beat_value(beat);
      item.text = yaml_item_text(merged_with_old(value, old, kBeatOrder), kBeatOrder);
      values.push_back(value);
      edit.beat_edits.push_back(std::move(item));
    }
    expected_plot["beats"] = std::move(values);
  } else if (keep_beats) {
    // Copied as it stands, including items that the reader would skip.
    expected_plot["beats"] = *old_beats;
  }

  const std::vector<PlainValue> old_columns = list_items(member(old_mapping, "columns"));
  edit.old_column_ids = mapping_item_ids(old_columns);
  PlainValue column_values = PlainValue::array();
  for (const PlotColumn& c : columns) {
    ItemEdit item;
    item.id = c.id;
    item.old_index = first_index(edit.old_column_ids, c.id);
    const PlainValue* old = item.old_index ? &old_columns[*item.old_index] : nullptr;
    if (old != nullptr) {
      // The old column is wrapped in a small `plot` mapping so that `read_plot_columns` can judge
      // it by its own rules. An item without an id or parent gives an empty list and counts as
      // changed.
      PlainValue one = PlainValue::object();
      one["columns"] = PlainValue::array({*old});
      const auto before = read_plot_columns(one);
      item.unchanged = before.size() == 1 && before.front() == c;
    }
    const PlainValue value = column_value(c);
    item.text = yaml_item_text(merged_with_old(value, old, kColumnOrder), kColumnOrder);
    column_values.push_back(value);
    edit.column_edits.push_back(std::move(item));
  }
  if (!columns.empty()) expected_plot["columns"] = std::move(column_values);
  // Goes into the edit and into `expected` alike, because `plot_text_to_save` requires these
  // entries to match.
  for (const auto& [key, value] : other_plot_entries(old_mapping)) {
    edit.other_entries.emplace_back(key, value);
    expected_plot[key] = value;
  }

  ProjectConfig expected = file.config;
  // With no structure, kept beats, columns or other entries, the whole key is removed.
  if (expected_plot.empty()) {
    expected.kept.erase("plot");
  } else {
    expected.kept["plot"] = std::move(expected_plot);
  }
  const auto edited = edit_project_yaml_block(file.text, "plot", kPlotAfter, plot_block_step(std::move(edit)));
  // The plot has its own check here, looser about unknown keys than a comparison of whole
  // configurations.
  const std::string out = plot_text_to_save(edited, expected);
  return save_and_answer(state, file.text, out, std::move(expected));
}

// The entry points from here on run the `_locked` functions under the project lock. Code that
// already holds it calls those directly.
Result<ProjectInfo> book_set(OpenProject& project, const BookPatch& patch) {
  return run_locked_operation(project, ChangeReach::Project,
                              [&](ProjectState& state) { return book_set_locked(state, patch); });
}

Result<ProjectInfo> plotlines_set(OpenProject& project, const std::vector<PlotlineDef>& plotlines) {
  return run_locked_operation(project, ChangeReach::Project,
                              [&](ProjectState& state) { return plotlines_set_locked(state, plotlines); });
}

Result<ProjectInfo> plot_set(OpenProject& project, const PlotConfig& plot) {
  return run_locked_operation(project, ChangeReach::Project,
                              [&](ProjectState& state) { return plot_set_locked(state, plot); });
}

}  // namespace vorin
