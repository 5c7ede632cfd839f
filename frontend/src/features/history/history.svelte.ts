// The History view of the open project, wired to the core and the desk: the open text is
// saved before a snapshot or a restore, a restore asks first and then feeds the binder and
// the editor, and every new version ("vorin://committed") refreshes the list.

import { commands, events } from "$shared/backend";
import { confirmation } from "$shared/dialogs/confirm.svelte";
import { dateLocale, t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import { momentText } from "$shared/moment";
import type { Version } from "$shared/records";
import { project } from "$features/project";
import { editor } from "$features/editor";
import { HistoryPanel, type HistoryDoc } from "./history-panel.svelte";
import { restoreQuestion } from "./history-view";

/** When a version was made, in the interface's language: "18 Dec 2026, 14:05". */
export function versionTime(v: Version): string {
  return momentText(v.at);
}

/** The hour a version was made, for the list under its day's heading. */
export function versionClock(v: Version): string {
  const d = new Date(v.at);
  if (Number.isNaN(d.getTime())) return v.at;
  return d.toLocaleTimeString(dateLocale(), { hour: "2-digit", minute: "2-digit" });
}

async function confirmRestore(v: Version, doc: HistoryDoc | null): Promise<boolean> {
  const q = restoreQuestion(versionTime(v), doc);
  return confirmation.ask(t(q.title.key, q.title.params), t(q.body.key, q.body.params), t(q.action.key, q.action.params));
}

export const history = new HistoryPanel(
  {
    status: () => commands.historyStatus(),
    list: (id) => commands.historyList(id),
    changes: (version) => commands.historyChanges(version),
    snapshot: (title) => commands.historySnapshot(title),
    compare: (id, from, granularity) => commands.historyCompare(id, from, granularity),
    restore: (version, id) => commands.historyRestore(version, id),
  },
  {
    saveText: () => editor.saveOpenText(),
    confirmRestore,
    restored: (result) => {
      project.setTree(result.tree);
      void editor.restored(result.changed.map((c) => c.id));
      notices.notify(result.version || result.changed.length ? t("history.restored") : t("history.restoredNothing"));
    },
    fail: (e) => notices.fail(e),
  },
);

/** Opens the History view on the open document, or on the project when none is open. */
export function showHistory(): void {
  const ed = editor.current;
  void history.show(ed ? { id: ed.id, title: ed.title } : null);
}

/** Follows new versions while the page lives; answers the function that stops. */
export function followCommits(): () => void {
  return events.committed(() => void history.refresh());
}
