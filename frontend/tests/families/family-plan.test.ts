import { describe, expect, it } from "vitest";
import { addRelative, familyPlan, hasNameParts, markedParts, MAX_RELATIVES, partsFromTitle, personOf, type PlannedRelative } from "$features/families/family-plan";
import type { CodexEntry, FamilyRole, FamilySide, GeneratedName } from "$shared/records";

function name(given: string, family = "Lee"): GeneratedName {
  return {
    display: `${given} ${family}`,
    culture: "en",
    order: "given-family",
    gender: "u",
    parts: [
      { kind: "given", text: given, native: null, culture: "en" },
      { kind: "family", text: family, native: null, culture: "en" },
    ],
  };
}

function relative(role: FamilyRole, given: string, side: FamilySide | null = null): PlannedRelative {
  return { role, side, name: name(given), derived: ["family"], notes: [] };
}

function givens(plan: PlannedRelative[] | null): string[] {
  return (plan ?? []).map((m) => `${m.role}${m.side ? `/${m.side}` : ""}:${m.name.parts[0].text}`);
}

describe("addRelative", () => {
  it("keeps one father, mother and spouse and two grandparents a side", () => {
    let plan: PlannedRelative[] = [];
    for (const r of [
      relative("father", "Bob"),
      relative("sibling", "Dan"),
      relative("sibling", "Eli"),
      relative("father", "Bert"),
      relative("grandparent", "Gus", "paternal"),
      relative("grandparent", "Hal", "paternal"),
      relative("grandparent", "Ida", "maternal"),
      relative("grandparent", "Jon", "paternal"),
      relative("child", "Kit", "maternal"),
    ]) {
      plan = addRelative(plan, r)!;
    }
    expect(givens(plan)).toEqual([
      "sibling:Dan",
      "sibling:Eli",
      "father:Bert",
      "grandparent/paternal:Gus",
      "grandparent/maternal:Ida",
      "grandparent/paternal:Jon",
      "child:Kit",
    ]);
  });

  it("refuses a relative past thirty", () => {
    let plan: PlannedRelative[] = [];
    for (let i = 0; i < MAX_RELATIVES; i++) plan = addRelative(plan, relative("child", `K${i}`))!;
    expect(plan).toHaveLength(30);
    expect(addRelative(plan, relative("child", "One more"))).toBeNull();
    // A father in place of the one there fits even in a full plan.
    const full = addRelative(plan.slice(0, 29), relative("father", "Bob"))!;
    expect(addRelative(full, relative("father", "Bert"))).toHaveLength(30);
  });
});

describe("the plan sent and the parts shown", () => {
  it("sends the relatives without their marks", () => {
    const plan = familyPlan(name("Ann"), "e1", [relative("mother", "Cat")]);
    expect(plan).toEqual({ person: { name: name("Ann"), entry: "e1" }, members: [{ role: "mother", side: null, name: name("Cat") }] });
  });

  it("marks the parts the family gave", () => {
    expect(markedParts(name("Ann", "Lee"), ["family"])).toEqual([
      { text: "Ann", derived: false },
      { text: "Lee", derived: true },
    ]);
  });
});

describe("a character made by hand takes its name parts from its title", () => {
  const parts = (title: string, order: "given-family" | "family-given" | "single") =>
    partsFromTitle(title, "xx", order).map((p) => `${p.kind}:${p.text}`);

  it.each([
    ["Ann Vale", "given-family", ["given:Ann", "family:Vale"]],
    ["Mary Ann  Vale ", "given-family", ["given:Mary Ann", "family:Vale"]],
    ["Tanaka Hiro", "family-given", ["family:Tanaka", "given:Hiro"]],
    ["Mira", "given-family", ["single:Mira"]],
    ["Old Tom", "single", ["single:Old Tom"]],
    ["  ", "given-family", []],
  ] as const)("%s (%s)", (title, order, expected) => {
    expect(parts(title, order)).toEqual(expected);
  });

  const handMade = { id: "c1", kind: "character", title: "Ann Vale", aliases: [], summary: null, tint: null, meta: {}, path: "codex/characters/ann.md", link: false, family: [], name: null } as CodexEntry;

  it("asks for the culture only of a character without name parts, and takes the parts in it", () => {
    expect(hasNameParts(handMade)).toBe(false);
    const person = personOf(handMade, "f", { code: "en", order: "given-family" });
    expect(person.parts.map((p) => [p.kind, p.text, p.culture])).toEqual([["given", "Ann", "en"], ["family", "Vale", "en"]]);
    const named = { ...handMade, name: { culture: "ja", given: "Hiro", family: "Tanaka", single: null, patronym: null, native: null } };
    expect(hasNameParts(named)).toBe(true);
    expect(personOf(named, "m", { code: "en", order: "given-family" }).parts.map((p) => p.culture)).toEqual(["ja", "ja"]);
  });
});
