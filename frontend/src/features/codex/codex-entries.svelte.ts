// The codex of the open project as the page holds it: the entries, the templates,
// the entry whose sheet is open, and what the writer does with them (make an entry
// of a kind, from a template; change it; make, rename and delete a kind of their own).

import { SvelteSet } from "svelte/reactivity";
import { invoke, isBackendError } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";
import type {
  CodexCreated,
  CodexEntry,
  CodexKind,
  CodexKindMade,
  CodexKindMove,
  CodexKindPatch,
  CodexPatch,
  Ink,
  ProjectInfo,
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
      this.entries = await invoke<CodexEntry[]>("codex_list");
    } catch (e) {
      // Without the codex index the list fills as entries are made.
      if (!isBackendError(e, "not_implemented")) notices.fail(e);
    }
    await this.loadTemplates();
  }

  async loadTemplates(): Promise<void> {
    await task(async () => {
      this.templates = await invoke<TemplateInfo[]>("templates_list");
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

  /** Opens an entry's sheet, once the open document let go. */
  async show(id: string | null): Promise<void> {
    if (id && editor.current && !(await editor.close())) return;
    if (id) project.selectedId = null;
    this.sheetId = id;
  }

  /** Makes an entry and opens its sheet; answers its id. */
  async create(kind: CodexKind, customKind: string | null, title: string, template?: string): Promise<string | null> {
    return task(async () => {
      const made = await invoke<CodexCreated>("codex_create", {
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
      const changed = await invoke<CodexEntry>("codex_set", { id, patch });
      this.useEntries(
        this.entries.some((e) => e.id === id)
          ? this.entries.map((e) => (e.id === id ? changed : e))
          : [...this.entries, changed],
      );
      return true;
    }, false);
  }

  async createKind(name: string, color: Ink): Promise<string | null> {
    return task(async () => {
      const made = await invoke<CodexKindMade>("codex_kind_create", { name, color });
      project.info = made.project;
      this.open.add(`custom:${made.id}`);
      return made.id;
    }, null);
  }

  async setKind(id: string, patch: CodexKindPatch): Promise<boolean> {
    return task(async () => {
      project.info = await invoke<ProjectInfo>("codex_kind_set", { id, patch });
      return true;
    }, false);
  }

  async deleteKind(id: string, moveTo: CodexKindMove | null): Promise<boolean> {
    return task(async () => {
      project.info = await invoke<ProjectInfo>("codex_kind_delete", { id, moveTo });
      // Moved entries changed their kind and path: read them again.
      await this.reread();
      return true;
    }, false);
  }

  /** Saves the open document as a template. */
  async saveTemplate(from: string, title: string): Promise<boolean> {
    return task(async () => {
      this.templates = await invoke<TemplateInfo[]>("template_save", { from, title });
      return true;
    }, false);
  }

  private async reread(): Promise<void> {
    try {
      this.useEntries(await invoke<CodexEntry[]>("codex_list"));
    } catch {
      // Without the list, ask each known entry for its state.
      const fresh: CodexEntry[] = [];
      for (const e of this.entries) {
        try {
          fresh.push(await invoke<CodexEntry>("codex_set", { id: e.id, patch: {} }));
        } catch {
          /* gone with its kind */
        }
      }
      this.entries = fresh;
    }
  }
}

export const codex = new Codex();
