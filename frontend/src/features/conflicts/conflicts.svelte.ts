// Sync conflicts: the dialog of a save that met a file changed elsewhere, and one notice per
// conflict copy found in the project.

import { t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import { type EditorSession } from "$features/editor";
import type { ConflictResolved } from "$shared/records";
import { ConflictCenter } from "./conflict-center.svelte";
import { ConflictNotices } from "./conflict-notices";

/** What the desk does after a resolution; set by the desk. */
export const conflictHooks = {
  resolved: (_result: ConflictResolved): void => {},
  reloadProject: (): void | Promise<void> => {},
};

/** The notice shown for each conflict found, by conflict id. */
const noticeOf = new Map<string, number>();

/** The conflict list and the compare view. */
export const conflictCenter = new ConflictCenter({
  resolved: (result) => conflictHooks.resolved(result),
  reloadProject: () => conflictHooks.reloadProject(),
  // A resolved conflict's notice goes with it.
  listed: (list) => {
    const open = new Set(list.conflicts.map((c) => c.id));
    for (const [id, notice] of noticeOf) {
      if (open.has(id)) continue;
      notices.dismiss(notice);
      noticeOf.delete(id);
    }
  },
});

export interface ConflictRequest {
  session: EditorSession;
  savedTo: string;
}

class Conflicts {
  /** The conflict the dialog shows, if any. */
  request = $state<ConflictRequest | null>(null);
  readonly found = new ConflictNotices({
    show: (info) =>
      noticeOf.set(
        info.id,
        notices.notify(t("notice.syncConflict", { title: info.title }), "warn", 0, {
          label: t("conflicts.compare"),
          run: () => conflictCenter.showConflict(info.id),
        }),
      ),
  });

  /** A save of `session` met a conflict; its copy went to `savedTo`. */
  open(session: EditorSession, savedTo: string): void {
    this.found.claim(savedTo);
    conflictCenter.rememberTyped(savedTo, session.autosave.body);
    this.request = { session, savedTo };
  }

  /** The writer chose; the dialog of `request` goes (unless a newer conflict replaced it). */
  done(request: ConflictRequest): void {
    if (this.request === request) this.request = null;
  }
}

export const conflicts = new Conflicts();
