import { describe, expect, it } from "vitest";
import type { BinderNode, BoardNode, ResearchItem } from "$shared/records";
import { fileChoices, namesOf } from "$features/boards/board-file-choices";
import { CARD_GAP, cardTitle, edgeEnds, edgeTitle, freePlace } from "$features/boards/board-layout";

const size = { width: 240, height: 120 };
const card = (id: string, x: number, y: number, extra: Partial<BoardNode> = {}): BoardNode => ({ id, type: "text", x, y, ...size, ...extra });
const covers = (a: { x: number; y: number }, b: BoardNode) =>
  a.x < b.x + b.width + CARD_GAP && b.x < a.x + size.width + CARD_GAP && a.y < b.y + b.height + CARD_GAP && b.y < a.y + size.height + CARD_GAP;

describe("placing a new card", () => {
  it("takes the free place nearest the view's centre, covering no card", () => {
    const cases: { what: string; nodes: BoardNode[]; near: { x: number; y: number } }[] = [
      { what: "an empty board", nodes: [], near: { x: 400, y: 300 } },
      { what: "a card at the centre", nodes: [card("n1", 280, 240)], near: { x: 400, y: 300 } },
      { what: "a row of cards added one after another", nodes: [card("n1", 40, 40), card("n2", 56, 56), card("n3", 72, 72)], near: { x: 160, y: 100 } },
      { what: "a centre near the origin", nodes: [card("n1", 0, 0)], near: { x: 10, y: 10 } },
    ];
    for (const { what, nodes, near } of cases) {
      const at = freePlace(nodes, size, near);
      expect(at.x >= 0 && at.y >= 0, what).toBe(true);
      for (const n of nodes) expect(covers(at, n), `${what}: covers ${n.id}`).toBe(false);
    }
    expect(freePlace([], size, { x: 400, y: 300 })).toEqual({ x: 280, y: 240 });
  });

  it("cards added one after another never pile up", () => {
    let nodes: BoardNode[] = [];
    for (let i = 0; i < 12; i++) {
      const at = freePlace(nodes, size, { x: 500, y: 300 });
      for (const n of nodes) expect(covers(at, n), `card ${i} covers ${n.id}`).toBe(false);
      nodes = [...nodes, card(`n${i}`, at.x, at.y)];
    }
  });
});

describe("connections", () => {
  it("end on the cards' borders, not under the cards", () => {
    const ends = edgeEnds(card("a", 0, 0), card("b", 400, 0));
    expect(ends).toEqual({ from: { x: 240, y: 60 }, to: { x: 400, y: 60 } });
  });

  it("are named by their label, else by their cards' titles", () => {
    const names = new Map([["manuscript/one.md", "The harbour"]]);
    const nodes = [
      card("n1", 0, 0, { type: "file", file: "manuscript/one.md" }),
      card("n2", 0, 0, { text: "  Ann the keeper\nsecond line" }),
      card("n3", 0, 0, { type: "file", file: "research/maps/old-port.pdf" }),
      card("n4", 0, 0, { text: "" }),
    ];
    const cases: [string, string, string | undefined, string][] = [
      ["n1", "n2", undefined, "The harbour → Ann the keeper"],
      ["n1", "n3", "", "The harbour → old-port"],
      ["n4", "n2", "  ", "Untitled → Ann the keeper"],
      ["n1", "gone", undefined, "The harbour → Untitled"],
      ["n1", "n2", "rivals", "rivals"],
    ];
    for (const [fromNode, toNode, label, expected] of cases)
      expect(edgeTitle({ id: "e", fromNode, toNode, label }, nodes, names, "Untitled")).toBe(expected);
    expect(cardTitle(card("x", 0, 0, { type: "link", url: "https://example.org" }), names, "Untitled")).toBe("https://example.org");
  });
});

describe("the files a card may show", () => {
  it("lists documents in binder order, then research items, then pictures, by name", () => {
    const doc = (id: string, title: string, path: string, children: BinderNode[] = [], kind: "doc" | "folder" = "doc"): BinderNode =>
      ({ id, kind, title, path, children } as unknown as BinderNode);
    const tree = { manuscript: doc("root", "Manuscript", "", [doc("f", "Part one", "manuscript/part", [doc("s1", "Arrival", "manuscript/part/arrival.md")], "folder"), doc("s2", "Storm", "manuscript/storm.md")], "folder"), trash: [] };
    const item = (path: string, title: string, kind: ResearchItem["kind"]) => ({ path, title, kind }) as ResearchItem;
    const choices = fileChoices(tree, [item("research/port.jpg", "Port", "image"), item("research/tides.pdf", "Tides", "pdf")]);
    expect(choices.map((c) => [c.group, c.name])).toEqual([
      ["documents", "Arrival"],
      ["documents", "Storm"],
      ["research", "Tides"],
      ["pictures", "Port"],
    ]);
    expect(namesOf(choices).get("manuscript/storm.md")).toBe("Storm");
  });
});
