// The panes beside the editor: shown or hidden and their widths, kept in the shell's store.

import { shell } from "$shared/backend";

interface SavedLayout {
  binder?: number;
  inspector?: number;
  binderOpen?: boolean;
  inspectorOpen?: boolean;
}

class Layout {
  binderOpen = $state(true);
  inspectorOpen = $state(true);
  binderWidth = $state(264);
  inspectorWidth = $state(300);

  toggleBinder(): void {
    this.binderOpen = !this.binderOpen;
    void this.save();
  }

  toggleInspector(): void {
    this.inspectorOpen = !this.inspectorOpen;
    void this.save();
  }

  async load(): Promise<void> {
    try {
      const saved = await shell.kvGet<SavedLayout>("layout");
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

  async save(): Promise<void> {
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

export const layout = new Layout();
