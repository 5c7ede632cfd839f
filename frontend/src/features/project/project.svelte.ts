// The open project as every feature sees it: its settings, its binder tree and the node
// selected in it.

import { commands } from "$shared/backend";
import { task } from "$shared/notices/task";
import type { BinderNode, BinderTree, Counts, ProjectInfo } from "$shared/records";
import { locate, withDocCounts } from "./tree";

class OpenProject {
  info = $state<ProjectInfo | null>(null);
  tree = $state<BinderTree | null>(null);
  selectedId = $state<string | null>(null);
  /** The open's instance, which research_add names so that a drop reaches the project it was made in. */
  instance = $state<string | null>(null);
  private treeRefresh: ReturnType<typeof setTimeout> | null = null;

  node(id: string | null): BinderNode | null {
    if (!id || !this.tree) return null;
    return locate(this.tree, id)?.node ?? null;
  }

  /** Takes a new tree; a selection that is no longer in it goes. */
  setTree(tree: BinderTree): void {
    this.tree = tree;
    if (this.selectedId && !locate(tree, this.selectedId)) this.selectedId = null;
  }

  /** The project was closed: nothing open, nothing selected. */
  clear(): void {
    if (this.treeRefresh) clearTimeout(this.treeRefresh);
    this.treeRefresh = null;
    this.selectedId = null;
    this.tree = null;
    this.info = null;
    this.instance = null;
  }

  async refreshTree(): Promise<void> {
    await task(async () => {
      this.setTree(await commands.binderTree());
    });
  }

  /** Reads the tree again shortly; calls close together are read once. */
  refreshTreeSoon(): void {
    if (this.treeRefresh) clearTimeout(this.treeRefresh);
    this.treeRefresh = setTimeout(() => {
      this.treeRefresh = null;
      void this.refreshTree();
    }, 250);
  }

  /** A document's new counts, its folders' sums following. */
  applyDocCounts(id: string, counts: Counts): void {
    if (this.tree) this.tree = withDocCounts(this.tree, id, counts);
  }
}

export const project = new OpenProject();
