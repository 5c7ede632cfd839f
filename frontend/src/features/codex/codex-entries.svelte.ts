// The codex of the open project as the page holds it: the entries, the templates,
// the entry whose sheet is open, and what the writer does with them (make an entry
// of a kind, from a template; change, rename or trash it; make, rename and delete a kind of
// their own).

import { SvelteSet } from "svelte/reactivity";
import { call, isBackendError } from "$shared/backend";
import { t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";
import type {
  CodexEntry,
  CodexKind,
  CodexKindMove,
  CodexKindPatch,
  CodexPatch,
  Ink,
  TemplateInfo,
} from "$shared/records";
import { project } from "$features/project";
import { editor } from "$features/editor";
import { mentions } from "./mentions.svelte";

class Codex {
  entries = $state<CodexEntry[]>([]);
  templates = $state<TemplateInfo[]>([]);
  /** The entry whose sheet fills the writing column, if any. */
  sheetId = $state<string | null>(null);
  /** The entry whose row is being renamed in place, if any. */
  renamingId = $state<string | null>(null);
  /** The kinds whose groups are open in the binder, by shelf key. */
  open = new SvelteSet<string>();

  entry(id: string | null): CodexEntry | null {
    return id ? (this.entries.find((e) => e.id === id) ?? null) : null;
  }

  /** A project just opened: its entries and templates, nothing shown. */
  async load(): Promise<void> {
    this.sheetId = null;
    this.open.clear();
    this.entries = [];
    try {
      this.entries = await call("codex_list");
    } catch (e) {
      // Without the codex index the list fills as entries are made.
      if (!isBackendError(e, "not_implemented")) notices.fail(e);
    }
    await this.loadTemplates();
  }

  async loadTemplates(): Promise<void> {
    await task(async () => {
      this.templates = await call("templates_list");
    });
  }

  /** A new entry list, answered by an entry command or sent with "vorin://codex-changed";
   * the editor's names follow it. */
  useEntries(entries: CodexEntry[]): void {
    this.entries = entries;
    void task(() => mentions.codexChanged(entries));
  }

  clear(): void {
    this.entries = [];
    this.templates = [];
    this.sheetId = null;
  }

  /**
   * Opens an entry as a document, once the open document let go: its body in the editor, its
   * sheet beside it. Without `id` the entry's document goes too.
   */
  async show(id: string | null): Promise<void> {
    if (editor.current && (id !== null || editor.current.id === this.sheetId) && !(await editor.close())) return;
    if (id) project.selectedId = null;
    this.sheetId = id;
    if (id) await editor.open({ id }, () => this.sheetId === id && project.selectedId === null);
  }

  /** Sets one of an entry's fields (null removes it); answers whether it was written. */
  async setField(id: string, key: string, value: string | null): Promise<boolean> {
    return task(async () => {
      await call("doc_set_meta", { id, patch: { meta: { [key]: value } } });
      this.useEntries(await call("codex_list"));
      return true;
    }, false);
  }

  /** Whether an entry is open as a document (its body in the editor). */
  get entryOpen(): boolean {
    return this.sheetId !== null && project.selectedId === null && editor.current?.id === this.sheetId;
  }

  /** Makes an entry and opens its sheet; answers its id. */
  async create(kind: CodexKind, customKind: string | null, title: string, template?: string): Promise<string | null> {
    return task(async () => {
      const made = await call("codex_create", {
        kind,
        customKind,
        title,
        aliases: [],
        ...(template === undefined ? {} : { template }),
      });
      this.useEntries(made.entries);
      void this.loadTemplates(); // the first entry may have made the templates folder
      await this.show(made.id);
      return made.id;
    }, null);
  }

  /** Sends the changes of one entry; answers whether they were kept. */
  async change(id: string, patch: CodexPatch): Promise<boolean> {
    return task(async () => {
      const changed = await call("codex_set", { id, patch });
      this.useEntries(
        this.entries.some((e) => e.id === id)
          ? this.entries.map((e) => (e.id === id ? changed : e))
          : [...this.entries, changed],
      );
      return true;
    }, false);
  }

  /** Gives an entry a new title, as a scene is renamed: its front matter changes, its file stays. */
  async rename(id: string, title: string): Promise<boolean> {
    const clean = title.trim();
    const entry = this.entry(id);
    if (!entry || clean === entry.title) return false;
    if (clean === "") {
      notices.notify(t("notice.titleEmpty", { title: entry.title }), "warn");
      return false;
    }
    return task(async () => {
      project.setTree(await call("node_rename", { id, title: clean }));
      if (editor.current?.id === id) editor.current.title = clean;
      await this.reread();
      return true;
    }, false);
  }

  /** Moves an entry to the trash, once its document let go; its sheet closes with it. */
  async trash(id: string): Promise<boolean> {
    if (editor.current?.id === id && !(await editor.close())) return false;
    return task(async () => {
      project.setTree(await call("node_trash", { id }));
      if (this.sheetId === id) this.sheetId = null;
      await this.reread();
      return true;
    }, false);
  }

  async createKind(name: string, color: Ink): Promise<string | null> {
    return task(async () => {
      const made = await call("codex_kind_create", { name, color });
      project.info = made.project;
      this.open.add(`custom:${made.id}`);
      return made.id;
    }, null);
  }

  async setKind(id: string, patch: CodexKindPatch): Promise<boolean> {
    return task(async () => {
      project.info = await call("codex_kind_set", { id, patch });
      return true;
    }, false);
  }

  async deleteKind(id: string, moveTo: CodexKindMove | null): Promise<boolean> {
    return task(async () => {
      project.info = await call("codex_kind_delete", { id, moveTo });
      // Moved entries changed their kind and path: read them again.
      await this.reread();
      return true;
    }, false);
  }

  /** Saves the open document as a template. */
  async saveTemplate(from: string, title: string): Promise<boolean> {
    return task(async () => {
      this.templates = await call("template_save", { from, title });
      return true;
    }, false);
  }

  private async reread(): Promise<void> {
    try {
      this.useEntries(await call("codex_list"));
    } catch {
      // Without the list, ask each known entry for its state.
      const fresh: CodexEntry[] = [];
      for (const e of this.entries) {
        try {
          fresh.push(await call("codex_set", { id: e.id, patch: {} }));
        } catch {
          /* gone with its kind */
        }
      }
      this.entries = fresh;
    }
  }
}

export const codex = new Codex();
