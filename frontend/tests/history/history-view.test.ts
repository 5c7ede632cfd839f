import { describe, expect, it } from "vitest";
import { deviceTexts, foldUnchanged, groupByDay, restoreQuestion, signed, versionName, type ShownRun } from "$features/history/history-view";
import type { DiffOp, Version } from "$shared/records";
import { version } from "../support/versions";

describe("the names of versions", () => {
  it.each([
    ["a snapshot by its title", { kind: "snapshot", title: " Draft two " }, { key: "history.snapshotNamed", params: { title: "Draft two" } }],
    ["a snapshot without a title", { kind: "snapshot", title: "  " }, { key: "history.kind.snapshot" }],
    ["a checkpoint by its reason", { reason: "before_restore" }, { key: "history.reason.before_restore" }],
    ["a checkpoint without a reason", {}, { key: "history.kind.checkpoint" }],
    ["a restore by the version it brought back", { kind: "restore", title: "Draft one" }, { key: "history.restoredNamed", params: { title: "Draft one" } }],
    ["a replace by its kind", { kind: "replace", title: "x" }, { key: "history.kind.replace" }],
  ] as const)("%s", (_name, over, want) => {
    expect(versionName(version(over as Partial<Version>))).toEqual(want);
  });

  it("signs changes of counts", () => {
    const f = (n: number) => n.toLocaleString("en-US");
    expect([signed(1204, f), signed(-3, f), signed(0, f)]).toEqual(["+1,204", "\u22123", "\u00b10"]);
  });
});

describe("the list by day", () => {
  it("keeps the core's order and starts a heading at each new day", () => {
    const list = [
      version({ id: "c", at: "2026-12-18T09:00:00Z" }),
      version({ id: "b", at: "2026-12-18T01:00:00Z" }),
      version({ id: "a", at: "2026-12-17T23:00:00Z" }),
    ];
    const days = groupByDay(list, (at) => at.slice(0, 10));
    expect(days.map((d) => [d.day, d.versions.map((v) => v.id)])).toEqual([
      ["2026-12-18", ["c", "b"]],
      ["2026-12-17", ["a"]],
    ]);
  });
});

describe("a comparison cut down to its changes", () => {
  const long = (c: string, n: number) => c.repeat(n);
  const text = (runs: ShownRun[]) => runs.map((r) => (r.kind === "gap" ? `[${r.chars}]` : r.text)).join("");

  it("leaves short texts and unchanged texts whole", () => {
    const ops: DiffOp[] = [
      { kind: "equal", text: "the " },
      { kind: "delete", text: "cat" },
      { kind: "insert", text: "dog" },
    ];
    expect(foldUnchanged(ops, 10)).toEqual(ops);
    const same: DiffOp[] = [{ kind: "equal", text: long("a", 1000) }];
    expect(foldUnchanged(same, 10)).toEqual(same);
  });

  it("keeps the context beside each change and says how much was left out", () => {
    const ops: DiffOp[] = [
      { kind: "equal", text: long("a", 100) },
      { kind: "insert", text: "X" },
      { kind: "equal", text: long("b", 100) },
      { kind: "delete", text: "Y" },
      { kind: "equal", text: long("c", 100) },
    ];
    const runs = foldUnchanged(ops, 10);
    expect(text(runs)).toBe(`[90]${long("a", 10)}X${long("b", 10)}[80]${long("b", 10)}Y${long("c", 10)}[90]`);
  });

  it("cuts at a line break a little beyond the context and never inside a character", () => {
    const head = long("é", 50) + "\n" + long("e", 10);
    const ops: DiffOp[] = [
      { kind: "equal", text: head },
      { kind: "insert", text: "!" },
    ];
    const runs = foldUnchanged(ops, 8);
    expect(runs[0]).toEqual({ kind: "gap", chars: 51 });
    expect(runs[1]).toEqual({ kind: "equal", text: long("e", 10) });
    const emoji: DiffOp[] = [
      { kind: "insert", text: "!" },
      { kind: "equal", text: long("\u{1F600}", 60) },
    ];
    const cut = foldUnchanged(emoji, 8);
    expect(cut[1]).toEqual({ kind: "equal", text: long("\u{1F600}", 8) });
    expect(cut[2]).toEqual({ kind: "gap", chars: 52 });
  });
});

describe("the question before a restore", () => {
  it("names the scene and the time for one scene, only the time for the project", () => {
    const doc = restoreQuestion("18 Dec 2026, 10:00", { title: "Harbour" });
    expect(doc.title).toEqual({ key: "history.restoreDocTitle", params: { title: "Harbour", when: "18 Dec 2026, 10:00" } });
    expect(doc.action.key).toBe("history.restoreDocAction");
    const whole = restoreQuestion("18 Dec 2026, 10:00", null);
    expect(whole.body).toEqual({ key: "history.restoreProjectBody", params: { when: "18 Dec 2026, 10:00" } });
    expect(whole.action.key).toBe("history.restoreProjectAction");
  });
});

describe("the device of a version", () => {
  const at = (n: number) => `2026-12-1${n}T09:00:00Z`;
  it.each([
    ["one computer shows none", [version({ id: "a", at: at(1), device: "device-dnpg" }), version({ id: "b", at: at(2), device: "device-dnpg" })], {}],
    ["unknown devices show none", [version({ id: "a", at: at(1), device: null })], {}],
    [
      "several computers are numbered by their first version",
      [version({ id: "c", at: at(3), device: "device-aaaa" }), version({ id: "b", at: at(2), device: "device-dnpg" }), version({ id: "a", at: at(1), device: "device-dnpg" })],
      { "device-dnpg": 1, "device-aaaa": 2 },
    ],
  ] as const)("%s", (_name, list, want) => {
    const shown = Object.fromEntries([...deviceTexts(list as readonly Version[])].map(([d, text]) => [d, text.params?.n]));
    expect(shown).toEqual(want);
    for (const [, text] of deviceTexts(list as readonly Version[])) expect(text.key).toBe("history.device");
  });
});
