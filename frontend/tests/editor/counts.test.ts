import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { acceptCritic, countText } from "$features/editor/counts";

// The table of cases the core's tests read too (tests/data/counts/count_cases.json).
interface Case {
  name: string;
  text?: string;
  text_hex?: string;
  only?: "cpp" | "ts";
  why?: string;
}
interface CountCase extends Case {
  words: number;
  chars: number;
}
interface ReviewCase extends Case {
  reject: boolean;
  result: string;
}

const table = JSON.parse(
  readFileSync(new URL("../../../tests/data/counts/count_cases.json", import.meta.url), "utf8"),
) as { counts: CountCase[]; review: ReviewCase[] };

/** Cases the core alone can check are skipped, each under its reason. */
function split<C extends Case>(cases: C[]): { here: C[]; skipped: C[] } {
  return { here: cases.filter((c) => c.only !== "cpp"), skipped: cases.filter((c) => c.only === "cpp") };
}

describe("counts", () => {
  const { here, skipped } = split(table.counts);
  it.each(here.map((c) => [c.name, c] as const))("%s", (_name, c) => {
    expect(countText(c.text!)).toEqual({ words: c.words, chars: c.chars });
  });
  it.skip.each(skipped.map((c) => [c.name, c.why] as const))("%s (core only: %s)", () => {});
});

describe("review marks", () => {
  const { here, skipped } = split(table.review);
  it.each(here.map((c) => [c.name, c] as const))("%s", (_name, c) => {
    expect(c.reject).toBe(false);
    expect(acceptCritic(c.text!)).toBe(c.result);
  });
  it.skip.each(skipped.map((c) => [c.name, c.why] as const))("%s (core only: %s)", () => {});
});

describe("the table", () => {
  it("names each case once, in a form both test runners accept", () => {
    const names = [...table.counts, ...table.review].map((c) => c.name);
    expect(new Set(names).size).toBe(names.length);
    for (const name of names) expect(name).toMatch(/^[a-z0-9_]+$/);
  });

  it("gives each case one text and marks the one-sided ones with a reason", () => {
    for (const c of [...table.counts, ...table.review]) {
      expect((c.text === undefined) !== (c.text_hex === undefined), c.name).toBe(true);
      if (c.text_hex !== undefined) expect(c.only, c.name).toBe("cpp");
      if (c.only !== undefined) {
        expect(["cpp", "ts"], c.name).toContain(c.only);
        expect(c.why ?? "", c.name).not.toBe("");
      }
    }
  });
});
