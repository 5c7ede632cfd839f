// The editor: the document open in it, its live counts, the writing session's count and
// focus mode.

import { commands, isBackendError } from "$shared/backend";
import { t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";
import type { BinderNode, Counts, ExternalChange, SessionStatus } from "$shared/records";
import { conflicts } from "$features/conflicts";
import { project, isWithin, locate } from "$features/project";
import { EditorSession } from "./editor-session.svelte";

class Editor {
  current = $state<EditorSession | null>(null);
  loading = $state(false);
  liveCounts = $state<Counts>({ words: 0, chars: 0 });
  selectionCounts = $state<Counts | null>(null);
  /** The selected span of the open text (UTF-16 positions of its body); null when nothing is selected. */
  selection = $state<{ id: string; from: number; to: number } | null>(null);
  /** The writing session's counts (status line). */
  sessionStatus = $state<SessionStatus | null>(null);
  focusMode = $state(false);
  /** The document whose editor takes the keyboard when it opens (Enter or a double-click on
   * its row); a plain click leaves the keyboard in the binder. */
  private focusFor: string | null = null;

  /**
   * Saves the open text before the core reads the stored documents (a restore, a search);
   * false, with a notice, when it could not be kept.
   */
  async saveOpenText(): Promise<boolean> {
    const ed = this.current;
    if (!ed) return true;
    await this.flush();
    if (ed.autosave.canClose()) return true;
    notices.notify(t("notice.saveFirst", { title: ed.title }), "warn");
    return false;
  }

  /** The range to show in the editor of a document once it opens (a search hit). */
  private rangeFor: { id: string; from: number; to: number } | null = null;

  /** Shows a range of the body of `id`: at once when its editor is open, else when it opens. */
  showRange(id: string, from: number, to: number): void {
    if (this.current?.id === id && this.current.showRange) {
      this.current.showRange(from, to);
      this.rangeFor = null;
    } else {
      this.rangeFor = { id, from, to };
    }
  }

  /** The range waiting for the editor of `id`, just mounted (taken once). */
  takeRange(id: string): { from: number; to: number } | null {
    const wanted = this.rangeFor?.id === id ? this.rangeFor : null;
    if (wanted) this.rangeFor = null;
    return wanted;
  }

  /** Asks for the keyboard in the editor of `id`: at once when it is open, else when it opens. */
  focusText(id: string): void {
    if (this.current?.id === id && this.current.focus) this.current.focus();
    else this.focusFor = id;
  }

  /** Whether the editor of `id`, just mounted, was asked for the keyboard (asked once). */
  takeFocusRequest(id: string): boolean {
    const wanted = this.focusFor === id;
    if (wanted) this.focusFor = null;
    return wanted;
  }

  /**
   * Opens a document, unless the selection moved on while it was read; a document outside
   * the binder's tree (a codex entry) says itself when it is still wanted (`still`).
   */
  async open(node: Pick<BinderNode, "id">, still: () => boolean = () => project.selectedId === node.id): Promise<void> {
    this.loading = true;
    await task(async () => {
      const read = await commands.docRead(node.id);
      if (!still()) return;
      this.current = new EditorSession(node.id, read.meta, read.body, read.hash, {
        written: (id, counts) => {
          project.applyDocCounts(id, counts);
          void this.refreshSession();
        },
        conflict: (session, savedTo) => conflicts.open(session, savedTo),
      });
    });
    this.loading = false;
  }

  /** Saves and lets the document go; false when its text could not be kept. */
  async close(): Promise<boolean> {
    const ed = this.current;
    if (!ed) return true;
    await ed.autosave.flush();
    if (!ed.autosave.canClose()) {
      notices.notify(t("notice.saveFirst", { title: ed.title }), "warn");
      return false;
    }
    ed.autosave.dispose();
    if (this.current === ed) this.current = null;
    return true;
  }

  /** The window's close step: saves; false (and the window stays) when the text is not kept. */
  async closeForWindow(): Promise<boolean> {
    const ed = this.current;
    if (!ed) return true;
    await ed.autosave.flush();
    if (ed.autosave.canClose()) return true;
    notices.notify(t("notice.closeBlocked", { title: ed.title }), "warn", 10000);
    return false;
  }

  /** Lets the document go without saving (it is being deleted). */
  discard(): void {
    this.current?.autosave.dispose();
    this.current = null;
  }

  /** Whether the open document is the node `id` or inside it. */
  isWithin(id: string): boolean {
    if (!this.current || !project.tree) return false;
    const at = locate(project.tree, id);
    return at !== null && isWithin(at.node, this.current.id);
  }

  async flush(auto = false): Promise<void> {
    if (this.current) await this.current.autosave.flush(auto);
  }

  async refreshSession(): Promise<void> {
    if (!project.info) return;
    try {
      this.sessionStatus = await commands.sessionStatus("app_opened");
    } catch (e) {
      this.sessionStatus = null;
      if (!isBackendError(e, "not_implemented") && !isBackendError(e, "no_project")) console.error("[vorin] session", e);
    }
  }

  /** The open document changed or went on disk: reloaded when the writer has nothing unsaved. */
  async externalChange(c: ExternalChange): Promise<void> {
    const ed = this.current;
    if (!ed || c.kind === "tree_changed" || c.id !== ed.id) return;
    if (c.kind === "doc_removed") {
      ed.removed = true;
      return;
    }
    if (!c.hash) return;
    if (ed.autosave.externalChange(c.hash) !== "reload") return;
    if (await this.takeFromDisk(ed)) notices.notify(t("notice.reloaded", { title: ed.title }));
  }

  /**
   * A restore rewrote the documents `changed` (the open text was saved before it): the open
   * one takes its text from disk when among them, and goes when the restore removed it.
   */
  async restored(changed: readonly string[]): Promise<void> {
    const ed = this.current;
    if (!ed) return;
    if (project.tree && !locate(project.tree, ed.id)) {
      this.discard();
      return;
    }
    if (changed.includes(ed.id)) await this.takeFromDisk(ed);
  }

  /**
   * Another view (the timeline) changed documents' front matter: the open document's fields
   * are read again; its text, which the change left alone, stays as the writer has it.
   */
  async metaChanged(): Promise<void> {
    const ed = this.current;
    if (!ed) return;
    await task(async () => {
      const read = await commands.docRead(ed.id);
      if (this.current !== ed) return;
      ed.meta = read.meta;
      ed.title = read.meta.title ?? ed.title;
    });
  }

  /** Reads the open document again into the editor; false when the writer's text stayed. */
  private async takeFromDisk(ed: EditorSession): Promise<boolean> {
    return task(async () => {
      const read = await commands.docRead(ed.id);
      // The writer may have started typing meanwhile: their text stays.
      if (this.current !== ed || ed.autosave.dirty) return false;
      ed.autosave.reload(read.body, read.hash);
      ed.meta = read.meta;
      ed.title = read.meta.title ?? ed.title;
      ed.setText(read.body);
      return true;
    }, false);
  }
}

export const editor = new Editor();
