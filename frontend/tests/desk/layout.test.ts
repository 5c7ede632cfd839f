import { describe, expect, it } from "vitest";
import { MIN_WRITING_WIDTH, panesShown, type Pane } from "$features/desk/layout.svelte";

describe("side panes in a narrow window", () => {
  const open = (width: number) => ({ open: true, width });
  it.each([
    ["wide: both", 1440, null, { binder: true, inspector: true }],
    ["the inspector folds first", 264 + 300 + MIN_WRITING_WIDTH - 1, null, { binder: true, inspector: false }],
    ["then the binder", 264 + MIN_WRITING_WIDTH - 1, null, { binder: false, inspector: false }],
    ["the inspector brought back stays, the binder folds", 800, "inspector", { binder: false, inspector: true }],
    ["the binder brought back stays", 600, "binder", { binder: true, inspector: false }],
  ] as const)("%s", (_name, width, wanted, want) => {
    expect(panesShown(width, open(264), open(300), wanted as Pane | null)).toEqual(want);
  });

  it("keeps a closed pane closed however wide", () => {
    expect(panesShown(2000, { open: false, width: 264 }, open(300), null)).toEqual({ binder: false, inspector: true });
  });
});
