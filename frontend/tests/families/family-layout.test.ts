import { describe, expect, it } from "vitest";
import { familyLayout } from "$features/families/family-layout";
import type { CodexEntry, FamilyLink, FamilyRelation } from "$shared/records";

function entry(id: string, ...family: [FamilyRelation, string][]): CodexEntry {
  return {
    id,
    kind: "character",
    title: id.toUpperCase(),
    aliases: [],
    summary: null,
    tint: null,
    meta: {},
    path: `codex/characters/${id}.md`,
    link: true,
    family: family.map(([relation, of]): FamilyLink => ({ relation, of })),
    name: null,
  };
}

function rows(entries: CodexEntry[]): string[] {
  const tree = familyLayout(entries);
  const lines: string[] = [];
  for (let r = 0; r < tree.rows; r++) {
    lines.push(
      tree.nodes
        .filter((n) => n.generation === r)
        .sort((a, b) => a.column - b.column)
        .map((n) => n.id)
        .join(" "),
    );
  }
  return lines;
}

describe("familyLayout", () => {
  it("puts parents a row above their children and spouses side by side", () => {
    const entries = [
      entry("kid", ["child", "dad"]),
      entry("gran", ["grandparent", "kid"], ["mother", "dad"]),
      entry("lone"),
      entry("dad", ["spouse", "mum"]),
      entry("aunt", ["sibling", "dad"]),
      entry("mum", ["mother", "kid"]),
    ];
    expect(rows(entries)).toEqual(["gran", "dad mum aunt", "kid"]);
    const tree = familyLayout(entries);
    expect(tree.nodes.map((n) => n.id)).not.toContain("lone");
    expect(tree.edges).toEqual([
      { from: "dad", to: "kid", kind: "parent" },
      { from: "gran", to: "dad", kind: "parent" },
      { from: "dad", to: "mum", kind: "spouse" },
      { from: "aunt", to: "dad", kind: "sibling" },
      { from: "mum", to: "kid", kind: "parent" },
    ]);
  });

  it("reads a tie the same from either side, once", () => {
    const one = familyLayout([entry("a", ["father", "b"]), entry("b")]);
    const other = familyLayout([entry("a"), entry("b", ["child", "a"])]);
    expect(one.edges).toEqual(other.edges);
    expect(one.nodes).toEqual(other.nodes);
    const both = familyLayout([entry("a", ["father", "b"]), entry("b", ["child", "a"])]);
    expect(both.edges).toHaveLength(1);
  });

  it("places children under their own parents", () => {
    const entries = [
      entry("p1", ["spouse", "p2"]),
      entry("q1"),
      entry("p2"),
      entry("qkid", ["child", "q1"]),
      entry("pkid", ["child", "p1"], ["child", "p2"]),
    ];
    expect(rows(entries)).toEqual(["p1 p2 q1", "pkid qkid"]);
  });

  it("ignores ties to unknown entries and to itself, and stops at ties that disagree", () => {
    expect(rows([entry("a", ["father", "ghost"], ["sibling", "a"])])).toEqual([]);
    // a is b's father and b is a's father: the first tie read stands.
    expect(rows([entry("a", ["father", "b"]), entry("b", ["father", "a"])])).toEqual(["a", "b"]);
  });
});
