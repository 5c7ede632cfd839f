/*
 * Stores the restore journal as one JSON file under a fixed path, and reads and removes it there.
 */
#include "core/history/restore_journal.hpp"

#include "platform/json/json_io.hpp"

namespace vorin {

std::string restore_journal_path() {
  return std::string(kRestoreJournalFolder) + "/" + std::string(kRestoreJournalName);
}

Status write_restore_journal(ProjectFiles& files, const RestoreJournal& journal) {
  // The folder comes first, since the file is written into it.
  TRY(project_files_create_dirs_synced(files, kRestoreJournalFolder));
  return project_files_write_recorded(files, restore_journal_path(), to_json_string(journal, JsonLayout::pretty));
}

Result<std::optional<RestoreJournal>> read_restore_journal(const ProjectFiles& files) {
  const std::string path = restore_journal_path();
  auto text = TRY(project_files_read_opt(files, path));
  // A missing file is the normal case and not an error; a file that does not parse is reported
  // with its absolute path.
  if (!text) return std::optional<RestoreJournal>();
  auto journal = read_json_text<RestoreJournal>(*text);
  if (!journal.ok()) return AppError::format(project_files_abs_path(files, path).string(), journal.error().text());
  return std::optional<RestoreJournal>(std::move(journal).value());
}

Status remove_restore_journal(ProjectFiles& files) {
  TRY(project_files_remove_file(files, restore_journal_path()));
  // Flushes the folder after the removal, so that the journal does not come back after a power
  // loss.
  return project_files_sync_dir(files, kRestoreJournalFolder);
}

}  // namespace vorin
