// The state of the desk and what the writer can do with it: the open project,
// the binder, the open editor, notices and dialogs. Components read `desk` and
// call the actions; every call to the core goes through the backend module.

import { SvelteSet } from "svelte/reactivity";
import { commands, events, isBackendError, shell, toBackendError, type BackendError } from "./backend";
import { Autosave, type SaveState } from "./autosave";
import { ancestorIds, creationPoint, locate, withDocCounts, type MoveTarget } from "./binder-ops";
import { ConflictNotices } from "./conflict-notices";
import { MetaQueue } from "./meta-queue";
import { t } from "./locale.svelte";
import type { MessageKey } from "./i18n";
import type {
  BinderNode,
  BinderTree,
  Counts,
  DocMeta,
  MetaPatch,
  NodeKind,
  OpenProgress,
  ProjectInfo,
  ProjectSnapshot,
  SessionStatus,
} from "./records";
import { autosaveHeld, takeDialogAnswer } from "./test-hook";
import { runClose, singleFlight, BlurCheckpoint } from "./window-life";

export type Tone = "info" | "warn" | "error";
export interface Notice {
  id: number;
  text: string;
  tone: Tone;
}

/** The document open in the editor. */
export class EditorSession {
  readonly id: string;
  title = $state("");
  meta = $state<DocMeta | null>(null);
  save = $state<SaveState>({ kind: "saved" });
  removed = $state(false);
  readonly autosave: Autosave;
  /** Replaces the editor's text (set by the editor view). */
  setText: (body: string) => void = () => {};

  constructor(id: string, meta: DocMeta, body: string, hash: string) {
    this.id = id;
    this.meta = meta;
    this.title = meta.title ?? "";
    this.autosave = new Autosave(
      {
        write: (body, baseHash) => commands.docWrite(id, body, baseHash),
        recover: (body) => commands.recoverySave(id, this.title, body),
        onState: (s) => (this.save = s),
        onWritten: (_hash, counts) => desk.docCountsChanged(id, counts),
        onConflict: (c) => desk.openConflict(this, c.savedTo),
        isHeld: autosaveHeld,
      },
      body,
      hash,
    );
  }
}

interface ConfirmRequest {
  title: string;
  body: string;
  action: string;
  resolve(ok: boolean): void;
}

interface ConflictRequest {
  session: EditorSession;
  savedTo: string;
}

class Desk {
  project = $state<ProjectInfo | null>(null);
  tree = $state<BinderTree | null>(null);
  selectedId = $state<string | null>(null);
  expanded = new SvelteSet<string>();
  editor = $state<EditorSession | null>(null);
  editorLoading = $state(false);
  liveCounts = $state<Counts>({ words: 0, chars: 0 });
  selectionCounts = $state<Counts | null>(null);
  session = $state<SessionStatus | null>(null);
  opening = $state<{ title: string; progress: OpenProgress | null } | null>(null);
  renamingId = $state<string | null>(null);
  binderOpen = $state(true);
  inspectorOpen = $state(true);
  focusMode = $state(false);
  binderWidth = $state(264);
  inspectorWidth = $state(300);
  notices = $state<Notice[]>([]);
  confirm = $state<ConfirmRequest | null>(null);
  conflict = $state<ConflictRequest | null>(null);

  readonly meta = new MetaQueue({
    send: (id, patch) => commands.docSetMeta(id, patch),
    onSaved: (m) => this.metaSaved(m),
    onError: (_id, e) => this.fail(e),
  });
  private pending = new Set<Promise<unknown>>();
  private noticeSeq = 0;
  private quietOnce = new Set<string>();
  private treeRefresh: ReturnType<typeof setTimeout> | null = null;
  readonly conflicts = new ConflictNotices({
    show: (info) => this.notify(t("notice.syncConflict", { title: info.title }), "warn"),
  });
  readonly blur = new BlurCheckpoint({
    flushEditors: () => this.flushEditors(true),
    projectOpen: () => this.project !== null,
    checkpoint: () => commands.historyCheckpoint("blur"),
  });

  // ----- notices and errors -------------------------------------------------

  notify(text: string, tone: Tone = "info", ms = 6000): void {
    const id = ++this.noticeSeq;
    this.notices = [...this.notices.filter((n) => n.text !== text), { id, text, tone }];
    if (ms > 0) setTimeout(() => this.dismiss(id), ms);
  }

