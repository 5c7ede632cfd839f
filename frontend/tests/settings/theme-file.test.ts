import { describe, expect, it } from "vitest";
import { readThemeFile } from "$features/settings/theme-file";
import { themeRows } from "$features/settings/themes.svelte";

const good = {
  id: "night-ink",
  base: "dark",
  tokens: [
    ["bg", "#101418"],
    ["fg", "rgb(220, 220, 210)"],
    ["radius", "6px"],
    ["accent", "oklch(70% 0.1 80 / 0.9)"],
  ],
  bg: "#101418",
};

function file(entry: unknown, extra: Record<string, unknown> = { name: "Night Ink" }): string {
  return JSON.stringify({ "vorin.theme.v1": entry, ...extra });
}

describe("theme files", () => {
  it("reads a theme that passes every pattern, named by its file when it has no name", () => {
    expect(readThemeFile(file(good), "night-ink.json")).toEqual({ ok: true, name: "Night Ink", entry: good });
    const unnamed = readThemeFile(file(good, {}), "night-ink.JSON");
    expect(unnamed.ok && unnamed.name).toBe("night-ink");
    const noTokens = readThemeFile(file({ ...good, tokens: undefined }), "a.json");
    expect(noTokens.ok && noTokens.entry.tokens).toEqual([]);
  });

  it("refuses a theme with any part the start-up script would skip", () => {
    const cases: Array<[string, string]> = [
      ["{", "not_json"],
      ["[]", "no_entry"],
      [JSON.stringify({ name: "x" }), "no_entry"],
      [file({ ...good, id: "Night" }), "bad_id"],
      [file({ ...good, id: "-night" }), "bad_id"],
      [file({ ...good, id: "a".repeat(41) }), "bad_id"],
      [file({ ...good, base: "sepia" }), "bad_base"],
      [file({ ...good, tokens: [["Bg", "#fff"]] }), "bad_token"],
      [file({ ...good, tokens: [["bg", "red"]] }), "bad_token"],
      [file({ ...good, tokens: [["bg", "url(x)"]] }), "bad_token"],
      [file({ ...good, tokens: [["bg", "rgb(" + "1,".repeat(40) + "1)"]] }), "bad_token"],
      [file({ ...good, tokens: [["bg"]] }), "bad_token"],
      [file({ ...good, tokens: "bg" }), "bad_token"],
      [file({ ...good, bg: "#12" }), "bad_bg"],
      [file({ ...good, bg: "var(--x)" }), "bad_bg"],
    ];
    for (const [text, problem] of cases) {
      const read = readThemeFile(text, "t.json");
      expect(read.ok ? "ok" : read.problem, text).toBe(problem);
    }
  });

  it("reads only the files whose text the core handed over", () => {
    const rows = themeRows({
      dir: "/t",
      files: [
        { file: "a.json", bytes: 2, text: file(good), error: null },
        { file: "big.json", bytes: 70000, text: null, error: "too_large" },
      ],
    });
    expect(rows.map((r) => r.read?.ok ?? null)).toEqual([true, null]);
  });
});
