import { EditorState } from "@codemirror/state";
import { history, undo } from "@codemirror/commands";
import { describe, expect, it } from "vitest";
import { fixOf, placedFixes } from "$features/editor/grammar/grammar-marks";
import { fixLabel, withoutSilenced, type GrammarLint } from "$features/editor/grammar/lints";
import { inCaseOfWord, replacementOf, senseGroups, senseTier, wordAt } from "$features/editor/thesaurus";
import type { ThesaurusSense } from "$features/settings";

describe("the word at the cursor", () => {
  const text = "She was running; class's bell. Buku-buku 🌙moon 'quoted' x";
  it.each([
    [text.indexOf("running") + 3, "running"],
    [text.indexOf("running"), "running"],
    [text.indexOf(";"), "running"],
    [text.indexOf("class's") + 6, "class's"],
    [text.indexOf("Buku-buku") + 5, "Buku-buku"],
    [text.indexOf("moon") + 2, "moon"],
    [text.indexOf("quoted") + 1, "quoted"],
    [text.length, "x"],
  ])("at %i: %s", (pos, word) => {
    const got = wordAt(text, pos);
    expect(got?.word).toBe(word);
    expect(text.slice(got!.from, got!.to)).toBe(word);
  });
  it("is none between words", () => {
    expect(wordAt("a  b", 2)).toBeNull();
    expect(wordAt("", 0)).toBeNull();
  });
});

describe("a synonym in place of the word", () => {
  it.each([
    ["running", "sprinting", "sprinting"],
    ["Running", "sprinting", "Sprinting"],
    ["RUN", "sprint", "SPRINT"],
    ["Élan", "verve", "Verve"],
    ["I", "me", "Me"],
  ])("%s by %s gives %s", (word, synonym, out) => {
    expect(inCaseOfWord(word, synonym)).toBe(out);
  });

  it("is one undo step, apart from the typing before it", () => {
    let state = EditorState.create({ doc: "He was ", extensions: [history()] });
    const type = (s: EditorState, text: string) => s.update({ changes: { from: s.doc.length, insert: text }, userEvent: "input.type" }).state;
    state = type(state, "running");
    const range = wordAt(state.doc.toString(), state.doc.length)!;
    state = state.update(replacementOf(state, range, "sprinting")!).state;
    expect(state.doc.toString()).toBe("He was sprinting");
    let undone = state;
    undo({ state: undone, dispatch: (tr) => (undone = tr.state) });
    expect(undone.doc.toString()).toBe("He was running");
  });

  it("is refused when the word moved on since the lookup", () => {
    const state = EditorState.create({ doc: "He was walking" });
    expect(replacementOf(state, { from: 7, to: 14, word: "running" }, "sprinting")).toBeNull();
  });
});

const sense = (p: Partial<ThesaurusSense>): ThesaurusSense => ({ pos: "v", gloss: "", synonyms: [], antonyms: [], related: [], register: null, nuance: null, ...p });

describe("the senses by tier", () => {
  it.each([
    [sense({ synonyms: ["dash"], register: "sastra" }), 0],
    [sense({ synonyms: ["dash"], nuance: "quick" }), 0],
    [sense({ synonyms: ["dash"] }), 1],
    [sense({ related: ["move"] }), 2],
    [sense({ antonyms: ["walk"] }), 2],
    [sense({ gloss: "to go fast" }), 3],
  ])("%j is tier %i", (s, tier) => {
    expect(senseTier(s)).toBe(tier);
  });

  it("gathers consecutive tiers under one heading each", () => {
    const groups = senseGroups([sense({ synonyms: ["a"], register: "baku" }), sense({ synonyms: ["b"] }), sense({ related: ["c"] }), sense({})]);
    expect(groups.map((g) => [g.heading, g.senses.length])).toEqual([
      ["synonyms", 2],
      ["related", 1],
      ["definitions", 1],
    ]);
  });
});

describe("grammar fixes", () => {
  const lint: GrammarLint = { from: 10, to: 15, rule: "r", kind: "grammar", message: "", text: "is is", fixes: [
    { from: 10, to: 15, insert: "is" },
    { from: 8, to: 15, insert: "" },
    { from: 15, to: 15, insert: "," },
  ] };

  it("move with the finding as the text before it changes", () => {
    expect(placedFixes(lint, 14, 19)).toEqual([
      { from: 14, to: 19, insert: "is" },
      { from: 12, to: 19, insert: "" },
      { from: 19, to: 19, insert: "," },
    ]);
  });

  it("are one undo step", () => {
    let state = EditorState.create({ doc: "This is is it", extensions: [history()] });
    state = state.update(fixOf(state, { from: 5, to: 10, insert: "is" })).state;
    expect(state.doc.toString()).toBe("This is it");
    let undone = state;
    undo({ state: undone, dispatch: (tr) => (undone = tr.state) });
    expect(undone.doc.toString()).toBe("This is is it");
  });

  it("read as what they put in", () => {
    expect(fixLabel({ from: 0, to: 1, insert: "" }, "Remove")).toBe("Remove");
    expect(fixLabel({ from: 0, to: 0, insert: " " }, "Remove")).toBe("␣");
    expect(fixLabel({ from: 0, to: 0, insert: "garden" }, "Remove")).toBe("garden");
  });

  it("are left out for the dictionary's words and ignored rules only", () => {
    const spelling: GrammarLint = { ...lint, kind: "spelling", rule: "SpellCheck", text: "Vorlanth" };
    const grammarOnSameWord: GrammarLint = { ...lint, kind: "grammar", rule: "Caps", text: "Vorlanth" };
    expect(withoutSilenced([spelling, grammarOnSameWord], { words: ["vorlanth"], ignored: [] })).toEqual([grammarOnSameWord]);
    expect(withoutSilenced([spelling, grammarOnSameWord], { words: [], ignored: ["Caps"] })).toEqual([spelling]);
  });
});
