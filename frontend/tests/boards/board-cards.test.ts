import { describe, expect, it } from "vitest";
import { BackendError } from "$shared/backend";
import type { BoardData, BoardNode } from "$shared/records";
import { cardCaption, newCard, safeLinkUrl, saveBoard, withoutCard } from "$features/boards/board-cards";

function board(id: string, rev: string, nodes: BoardNode[] = []): BoardData {
  return {
    info: { id, name: id, path: `codex/boards/${id}.canvas`, node_count: nodes.length, edge_count: 0, rev, has_conflict: false },
    nodes,
    edges: [],
  };
}

describe("board cards", () => {
  it("opens only http and https addresses", () => {
    const cases: [string | undefined, string | null][] = [
      ["https://example.org/a?b=1", "https://example.org/a?b=1"],
      ["  http://example.org  ", "http://example.org/"],
      ["javascript:alert(1)", null],
      ["JavaScript:alert(1)", null],
      ["file:///etc/passwd", null],
      ["data:text/html,<script>alert(1)</script>", null],
      ["vorin://app/index.html", null],
      ["https://user:secret@example.org", null],
      ["example.org", null],
      ["", null],
      [undefined, null],
    ];
    for (const [url, expected] of cases) expect(safeLinkUrl(url), String(url)).toBe(expected);
  });

  it("captions each kind by its own text, as given", () => {
    const base = { id: "n", x: 0, y: 0, width: 1, height: 1 };
    expect(cardCaption({ ...base, type: "text", text: "<img src=x onerror=alert(1)>" })).toBe("<img src=x onerror=alert(1)>");
    expect(cardCaption({ ...base, type: "group", label: "Allies" })).toBe("Allies");
    expect(cardCaption({ ...base, type: "file", file: "codex/characters/Ann.md" })).toBe("codex/characters/Ann.md");
    expect(cardCaption({ ...base, type: "link" })).toBe("");
  });

  it("gives new cards fresh ids and takes connections away with a card", () => {
    const a = newCard([], "text", 10.4, 20.6);
    expect(a).toMatchObject({ id: "n1", x: 10, y: 21, text: "" });
    const b = newCard([a, { ...a, id: "n2" }], "link", 0, 0);
    expect(b.id).toBe("n3");
    const edges = [
      { id: "e1", fromNode: "n1", toNode: "n3" },
      { id: "e2", fromNode: "n3", toNode: "n3" },
    ];
    expect(withoutCard({ nodes: [a, b], edges }, "n1")).toEqual({ nodes: [b], edges: [edges[1]] });
  });
});

describe("saving a board", () => {
  const mine: BoardNode[] = [{ id: "n1", type: "text", x: 0, y: 0, width: 1, height: 1, text: "mine" }];

  it("saves against the revision last read", async () => {
    const saved = board("Plot", "r2", mine);
    const calls = {
      save: async (id: string, _n: BoardNode[], _e: unknown[], rev: string) => {
        expect([id, rev]).toEqual(["Plot", "r1"]);
        return saved;
      },
      read: async () => Promise.reject(new Error("not read")),
      create: async () => Promise.reject(new Error("not made")),
    };
    expect(await saveBoard(calls, board("Plot", "r1"), mine, [], (n) => `${n} (mine)`)).toEqual({ kind: "saved", board: saved });
  });

  it("keeps the writer's version as a new board when the file changed on disk", async () => {
    const theirs = board("Plot", "r9");
    const made: string[] = [];
    const calls = {
      save: async () => Promise.reject(new BackendError("board_save", "conflict", "changed on disk since it was read")),
      read: async () => theirs,
      create: async (name: string, nodes: BoardNode[]) => {
        made.push(name);
        return board(name, "r3", nodes);
      },
    };
    const outcome = await saveBoard(calls, board("Plot", "r1"), mine, [], (n) => `${n} (mine)`);
    expect(outcome.kind).toBe("kept");
    expect(made).toEqual(["Plot (mine)"]);
    if (outcome.kind === "kept") {
      expect(outcome.theirs).toBe(theirs);
      expect(outcome.board.nodes).toEqual(mine);
    }
  });

  it("passes any other failure on", async () => {
    const calls = {
      save: async () => Promise.reject(new BackendError("board_save", "io", "disk full")),
      read: async () => board("Plot", "r1"),
      create: async () => board("x", "r"),
    };
    await expect(saveBoard(calls, board("Plot", "r1"), mine, [], (n) => n)).rejects.toMatchObject({ kind: "io" });
  });
});
