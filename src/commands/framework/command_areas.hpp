#pragma once
// The program's command table: every command name, with the commands of each
// built area in place. A new area adds its `add_<area>_commands` here and in
// command_areas.cpp.

#include "commands/framework/command_table.hpp"

namespace vorin {

void add_project_commands(CommandTable& table);
void add_doc_commands(CommandTable& table);
void add_binder_commands(CommandTable& table);
void add_trash_commands(CommandTable& table);
void add_project_open_commands(CommandTable& table);
void add_asset_commands(CommandTable& table);
void add_template_commands(CommandTable& table);
void add_history_commands(CommandTable& table);
void add_mention_commands(CommandTable& table);
void add_codex_entry_commands(CommandTable& table);
void add_import_commands(CommandTable& table);
void add_research_commands(CommandTable& table);
void add_revision_commands(CommandTable& table);
void add_names_commands(CommandTable& table);
void add_family_commands(CommandTable& table);
void add_search_commands(CommandTable& table);
void add_stats_commands(CommandTable& table);
void add_collection_commands(CommandTable& table);
void add_plot_commands(CommandTable& table);
void add_board_commands(CommandTable& table);
void add_compile_commands(CommandTable& table);
void add_timeline_commands(CommandTable& table);
void add_conflict_commands(CommandTable& table);
void add_clip_commands(CommandTable& table);
void add_language_pack_commands(CommandTable& table);
void add_ai_commands(CommandTable& table);
void add_guide_commands(CommandTable& table);
void add_theme_commands(CommandTable& table);
void add_report_commands(CommandTable& table);
void add_update_commands(CommandTable& table);

// Built once, on first use.
const CommandTable& app_command_table();

}  // namespace vorin
