import { describe, expect, it } from "vitest";
import { SearchPanel, chosenHits, hitKey, orderedFields, type SearchBackend, type SearchDesk } from "$features/search/search-panel.svelte";
import type { HitRef, ReplaceResult, SearchHit, SearchQuery, SearchResults } from "$shared/records";

const hit = (start: number, over: Partial<SearchHit> = {}): SearchHit => ({
  field: "body",
  start,
  end: start + 3,
  line: 1,
  before: "",
  text: "cat",
  after: "",
  replacement: "dog",
  ...over,
});

const results: SearchResults = {
  docs: [
    { id: "d1", title: "One", path: "manuscript/one.md", hits: [hit(0), hit(8)] },
    { id: "d2", title: "Two", path: "manuscript/two.md", hits: [hit(4, { field: "title" })] },
  ],
  total: 3,
  truncated: false,
};

const applied: ReplaceResult = {
  replaced: 2,
  skipped: 0,
  checkpoint: null,
  version: null,
  changed: [{ id: "d1", hash: "h", counts: { words: 1, chars: 3 } }],
  tree: { manuscript: null, trash: [] } as unknown as ReplaceResult["tree"],
};

function setup(over: { desk?: Partial<SearchDesk> } = {}) {
  const calls: string[] = [];
  const sent: { query: SearchQuery; replacement: string; hits: HitRef[] }[] = [];
  const replaced: ReplaceResult[] = [];
  const backend: SearchBackend = {
    search: async (q) => (calls.push(`search ${q.text}`), { ...results, docs: results.docs.map((d) => ({ ...d, hits: d.hits.map((h) => ({ ...h, replacement: null })) })) }),
    preview: async (q, r) => (calls.push(`preview ${q.text} ${r}`), results),
    apply: async (query, replacement, hits) => (calls.push("apply"), sent.push({ query, replacement, hits }), applied),
    regexCheck: async (p) => (p === "(" ? "missing closing parenthesis" : null),
  };
  const desk: SearchDesk = {
    saveOpen: async () => (calls.push("save"), true),
    confirmApply: async (hits, docs) => (calls.push(`confirm ${hits} ${docs}`), true),
    replaced: (r) => replaced.push(r),
    jump: (doc, h) => calls.push(`jump ${doc.id} ${h.start}`),
    fail: (e) => calls.push(`fail ${String(e)}`),
    ...over.desk,
  };
  return { panel: new SearchPanel(backend, desk), calls, sent, replaced };
}

describe("search logic", () => {
  it("keys and chosen hits", () => {
    expect(hitKey("d1", hit(0))).not.toBe(hitKey("d1", hit(0, { field: "title" })));
    const unticked = new Set([hitKey("d1", hit(8))]);
    expect(chosenHits(results, unticked)).toEqual([
      { doc: "d1", field: "body", start: 0, end: 3 },
      { doc: "d2", field: "title", start: 4, end: 7 },
    ]);
  });

  it("orders the fields as the core does, the body alone when none is chosen", () => {
    expect(orderedFields(new Set(["body", "title"]))).toEqual(["title", "body"]);
    expect(orderedFields(new Set())).toEqual(["body"]);
  });
});

describe("SearchPanel", () => {
  it("saves the open editors before searching and builds the question", async () => {
    const { panel, calls } = setup();
    panel.text = "cat";
    panel.wholeWord = true;
    panel.toggleField("synopsis");
    panel.show(["f1"]);
    panel.scopeKind = "selection";
    expect(panel.query()).toEqual({
      text: "cat",
      regex: false,
      case: false,
      whole_word: true,
      fields: ["synopsis", "body"],
      scope: { kind: "folders", ids: ["f1"] },
    });
    await panel.run(false);
    expect(calls).toEqual(["save", "search cat"]);
    expect(panel.results?.total).toBe(3);
    expect(panel.previewing).toBe(false);
    expect(panel.chosen()).toEqual([]);
  });

  it("searches nothing when an open text could not be saved", async () => {
    const { panel, calls } = setup({ desk: { saveOpen: async () => false } });
    panel.text = "cat";
    await panel.run(true);
    expect(calls).toEqual([]);
    expect(panel.results).toBeNull();
  });

  it("applies the previewed hits still ticked, with the previewed question, after one confirmation", async () => {
    const { panel, calls, sent, replaced } = setup();
    panel.text = "cat";
    panel.replacement = "dog";
    await panel.run(true);
    panel.toggleHit("d2", results.docs[1].hits[0]);
    panel.text = "typed since";
    panel.replacement = "other";
    await panel.apply();
    expect(calls).toEqual(["save", "preview cat dog", "confirm 2 1", "save", "apply"]);
    expect(sent).toHaveLength(1);
    expect(sent[0].query.text).toBe("cat");
    expect(sent[0].replacement).toBe("dog");
    expect(sent[0].hits).toEqual([
      { doc: "d1", field: "body", start: 0, end: 3 },
      { doc: "d1", field: "body", start: 8, end: 11 },
    ]);
    expect(replaced).toEqual([applied]);
    expect(panel.results).toBeNull();
    expect(panel.lastApply).toEqual(applied);
  });

  it("sends nothing when the writer declines, when every hit is unticked, or after a plain search", async () => {
    const declined = setup({ desk: { confirmApply: async () => false } });
    declined.panel.text = "cat";
    await declined.panel.run(true);
    await declined.panel.apply();
    expect(declined.sent).toEqual([]);
    expect(declined.panel.results).not.toBeNull();

    const none = setup();
    none.panel.text = "cat";
    await none.panel.run(true);
    for (const doc of results.docs) for (const h of doc.hits) none.panel.toggleHit(doc.id, h);
    await none.panel.apply();
    expect(none.sent).toEqual([]);

    const plain = setup();
    plain.panel.text = "cat";
    await plain.panel.run(false);
    await plain.panel.apply();
    expect(plain.sent).toEqual([]);
  });

  it("reports a pattern's error only in pattern mode", async () => {
    const { panel } = setup();
    panel.text = "(";
    await panel.checkPattern();
    expect(panel.patternError).toBeNull();
    panel.regex = true;
    await panel.checkPattern();
    expect(panel.patternError).toBe("missing closing parenthesis");
    panel.text = "a+";
    await panel.checkPattern();
    expect(panel.patternError).toBeNull();
  });
});
