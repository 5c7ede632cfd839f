import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { naturalOrder } from "$features/binder/binder-ops";
import { codexShelves } from "$features/codex/codex-shelf";
import { naturalCompare } from "$shared/natural-order";
import type { BinderNode, CodexEntry } from "$shared/records";

// The table of cases the core's tests read too (tests/data/natural-order/natural_order_cases.json).
const table = JSON.parse(
  readFileSync(new URL("../../../tests/data/natural-order/natural_order_cases.json", import.meta.url), "utf8"),
) as { sorted: { name: string; names: string[] }[] };

describe("natural order, as the core's listings sort", () => {
  it.each(table.sorted.map((c) => [c.name, c.names] as const))("%s", (_name, names) => {
    for (let i = 0; i < names.length; i++)
      for (let j = 0; j < names.length; j++) {
        const order = Math.sign(naturalCompare(names[i]!, names[j]!));
        expect(order, `${names[i]} against ${names[j]}`).toBe(Math.sign(i - j));
      }
    expect([...names].reverse().sort(naturalCompare)).toEqual(names);
  });

  // The shelves the page sorts itself: the trash, and the entries of a codex kind.
  it.each(table.sorted.map((c) => [c.name, c.names] as const))("the trash and the codex shelves: %s", (_name, names) => {
    const given = [...names].reverse();
    const trash = naturalOrder(given.map((title, i) => ({ id: `n${i}`, title }) as BinderNode));
    expect(trash.map((node) => node.title)).toEqual(names);
    const shelves = codexShelves(given.map((title, i) => ({ id: `e${i}`, kind: "character", title }) as CodexEntry), []);
    expect(shelves[0]!.entries.map((entry) => entry.title)).toEqual(names);
  });
});
