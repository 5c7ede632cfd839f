// The binder: which folders are open, the node being renamed, and what the writer does with
// the tree (select, create, rename, move, trash, restore, delete for good).

import { SvelteSet } from "svelte/reactivity";
import { commands, shell } from "$shared/backend";
import { confirmation } from "$shared/dialogs/confirm.svelte";
import { t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";
import type { BinderNode, BinderTree, NodeKind } from "$shared/records";
import { project, ancestorIds, isWithin, locate } from "$features/project";
import { editor } from "$features/editor";
import { creationPoint, type MoveTarget } from "./binder-ops";
import { EarlyKeys } from "./early-keys";

/** What the desk does when the writer chooses a document; set by the desk. */
export const binderHooks = {
  documentChosen: (_id: string): void => {},
};

class Binder {
  expanded = new SvelteSet<string>();
  renamingId = $state<string | null>(null);
  private pending = new Set<Promise<unknown>>();

  /** A project just opened: the manuscript and its top folders open, nothing selected. */
  resetFor(tree: BinderTree): void {
    this.expanded.clear();
    this.expanded.add(tree.manuscript.id);
    for (const child of tree.manuscript.children) if (child.kind === "folder") this.expanded.add(child.id);
    project.selectedId = null;
  }

  toggle(id: string, open?: boolean): void {
    const want = open ?? !this.expanded.has(id);
    if (want) this.expanded.add(id);
    else this.expanded.delete(id);
  }

  reveal(id: string): void {
    if (!project.tree) return;
    for (const a of ancestorIds(project.tree, id)) this.expanded.add(a);
  }

  /** Nothing selected: new items go to the manuscript's end. The open text stays open. */
  clearSelection(): void {
    project.selectedId = null;
  }

  /** Selects a node; a document opens in the editor once the current one let go. */
  async select(id: string | null): Promise<void> {
    // A document chosen is shown, also over a tool view in the centre.
    if (id !== null && project.node(id)?.kind === "doc") binderHooks.documentChosen(id);
    if (id === project.selectedId) return;
    if (id !== null && editor.current?.id === id) {
      project.selectedId = id;
      return;
    }
    if (editor.current && editor.current.id !== id && !(await editor.close())) return;
    project.selectedId = id;
    const node = project.node(id);
    if (node && node.kind === "doc") {
      await editor.open(node);
      if (editor.current?.id === id && project.info) rememberScene(project.info.id, id);
    }
  }

  /** A project just opened: the scene open when the writer last left it comes back. */
  async reopenLastScene(): Promise<void> {
    const info = project.info;
    if (!info) return;
    const id = await shell.kvGet<string>(lastSceneKey(info.id)).catch(() => null);
    if (typeof id !== "string" || project.info !== info || project.selectedId !== null || !project.tree) return;
    const at = locate(project.tree, id);
    if (!at || at.inTrash || at.node.kind !== "doc") return;
    this.reveal(id);
    await this.select(id);
  }

  /** Keys typed while a new node's name field is on its way. */
  readonly early = new EarlyKeys();

  /** A new node waiting for its title: where it goes, named before it is made. */
  naming = $state<{ kind: NodeKind; parent: string; index?: number } | null>(null);

  /** Asks for the new node's title where it will go (its file is named from the title). */
  create(kind: NodeKind): void {
    if (!project.tree) return;
    const where = creationPoint(project.tree, project.selectedId, kind);
    this.expanded.add(where.parent);
    this.renamingId = null;
    this.naming = { kind, ...where };
    this.early.start();
  }

  /** Makes the waiting node with its title (an empty one takes the placeholder title). */
  async commitNew(title: string): Promise<string | null> {
    const want = this.naming;
    this.naming = null;
    this.early.take();
    if (!want) return null;
    const clean = title.trim() || untitledTitle(want.kind);
    return task(async () => {
      const made = await this.track(commands.nodeCreate({ parent: want.parent, kind: want.kind, title: clean, index: want.index }));
      project.setTree(made.tree);
      // A new scene is for writing in: its text takes the keyboard.
      if (want.kind === "doc") editor.focusText(made.id);
      await this.select(made.id);
      return made.id;
    }, null);
  }

  cancelNew(): void {
    this.naming = null;
    this.early.take();
  }

  /** Whether `title` can name the node; an empty one is refused with a word to the writer. */
  titleAccepted(node: BinderNode, title: string): boolean {
    if (title.trim() !== "") return true;
    notices.notify(t("notice.titleEmpty", { title: node.title }), "warn");
    return false;
  }

  async rename(id: string, title: string): Promise<void> {
    const clean = title.trim();
    const node = project.node(id);
    if (!node || !this.titleAccepted(node, clean) || clean === node.title) return;
    await task(async () => {
      project.setTree(await this.track(commands.nodeRename(id, clean)));
      if (editor.current?.id === id) editor.current.title = clean;
      if (hasPlaceholderName(node)) {
        notices.notify(t("notice.renameFileOffer", { title: clean }), "info", 12000, {
          label: t("binder.renameFileShort"),
          run: () => this.renameFile(id),
        });
      }
    });
  }

  async renameFile(id: string): Promise<void> {
    await task(async () => {
      project.setTree(await commands.nodeRenameFile(id));
    });
  }

  async move(id: string, to: MoveTarget): Promise<void> {
    await task(async () => {
      project.setTree(await commands.nodeMove(id, to.parent, to.index));
      this.expanded.add(to.parent);
    });
  }

  async trash(id: string): Promise<void> {
    if (!project.tree || id === project.tree.manuscript.id) return;
    if (editor.isWithin(id) && !(await editor.close())) return;
    const at = locate(project.tree, id);
    const selectionGoes = at !== null && project.selectedId !== null && isWithin(at.node, project.selectedId);
    await task(async () => {
      project.setTree(await commands.nodeTrash(id));
      // What went to the trash is no longer the writer's selection: the inspector lets it go.
      if (selectionGoes) project.selectedId = null;
    });
  }

  async restore(id: string): Promise<void> {
    await task(async () => {
      project.setTree(await commands.nodeRestore(id));
      this.reveal(id);
      // The restored scene, selected in the trash, opens as any selected scene does.
      const node = project.node(id);
      if (project.selectedId === id && node?.kind === "doc" && editor.current?.id !== id) await editor.open(node);
    });
  }

  async deleteForever(id: string): Promise<void> {
    const node = project.node(id);
    if (!node) return;
    const ok = await confirmation.ask(
      t("confirm.deleteTitle", { title: node.title }),
      t("confirm.deleteBody"),
      t("confirm.deleteAction"),
    );
    if (!ok) return;
    if (editor.isWithin(id)) editor.discard();
    await task(async () => {
      const done = await commands.trashDelete(id);
      project.setTree(done.tree);
      notices.notify(t(done.checkpoint ? "notice.deletedWithVersion" : "notice.deleted"));
      if (done.kept.length > 0) notices.notify(t("notice.keptFiles", { count: done.kept.length }), "warn", 12000);
    });
  }

  /** Waits for the renames sent so far (the window's close steps). */
  async settle(): Promise<void> {
    await Promise.allSettled([...this.pending]);
  }

  private track<T>(p: Promise<T>): Promise<T> {
    this.pending.add(p);
    void p.finally(() => this.pending.delete(p)).catch(() => {});
    return p;
  }
}

/** The title a new node takes when the writer gives none. */
export function untitledTitle(kind: NodeKind): string {
  return kind === "folder" ? t("binder.untitledFolder") : t("binder.untitledDocument");
}

/** Whether the node's file still has the name it got before it had a title of its own. */
export function hasPlaceholderName(node: BinderNode): boolean {
  const name = node.path.split("/").pop() ?? "";
  const stem = name.replace(/\.md$/i, "").replace(/[-_ ]\d+$/, "");
  const placeholders = [t("binder.untitledDocument"), t("binder.untitledFolder"), "Untitled scene", "Untitled folder"];
  return placeholders.some((p) => stem.toLowerCase() === p.toLowerCase());
}

function lastSceneKey(projectId: string): string {
  return `lastScene:${projectId}`;
}

function rememberScene(projectId: string, id: string): void {
  shell.kvSet(lastSceneKey(projectId), id).catch(() => {
    /* not kept: the next start opens no scene */
  });
}

export const binder = new Binder();