  dismiss(id: number): void {
    this.notices = this.notices.filter((n) => n.id !== id);
  }

  errorText(e: BackendError): string {
    if (e.kind === "not_implemented") return t("notice.notImplemented");
    return t(("error." + e.kind) as MessageKey, { message: e.message });
  }

  /** Shows a failure in plain words; a command not built yet gets one quiet notice. */
  fail(raw: unknown): void {
    const e = toBackendError("", raw);
    if (e.kind === "not_implemented") {
      if (this.quietOnce.has(e.command)) return;
      this.quietOnce.add(e.command);
      this.notify(t("notice.notImplemented"), "info", 4000);
      return;
    }
    console.error("[vorin]", e.command, e.kind, e.message);
    this.notify(this.errorText(e), "error", 9000);
  }

  private track<T>(p: Promise<T>): Promise<T> {
    this.pending.add(p);
    void p.finally(() => this.pending.delete(p)).catch(() => {});
    return p;
  }

  confirmAction(title: string, body: string, action: string): Promise<boolean> {
    return new Promise((resolve) => {
      this.confirm = {
        title,
        body,
        action,
        resolve: (ok) => {
          this.confirm = null;
          resolve(ok);
        },
      };
    });
  }

  // ----- projects -----------------------------------------------------------

  private listening: Array<() => void> = [];

  startListening(): void {
    if (this.listening.length) return;
    this.listening = [
      events.openProgress((p) => {
        if (this.opening) this.opening.progress = p;
      }),
      events.externalChange((c) => void this.externalChange(c)),
      events.projectReloaded((s) => this.useSnapshot(s, false)),
      events.syncConflict((list) => this.conflicts.syncConflict(list)),
      events.conflictArrival((a) => this.conflicts.arrival(a)),
    ];
  }

  private useSnapshot(s: ProjectSnapshot, fresh: boolean): void {
    this.project = s.project;
    this.tree = s.tree;
    if (fresh) {
      this.expanded.clear();
      this.expanded.add(s.tree.manuscript.id);
      for (const child of s.tree.manuscript.children) if (child.kind === "folder") this.expanded.add(child.id);
      this.selectedId = null;
      this.conflicts.reset();
      void this.refreshSession();
    } else if (this.selectedId && !locate(s.tree, this.selectedId)) {
      this.selectedId = null;
    }
  }

  openProject(path: string, title: string): Promise<boolean> {
    return this.enterProject(title, () => commands.projectOpen(path));
  }

  createProject(path: string, title: string): Promise<boolean> {
    return this.enterProject(title, () => commands.projectCreate(path, title));
  }

  /** Lets the current editor go, then opens or creates with progress shown. */
  private async enterProject(title: string, load: () => Promise<ProjectSnapshot>): Promise<boolean> {
    if (!(await this.closeEditor())) return false;
    this.opening = { title, progress: null };
    try {
      this.useSnapshot(await load(), true);
      return true;
    } catch (e) {
      this.fail(e);
      return false;
    } finally {
      this.opening = null;
    }
  }

  /** A native dialog, unless a test queued the answer. */
  async dialog(open: () => Promise<string | null>): Promise<string | null> {
    const queued = takeDialogAnswer();
    if (queued !== undefined) return queued;
    try {
      return await open();
    } catch (e) {
      this.fail(e);
      return null;
    }
  }

  async refreshSession(): Promise<void> {
    if (!this.project) return;
    try {
      this.session = await commands.sessionStatus("app_opened");
    } catch (e) {
      this.session = null;
      if (!isBackendError(e, "not_implemented") && !isBackendError(e, "no_project")) console.error("[vorin] session", e);
    }
  }

  // ----- binder -------------------------------------------------------------

  node(id: string | null): BinderNode | null {
    if (!id || !this.tree) return null;
    return locate(this.tree, id)?.node ?? null;
  }

  private setTree(tree: BinderTree): void {
    this.tree = tree;
    if (this.selectedId && !locate(tree, this.selectedId)) this.selectedId = null;
  }

  async refreshTree(): Promise<void> {
    try {
      this.setTree(await commands.binderTree());
    } catch (e) {
      this.fail(e);
    }
  }

