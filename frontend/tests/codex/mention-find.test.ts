import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { buildNameFinder, findNames } from "$features/codex/mention-find";
import type { AliasCase, CodexPattern } from "$shared/records";

const p = (entry_id: string, text: string, c: AliasCase = "auto"): CodexPattern => ({ entry_id, text, case: c });

// The table of cases the core's tests read too (tests/data/mentions/mention_cases.json).
interface MentionCase {
  name: string;
  patterns: CodexPattern[];
  text: string;
  found: [string, string][];
}

const table = JSON.parse(
  readFileSync(new URL("../../../tests/data/mentions/mention_cases.json", import.meta.url), "utf8"),
) as { cases: MentionCase[] };

describe("findNames", () => {
  it.each(table.cases.map((c) => [c.name, c] as const))("%s", (_name, c) => {
    const found = findNames(buildNameFinder(c.patterns), c.text).map((r) => [c.text.slice(r.from, r.to), r.entryId]);
    expect(found).toEqual(c.found);
  });

  it("answers the editor's offsets (UTF-16 units) and the owning entry", () => {
    const text = "😀 Anna met Bo.";
    expect(findNames(buildNameFinder([p("a", "Anna"), p("b", "Bo")]), text)).toEqual([
      { from: 3, to: 7, entryId: "a" },
      { from: 12, to: 14, entryId: "b" },
    ]);
  });

  it("finds nothing without patterns", () => {
    expect(findNames(buildNameFinder([]), "Anna")).toEqual([]);
  });
});
