import { describe, expect, it } from "vitest";
import type { BinderNode, BinderTree } from "$shared/records";
import {
  filtersOf,
  membersOf,
  newCollection,
  queryOf,
  rowsOf,
  splitValues,
  withItem,
  withItemMoved,
  withoutItem,
} from "$features/collections/collection-query";

function node(id: string, kind: "doc" | "folder", children: BinderNode[] = []): BinderNode {
  return {
    id, kind, title: id.toUpperCase(), path: id, label: null, status: null, trashed_from: null,
    counts: { words: 0, chars: 0 }, synopsis: null, keywords: [], meta: {}, doc_type: null, compile: true, children,
  };
}

describe("the query editor's filters", () => {
  it.each([
    ["values trimmed, blanks dropped", [{ key: "status", values: " draft, Done ,," }], { status: ["draft", "Done"] }],
    ["keys in ascending order", [{ key: "status", values: "a" }, { key: "label", values: "b" }], { label: ["b"], status: ["a"] }],
    ["a row without values or key is no filter", [{ key: "status", values: " , " }, { key: " ", values: "x" }], {}],
    ["a repeated key merges its values once each", [{ key: "keywords", values: "sea, night" }, { key: "keywords", values: "night, day" }],
      { keywords: ["sea", "night", "day"] }],
    ["custom fields and mentions", [{ key: "meta.pov", values: "Mira" }, { key: "mentions", values: "mira1" }],
      { mentions: ["mira1"], "meta.pov": ["Mira"] }],
  ])("%s", (_name, rows, filters) => {
    expect(filtersOf(rows)).toEqual(filters);
    expect(Object.keys(filtersOf(rows))).toEqual(Object.keys(filters));
  });

  it("reads back as the rows that make it", () => {
    const filters = { label: ["Blue"], status: ["draft", "done"] };
    expect(filtersOf(rowsOf(filters))).toEqual(filters);
    expect(splitValues("")).toEqual([]);
  });

  it("makes a query: a blank text is none, the scope in field order", () => {
    expect(queryOf("  ", true, false, ["body", "title"], [])).toEqual({ text: null, regex: true, case: false, scope: ["title", "body"], filters: {} });
    expect(queryOf(" storm", false, true, [], []).text).toBe(" storm");
  });
});

describe("manual collections", () => {
  const list = { ...newCollection("manual", "Picks"), items: ["a", "b", "c"] };

  it("adds a document once, moves it within the list and takes it out", () => {
    expect(withItem(list, "b").items).toEqual(["a", "b", "c"]);
    expect(withItem(list, "d").items).toEqual(["a", "b", "c", "d"]);
    expect(withItemMoved(list, "a", -1).items).toEqual(["a", "b", "c"]);
    expect(withItemMoved(list, "a", 1).items).toEqual(["b", "a", "c"]);
    expect(withItemMoved(list, "c", 5).items).toEqual(["a", "b", "c"]);
    expect(withoutItem(list, "b").items).toEqual(["a", "c"]);
  });

  it("a new smart collection has the empty query, a manual one none", () => {
    expect(newCollection("smart", "S").query).toEqual({ text: null, regex: false, case: false, scope: [], filters: {} });
    expect(newCollection("manual", "M").query).toBeNull();
  });

  it("shows the members the tree holds, in the collection's order, repeats kept", () => {
    const tree: BinderTree = { manuscript: node("root", "folder", [node("a", "doc"), node("f", "folder", [node("b", "doc")])]), trash: [] };
    expect(membersOf(tree, ["b", "gone", "a", "b"]).map((n) => n.id)).toEqual(["b", "a", "b"]);
  });
});
