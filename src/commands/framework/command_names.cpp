/*
 * Holds the fixed list of names the front end may call and answers whether a given name is on it.
 * CommandTable draws on it twice: with_all_names gives each listed name a placeholder task, and
 * add checks every registration against it. A new command therefore needs its name here before its
 * area registers it; otherwise add logs the name and leaves the command out. A name listed here
 * with no task registered answers not_implemented.
 */
#include "commands/framework/command_names.hpp"

#include <algorithm>
#include <array>

namespace vorin {
namespace {

// The array size is kCommandCount, so the count changes together with the list. One name too many
// does not compile, but one too few does: with 168 names the last slot would be an empty
// string_view, is_command_name would accept an empty name and the table would gain an entry for
// it. A name listed twice compiles as well and fills two slots here, but the table ends up with
// one entry for both.
constexpr std::array<std::string_view, kCommandCount> kNames = {
    // Project store: projects, binder, trash, documents, assets.
    "project_create", "project_open", "project_close", "project_flush", "recent_projects", "app_capabilities",
    "project_startup", "project_startup_done", "binder_tree", "node_create", "node_move", "node_rename",
    "node_rename_file", "node_trash", "node_restore", "trash_delete", "trash_empty", "doc_read", "doc_write",
    "doc_set_meta", "recovery_save", "assets_list", "asset_add", "asset_import",
    // The shell.
    "fonts_list", "window_vibrancy_set", "pointer_show",
    // History, revision rounds and sync conflicts.
    "history_status", "history_list", "history_changes", "history_checkpoint", "history_snapshot",
    "history_compare", "history_restore", "conflicts_list", "conflict_read", "conflict_resolve", "conflicts_open",
    "conflict_compare", "conflict_acknowledge", "conflict_choose", "conflict_discard", "revision_status",
    "revision_start", "revision_end", "revision_marks", "revision_compare", "text_compare",
    // Codex, names and families (with the templates).
    "templates_list", "template_save", "codex_list", "codex_create", "codex_kind_create", "codex_kind_set",
    "codex_kind_delete", "codex_set", "codex_from_name", "codex_patterns", "mentions", "names_info",
    "names_generate", "names_shortlist", "names_shortlist_set", "names_shortlist_toggle", "family_suggest",
    "family_create", "codex_family_link", "codex_family_unlink",
    // Plot, boards and timeline.
    "plotlines_set", "plot_set", "book_set", "timeline_snapshot", "timeline_compose", "timeline_parse",
    "timeline_format", "timeline_presets", "timeline_calendar_set", "timeline_event_create",
    "timeline_event_update", "timeline_event_delete", "timeline_event_restore", "timeline_scene_set",
    "timeline_codex_set", "board_list", "board_read", "board_create", "board_save", "board_rename",
    "board_delete",
    // Search, collections and statistics.
    "targets_set", "session_status", "collections_list", "collection_save", "collection_delete",
    "collection_eval", "collection_preview", "fields_set", "stats_series", "regex_check", "search",
    "replace_preview", "replace_apply",
    // Export.
    "compile_config", "compile_config_set", "compile", "compile_reveal",
    // Import and research.
    "import_project", "research_list", "research_import", "research_add", "research_note_create",
    "research_remove", "research_open", "research_reveal", "web_clip", "web_clip_cancel", "web_clip_text",
    // AI assistant.
    "ai_overview", "ai_settings_set", "ai_key_set", "ai_key_clear", "ai_signin", "ai_signin_cancel",
    "ai_signout", "ai_models", "ai_openrouter_hosts", "ai_test", "ai_consent", "ai_consent_grant",
    "ai_consent_revoke", "ai_memory_status", "ai_memory_estimate", "ai_memory_build", "ai_memory_cancel",
    "ai_memory_read", "ai_memory_clear", "ai_mcp_info", "ai_task_estimate", "ai_task_run", "ai_task_cancel",
    "ai_place", "ai_resolve", "ai_commit", "ai_unmark", "ai_codex_candidates", "ai_codex_dismiss",
    // Packs and application services.
    "guide_open", "themes_list", "theme_import", "theme_remove", "update_status", "update_settings_set",
    "update_check", "update_install", "update_take_restart", "report_details", "report_send", "packs_status",
    "pack_download", "pack_cancel", "pack_import", "pack_remove", "pack_wasm_bytes", "pack_grammar_json",
    "pack_dict_add", "pack_dict_remove", "pack_rule_ignore", "pack_rule_restore", "thesaurus_lookup",
};

}  // namespace

// The span points at static storage, so callers may keep it and the names in it for the whole run.
std::span<const std::string_view> command_names() { return kNames; }

bool is_command_name(std::string_view name) {
  // A linear scan is enough here: CommandTable::add runs it once per registered command, while
  // looking up a task goes through the table's hash map.
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

}  // namespace vorin
