import { describe, expect, it } from "vitest";
import { codexShelves, draftOf, entryPatch, moveTargets, parseAliasLines, portraitPosition, portraitUrl, templatesFor } from "$features/codex/codex-shelf";
import type { CodexEntry, CodexKindDef, TemplateInfo } from "$shared/records";

function entry(id: string, title: string, kind: CodexEntry["kind"] = "character", custom?: string): CodexEntry {
  return {
    id,
    kind,
    ...(custom ? { custom_kind: custom } : {}),
    title,
    aliases: [],
    summary: null,
    tint: null,
    meta: {},
    path: `codex/x/${title}.md`,
    link: true,
    family: [],
    name: null,
  };
}

const spells: CodexKindDef = { id: "spells", name: "Spells", color: "ai", listed: true };

describe("the codex shelves", () => {
  it("puts the built-in kinds first, then the project's own, entries by title with numbers in order", () => {
    const shelves = codexShelves(
      [entry("a", "Ann 11"), entry("b", "ann 2"), entry("c", "Fire", "custom", "spells"), entry("d", "Harbour", "place")],
      [spells],
    );
    expect(shelves.map((s) => s.key)).toEqual(["character", "place", "item", "lore", "custom:spells"]);
    expect(shelves[0].entries.map((e) => e.title)).toEqual(["ann 2", "Ann 11"]);
    expect(shelves[4]).toMatchObject({ name: "Spells", color: "ai", customKind: "spells" });
    expect(shelves[4].entries.map((e) => e.id)).toEqual(["c"]);
  });

  it("gives an entry of an unlisted kind a shelf of its own", () => {
    const shelves = codexShelves([entry("c", "Guild", "custom", "guilds")], []);
    expect(shelves.at(-1)).toMatchObject({ key: "custom:guilds", customKind: "guilds" });
  });

  it("offers every other kind as where a deleted kind's entries go", () => {
    const shelves = codexShelves([], [spells, { ...spells, id: "guilds", name: "Guilds" }]);
    expect(moveTargets(shelves, "spells").map((s) => s.key)).toEqual(["character", "place", "item", "lore", "custom:guilds"]);
  });
});

describe("the entry sheet's changes", () => {
  it.each([
    ["nothing changed", {}, null],
    ["a summary, its words joined", { summary: "  A   sailor \n" }, { summary: "A sailor" }],
    ["a cleared summary is null", { summary: "  " }, null],
    ["aliases one a line", { aliases: "Annie\n\n  Nan \nAnnie" }, { aliases: [{ text: "Annie", case: "auto", disabled: false }, { text: "Nan", case: "auto", disabled: false }] }],
    ["a colour", { tint: "koke" }, { tint: "koke" }],
    ["a portrait", { portrait: " _assets/ann.png " }, { portrait: "_assets/ann.png" }],
    ["not linked", { link: false }, { link: false }],
  ] as const)("%s", (_name, change, want) => {
    const ann = entry("a", "Ann");
    expect(entryPatch(ann, { ...draftOf(ann), ...change })).toEqual(want);
  });

  it("clears what the entry had and keeps an alias's own case", () => {
    const ann: CodexEntry = {
      ...entry("a", "Ann"),
      summary: "Old",
      tint: "shu",
      portrait: "_assets/a.png",
      aliases: [{ text: "Nan", case: "sensitive", disabled: true }],
    };
    expect(entryPatch(ann, { ...draftOf(ann), summary: "", tint: null, portrait: "" })).toEqual({
      summary: null,
      tint: null,
      portrait: null,
    });
    expect(parseAliasLines("Nan\nNancy", ann.aliases)).toEqual([
      { text: "Nan", case: "sensitive", disabled: true },
      { text: "Nancy", case: "auto", disabled: false },
    ]);
    expect(entryPatch(ann, draftOf(ann))).toBeNull();
  });
});

describe("templates for a kind", () => {
  const templates: TemplateInfo[] = [
    { id: "builtin:character", title: "Character sheet", for: "character", builtin: true, fields: [], headings: [] },
    { id: "templates/spell.md", title: "Spell", for: "custom", custom_kind: "spells", builtin: false, fields: [], headings: [] },
    { id: "templates/guild.md", title: "Guild", for: "custom", custom_kind: "guilds", builtin: false, fields: [], headings: [] },
    { id: "templates/scene.md", title: "Scene", for: "scene", builtin: false, fields: [], headings: [] },
  ];
  it("lists only those of the kind, a custom kind by its id", () => {
    expect(templatesFor(templates, { kind: "character", customKind: null }).map((t) => t.id)).toEqual(["builtin:character"]);
    expect(templatesFor(templates, { kind: "custom", customKind: "spells" }).map((t) => t.id)).toEqual(["templates/spell.md"]);
    expect(templatesFor(templates, { kind: "lore", customKind: null })).toEqual([]);
  });
});

describe("the portrait", () => {
  it("is loaded through the asset scheme, each part of its path escaped", () => {
    expect(portraitUrl("_assets/people/Ann Vale #2.png")).toBe("vorin-asset://localhost/_assets/people/Ann%20Vale%20%232.png");
  });
  it("is placed at its focus point, the centre without one", () => {
    expect(portraitPosition([0.33, 1])).toBe("33% 100%");
    expect(portraitPosition(undefined)).toBe("50% 50%");
  });
});
