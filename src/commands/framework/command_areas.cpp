/*
 * Builds the one command table of the process: every known name starts out answering
 * not_implemented, then each area overwrites the entries it has built.
 */
#include "commands/framework/command_areas.hpp"

namespace vorin {

const CommandTable& app_command_table() {
  // Initialising a local static is thread-safe, and the table is const afterwards, so concurrent
  // lookups need no lock.
  static const CommandTable table = [] {
    // Has to come first, since the area calls replace these placeholders by name.
    CommandTable t = CommandTable::with_all_names();
    add_project_commands(t);
    add_doc_commands(t);
    add_binder_commands(t);
    add_trash_commands(t);
    add_project_open_commands(t);
    add_asset_commands(t);
    add_template_commands(t);
    add_history_commands(t);
    add_mention_commands(t);
    add_codex_entry_commands(t);
    add_import_commands(t);
    add_research_commands(t);
    add_revision_commands(t);
    add_names_commands(t);
    add_family_commands(t);
    add_search_commands(t);
    add_stats_commands(t);
    add_collection_commands(t);
    add_plot_commands(t);
    add_board_commands(t);
    add_compile_commands(t);
    add_timeline_commands(t);
    add_conflict_commands(t);
    add_clip_commands(t);
    add_ai_commands(t);
    add_language_pack_commands(t);
    add_guide_commands(t);
    add_theme_commands(t);
    add_report_commands(t);
    add_update_commands(t);
    return t;
  }();
  return table;
}

}  // namespace vorin
