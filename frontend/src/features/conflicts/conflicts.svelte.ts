// Sync conflicts: the dialog of a save that met a file changed elsewhere, and one notice per
// conflict copy found in the project.

import { t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import type { EditorSession } from "../editor/editor-session.svelte";
import { ConflictNotices } from "./conflict-notices";

export interface ConflictRequest {
  session: EditorSession;
  savedTo: string;
}

class Conflicts {
  /** The conflict the dialog shows, if any. */
  request = $state<ConflictRequest | null>(null);
  readonly found = new ConflictNotices({
    show: (info) => notices.notify(t("notice.syncConflict", { title: info.title }), "warn"),
  });

  /** A save of `session` met a conflict; its copy went to `savedTo`. */
  open(session: EditorSession, savedTo: string): void {
    this.found.claim(savedTo);
    this.request = { session, savedTo };
  }

  /** The writer chose; the dialog of `request` goes (unless a newer conflict replaced it). */
  done(request: ConflictRequest): void {
    if (this.request === request) this.request = null;
  }
}

export const conflicts = new Conflicts();
