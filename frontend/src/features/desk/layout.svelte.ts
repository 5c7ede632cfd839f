// The panes beside the editor: shown or hidden and their widths, kept in the shell's store.

import { shell } from "$shared/backend";

interface SavedLayout {
  binder?: number;
  inspector?: number;
  binderOpen?: boolean;
  inspectorOpen?: boolean;
}

/** The narrowest the writing column gets: about 45 characters of the prose type, with its margins. */
export const MIN_WRITING_WIDTH = 480;

export type Pane = "binder" | "inspector";

export interface PaneState {
  open: boolean;
  width: number;
}

/**
 * Which side panes show in a window `width` wide. While the writing column would be narrower
 * than MIN_WRITING_WIDTH the inspector folds away, then the binder; a pane the writer brought
 * back by its toggle (`wanted`) stays.
 */
export function panesShown(width: number, binder: PaneState, inspector: PaneState, wanted: Pane | null): Record<Pane, boolean> {
  const shown = { binder: binder.open, inspector: inspector.open };
  const room = () => width - (shown.binder ? binder.width : 0) - (shown.inspector ? inspector.width : 0);
  for (const pane of ["inspector", "binder"] as const) {
    if (room() >= MIN_WRITING_WIDTH) break;
    if (pane !== wanted) shown[pane] = false;
  }
  return shown;
}

class Layout {
  binderOpen = $state(true);
  inspectorOpen = $state(true);
  binderWidth = $state(264);
  inspectorWidth = $state(300);
  windowWidth = $state(typeof window === "undefined" ? 1440 : window.innerWidth);
  /** The pane the writer brought back by its toggle while the window is narrow. */
  private wanted = $state<Pane | null>(null);

  readonly shown = $derived(
    panesShown(this.windowWidth, { open: this.binderOpen, width: this.binderWidth }, { open: this.inspectorOpen, width: this.inspectorWidth }, this.wanted),
  );

  toggleBinder(): void {
    this.toggle("binder");
  }

  toggleInspector(): void {
    this.toggle("inspector");
  }

  /** Hides a shown pane; shows a hidden one, folded or closed, and keeps it while narrow. */
  private toggle(pane: Pane): void {
    const open = !this.shown[pane];
    if (pane === "binder") this.binderOpen = open;
    else this.inspectorOpen = open;
    this.wanted = open ? pane : this.wanted === pane ? null : this.wanted;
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