  private refreshTreeSoon(): void {
    if (this.treeRefresh) clearTimeout(this.treeRefresh);
    this.treeRefresh = setTimeout(() => {
      this.treeRefresh = null;
      void this.refreshTree();
    }, 250);
  }

  docCountsChanged(id: string, counts: Counts): void {
    if (this.tree) this.tree = withDocCounts(this.tree, id, counts);
    void this.refreshSession();
  }

  toggle(id: string, open?: boolean): void {
    const want = open ?? !this.expanded.has(id);
    if (want) this.expanded.add(id);
    else this.expanded.delete(id);
  }

  reveal(id: string): void {
    if (!this.tree) return;
    for (const a of ancestorIds(this.tree, id)) this.expanded.add(a);
  }

  /** Selects a node; a document opens in the editor once the current one let go. */
  async select(id: string | null): Promise<void> {
    if (id === this.selectedId) return;
    if (this.editor && this.editor.id !== id && !(await this.closeEditor())) return;
    this.selectedId = id;
    const node = this.node(id);
    if (node && node.kind === "doc") await this.openEditor(node);
  }

  private async openEditor(node: BinderNode): Promise<void> {
    this.editorLoading = true;
    try {
      const read = await commands.docRead(node.id);
      if (this.selectedId !== node.id) return;
      this.editor = new EditorSession(node.id, read.meta, read.body, read.hash);
    } catch (e) {
      this.fail(e);
    } finally {
      this.editorLoading = false;
    }
  }

  /** Saves and lets the editor go; false when its text could not be kept. */
  async closeEditor(): Promise<boolean> {
    const ed = this.editor;
    if (!ed) return true;
    await ed.autosave.flush();
    if (!ed.autosave.canClose()) {
      this.notify(t("notice.saveFirst", { title: ed.title }), "warn");
      return false;
    }
    ed.autosave.dispose();
    if (this.editor === ed) this.editor = null;
    return true;
  }

  async create(kind: NodeKind): Promise<void> {
    if (!this.tree) return;
    const where = creationPoint(this.tree, this.selectedId);
    const title = kind === "doc" ? t("binder.untitledDocument") : t("binder.untitledFolder");
    try {
      const made = await commands.nodeCreate({ parent: where.parent, kind, title, index: where.index });
      this.setTree(made.tree);
      this.expanded.add(where.parent);
      // Named before its editor opens, so the editor leaves the focus to the name field.
      this.renamingId = made.id;
      await this.select(made.id);
    } catch (e) {
      this.fail(e);
    }
  }

  async rename(id: string, title: string): Promise<void> {
    const clean = title.trim();
    const node = this.node(id);
    if (!node || clean === "" || clean === node.title) return;
    try {
      this.setTree(await this.track(commands.nodeRename(id, clean)));
      if (this.editor?.id === id) this.editor.title = clean;
    } catch (e) {
      this.fail(e);
    }
  }

  async renameFile(id: string): Promise<void> {
    try {
      this.setTree(await commands.nodeRenameFile(id));
    } catch (e) {
      this.fail(e);
    }
  }

  async move(id: string, to: MoveTarget): Promise<void> {
    try {
      this.setTree(await commands.nodeMove(id, to.parent, to.index));
      this.expanded.add(to.parent);
    } catch (e) {
      this.fail(e);
    }
  }

  async trash(id: string): Promise<void> {
    if (!this.tree || id === this.tree.manuscript.id) return;
    if (this.editor && this.tree && locate(this.tree, id) && this.editorWithin(id)) {
      if (!(await this.closeEditor())) return;
    }
    try {
      this.setTree(await commands.nodeTrash(id));
    } catch (e) {
      this.fail(e);
    }
  }

  private editorWithin(id: string): boolean {
    if (!this.editor || !this.tree) return false;
    const at = locate(this.tree, id);
    if (!at) return false;
    const walk = (n: BinderNode): boolean => n.id === this.editor!.id || n.children.some(walk);
    return walk(at.node);
  }

  async restore(id: string): Promise<void> {
    try {
      this.setTree(await commands.nodeRestore(id));
      this.reveal(id);
    } catch (e) {
      this.fail(e);
    }
  }

