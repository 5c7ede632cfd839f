// The document open in the editor: its title and metadata, its save state and the autosave
// that keeps its text.

import { commands } from "$shared/backend";
import { autosaveHeld } from "$shared/automation/test-hook";
import type { Counts, DocMeta } from "$shared/records";
import { Autosave, type SaveState } from "./autosave";

export interface EditorSessionEvents {
  /** A save went through; the document now counts `counts`. */
  written(id: string, counts: Counts): void;
  /** A save met a file changed elsewhere; the writer's text went to `savedTo`. */
  conflict(session: EditorSession, savedTo: string): void;
}

export class EditorSession {
  readonly id: string;
  title = $state("");
  meta = $state<DocMeta | null>(null);
  save = $state<SaveState>({ kind: "saved" });
  removed = $state(false);
  readonly autosave: Autosave;
  /** Replaces the editor's text, the cursor kept in place if asked (set by the editor view). */
  setText: (body: string, keepCursor?: boolean) => void = () => {};
  /** Gives the editor the keyboard (set by the editor view while it is mounted). */
  focus: (() => void) | null = null;
  /** Selects and shows a range of the text (set by the editor view while it is mounted). */
  showRange: ((from: number, to: number) => void) | null = null;

  constructor(id: string, meta: DocMeta, body: string, hash: string, on: EditorSessionEvents) {
    this.id = id;
    this.meta = meta;
    this.title = meta.title ?? "";
    this.autosave = new Autosave(
      {
        write: (body, baseHash) => commands.docWrite(id, body, baseHash),
        recover: (body) => commands.recoverySave(id, this.title, body),
        onState: (s) => (this.save = s),
        onWritten: (_hash, counts) => on.written(id, counts),
        onConflict: (c) => on.conflict(this, c.savedTo),
        isHeld: autosaveHeld,
      },
      body,
      hash,
    );
  }
}
