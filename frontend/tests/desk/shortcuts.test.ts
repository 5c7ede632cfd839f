import { describe, expect, it } from "vitest";
import { shortcutFor } from "$features/desk/shortcuts";

describe("shortcuts", () => {
  const k = (key: string, mods: Partial<{ ctrlKey: boolean; altKey: boolean; shiftKey: boolean }> = {}) =>
    shortcutFor({ key, ctrlKey: false, altKey: false, shiftKey: false, ...mods });
  it.each([
    [k("s", { ctrlKey: true }), "save"],
    [k("F11"), "focus"],
    [k("\\", { ctrlKey: true }), "binder"],
    [k("I", { ctrlKey: true, altKey: true, shiftKey: false }), "inspector"],
    [k("n", { ctrlKey: true }), "newDoc"],
    [k("N", { ctrlKey: true, shiftKey: true }), "newFolder"],
    [k("o", { ctrlKey: true }), "openProject"],
    [k("w", { ctrlKey: true }), "closeProject"],
    [k("q", { ctrlKey: true }), "quit"],
    [k(",", { ctrlKey: true }), "settings"],
    [k("W", { ctrlKey: true, shiftKey: true }), null],
    [k("s"), null],
  ])("%s", (got, want) => expect(got).toBe(want));
});