  async deleteForever(id: string): Promise<void> {
    const node = this.node(id);
    if (!node) return;
    const ok = await this.confirmAction(
      t("confirm.deleteTitle", { title: node.title }),
      t("confirm.deleteBody"),
      t("confirm.deleteAction"),
    );
    if (!ok) return;
    if (this.editorWithin(id)) {
      this.editor?.autosave.dispose();
      this.editor = null;
    }
    try {
      const done = await commands.trashDelete(id);
      this.setTree(done.tree);
      this.notify(t("notice.deleted"));
      if (done.kept.length > 0) this.notify(t("notice.keptFiles", { count: done.kept.length }), "warn", 12000);
    } catch (e) {
      this.fail(e);
    }
  }

  // ----- metadata -----------------------------------------------------------

  editMeta(id: string, patch: MetaPatch): void {
    void this.meta.edit(id, patch);
  }

  private metaSaved(m: DocMeta): void {
    if (this.editor?.id === m.id) this.editor.meta = m;
    this.refreshTreeSoon();
  }

  async settleMeta(): Promise<void> {
    await this.meta.settle();
    await Promise.allSettled([...this.pending]);
  }

  // ----- outside changes and conflicts -----------------------------------------

  private async externalChange(c: { kind: string; id?: string; hash?: string }): Promise<void> {
    this.refreshTreeSoon();
    const ed = this.editor;
    if (!ed || c.id !== ed.id) return;
    if (c.kind === "doc_removed") {
      ed.removed = true;
      return;
    }
    if (c.kind !== "doc_modified" || !c.hash) return;
    if (ed.autosave.externalChange(c.hash) !== "reload") return;
    try {
      const read = await commands.docRead(ed.id);
      // The writer may have started typing meanwhile: their text stays.
      if (this.editor !== ed || ed.autosave.dirty) return;
      ed.autosave.reload(read.body, read.hash);
      ed.meta = read.meta;
      ed.title = read.meta.title ?? ed.title;
      ed.setText(read.body);
      this.notify(t("notice.reloaded", { title: ed.title }));
    } catch (e) {
      this.fail(e);
    }
  }

  openConflict(session: EditorSession, savedTo: string): void {
    this.conflicts.claim(savedTo);
    this.conflict = { session, savedTo };
  }

  // ----- saving, closing and focus -------------------------------------------

  async flushEditors(auto = false): Promise<void> {
    if (this.editor) await this.editor.autosave.flush(auto);
  }

  private closeSteps = singleFlight(() =>
    runClose({
      blurActive: () => (document.activeElement as HTMLElement | null)?.blur?.(),
      settleMeta: () => this.settleMeta(),
      closeEditors: async () => {
        const ed = this.editor;
        if (!ed) return true;
        await ed.autosave.flush();
        if (ed.autosave.canClose()) return true;
        this.notify(t("notice.closeBlocked", { title: ed.title }), "warn", 10000);
        return false;
      },
      hooks: [() => this.blur.cancel(), () => this.saveLayout()],
      destroy: async () => {
        await shell.close();
      },
    }),
  );

  /** The window's close: settle everything, then let the window go. */
  requestClose(): Promise<boolean> {
    return this.closeSteps();
  }

  // ----- layout ---------------------------------------------------------------

  async loadLayout(): Promise<void> {
    try {
      const saved = await shell.kvGet<{ binder?: number; inspector?: number; binderOpen?: boolean; inspectorOpen?: boolean }>(
        "layout",
      );
      if (saved && typeof saved === "object") {
        if (typeof saved.binder === "number") this.binderWidth = clamp(saved.binder, 180, 520);
        if (typeof saved.inspector === "number") this.inspectorWidth = clamp(saved.inspector, 220, 520);
        if (typeof saved.binderOpen === "boolean") this.binderOpen = saved.binderOpen;
        if (typeof saved.inspectorOpen === "boolean") this.inspectorOpen = saved.inspectorOpen;
      }
    } catch {
      /* the default layout */
    }
  }

  async saveLayout(): Promise<void> {
    try {
      await shell.kvSet("layout", {
        binder: this.binderWidth,
        inspector: this.inspectorWidth,
        binderOpen: this.binderOpen,
        inspectorOpen: this.inspectorOpen,
      });
    } catch {
      /* not kept: the next start uses the default layout */
    }
  }
}

function clamp(n: number, lo: number, hi: number): number {
  return Math.min(hi, Math.max(lo, n));
}

export const desk = new Desk();
