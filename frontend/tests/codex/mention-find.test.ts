import { describe, expect, it } from "vitest";
import { buildNameFinder, findNames } from "$features/codex/mention-find";
import type { AliasCase, CodexPattern } from "$shared/records";

const p = (entry_id: string, text: string, c: AliasCase = "auto"): CodexPattern => ({ entry_id, text, case: c });

function names(patterns: CodexPattern[], text: string): string[] {
  return findNames(buildNameFinder(patterns), text).map((r) => text.slice(r.from, r.to));
}

describe("findNames", () => {
  const cases: Array<[string, CodexPattern[], string, string[]]> = [
    ["auto with a capital: as written and in capitals", [p("a", "Anna")], "Anna, ANNA and anna.", ["Anna", "ANNA"]],
    ["auto in lower case: every case", [p("a", "anna")], "Anna ANNA anna", ["Anna", "ANNA", "anna"]],
    ["sensitive: exact", [p("i", "iPhone", "sensitive")], "iPhone IPHONE iphone", ["iPhone"]],
    ["only ASCII letters fold", [p("r", "Renée")], "RENÉE Renée", ["Renée"]],
    ["the first pattern in the list wins at one place", [p("m", "Anna Maria"), p("a", "Anna")], "Anna Maria", ["Anna Maria"]],
    ["word boundaries; the underscore is no word character", [p("a", "Anna")], "Annabel xAnna Anna_ Anna", ["Anna", "Anna"]],
    ["enclitics", [p("b", "Budi")], "Budinya BUDINYA Budimu. Budiman Budikulah", ["Budi", "BUDI", "Budi"]],
    ["CJK inside a run", [p("t", "東京")], "我在東京住", ["東京"]],
    ["Hangul needs boundaries", [p("k", "서울")], "서울에 서울 ", ["서울"]],
    ["a name ending in a digit takes no enclitic", [p("r", "R2")], "R2nya R2.", ["R2"]],
    ["a rejected longer name leaves the shorter one", [p("l", "Anna Lee", "sensitive"), p("a", "Anna")], "Anna LEE", ["Anna"]],
    ["a later overlapping name is passed over", [p("l", "Lee Park"), p("a", "Ann Lee")], "Ann Lee Park", ["Ann Lee"]],
  ];
  for (const [name, patterns, text, expected] of cases) {
    it(name, () => expect(names(patterns, text)).toEqual(expected));
  }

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
