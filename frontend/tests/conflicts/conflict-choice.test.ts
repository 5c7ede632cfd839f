import { describe, expect, it } from "vitest";
import { choiceOffer, chooseArgs, finishArgs, mineText, outcomeView, resolutionFor, sides } from "$features/conflicts/conflict-choice";
import type { ConflictOutcome } from "$shared/records";
import { conflictCompare, conflictInfo } from "../support/conflicts";

const info = conflictInfo;
const compare = conflictCompare;

describe("what a comparison offers", () => {
  it.each([
    ["a plain document", compare(), { theirs: true, merged: true, finish: false, discard: false, refusal: null }],
    ["a folder file: no merged text", compare({}, { kind: "folder" }), { theirs: true, merged: false }],
    [
      "a copy that may not be written: its reason, no theirs, no merge",
      compare({ saved_refusal: "unsafe_target" }),
      { theirs: false, merged: false, refusal: "unsafe_target" },
    ],
    [
      "a prepared choice that can be finished or dropped",
      compare({ pending_finishable: true, pending_resolution: { kind: "theirs" } }),
      { finish: true, discard: true },
    ],
    [
      "an applied choice whose clean-up waits: finished, not dropped",
      compare({ cleanup_pending: true, pending_resolution: { kind: "theirs" } }),
      { mine: false, theirs: false, merged: false, finish: true, discard: false },
    ],
  ])("%s", (_what, c, expected) => {
    expect(choiceOffer(c)).toMatchObject({ mine: true, ...expected });
  });
});

describe("the resolution a button sends", () => {
  it("sends the comparison's revision with the choice, prepared-only to finish", () => {
    const c = compare({ pending_finishable: true, pending_resolution: { kind: "theirs" } });
    expect(chooseArgs(c, { kind: "mine" })).toEqual({
      instance: "1",
      id: "a.syncthing.1.theirs.md",
      revision: "rev",
      resolution: { kind: "mine" },
      preparedOnly: false,
    });
    expect(finishArgs(c)).toMatchObject({ resolution: { kind: "theirs" }, preparedOnly: true });
    expect(finishArgs(compare())).toBeNull();
    // A written choice waiting for its tidying up has no prepared text left: it resumes as a choice.
    const written = compare({ cleanup_pending: true, pending_resolution: { kind: "merged", text: "Both." } });
    expect(finishArgs(written)).toMatchObject({ resolution: { kind: "merged", text: "Both." }, preparedOnly: false });
  });

  it("keeps the typed text as mine for a copy a save of this program kept", () => {
    const ours = compare({}, { source: "vorin" });
    expect(mineText(ours, "What I typed.")).toBe("What I typed.");
    expect(resolutionFor("mine", ours, "What I typed.")).toEqual({ kind: "merged", text: "What I typed." });
    // Without the typed text and nothing kept, the file's own text is mine.
    expect(resolutionFor("mine", ours)).toEqual({ kind: "mine" });
    // After a relaunch the core gives back the text the save kept.
    const withKept = (c: ReturnType<typeof compare>) => ({ ...c, detail: { ...c.detail, kept: "Kept for me." } });
    const kept = withKept(compare({}, { source: "vorin" }));
    expect(mineText(kept, undefined)).toBe("Kept for me.");
    expect(resolutionFor("mine", kept)).toEqual({ kind: "merged", text: "Kept for me." });
    expect(mineText(kept, "Typed just now.")).toBe("Typed just now.");
    // Only a save's own copy has a kept text of the writer's.
    expect(mineText(withKept(compare()), undefined)).toBe("The lamp was lit.");
    // A sync tool's copy: mine is the file.
    expect(mineText(compare(), "What I typed.")).toBe("The lamp was lit.");
    expect(resolutionFor("merged", compare(), undefined, "Both.")).toEqual({ kind: "merged", text: "Both." });
  });
});

describe("the two sides", () => {
  it("marks on each side only what that side alone has", () => {
    const { mine, theirs } = sides(compare().detail.diff);
    expect(mine.map((r) => r.text).join("")).toBe("The lamp was lit.");
    expect(theirs.map((r) => r.text).join("")).toBe("The lamp was out.");
    expect(mine.filter((r) => r.changed).map((r) => r.text)).toEqual(["lit"]);
    expect(theirs.filter((r) => r.changed).map((r) => r.text)).toEqual(["out"]);
  });
});

describe("outcomes", () => {
  const applied = (kind: "applied" | "cleanup_pending"): ConflictOutcome =>
    ({ kind, list: { instance: "1", sequence: 2, conflicts: [] }, result: {} }) as unknown as ConflictOutcome;
  it.each([
    ["a refusal shows its reason", { kind: "refused", instance: "1", reason: "stale" } as ConflictOutcome, info(), { state: "refused", reason: "stale" }],
    ["a document", applied("applied"), info(), { state: "applied", reloadProject: false }],
    ["the project file asks for a reload", applied("applied"), info({ kind: "project" }), { state: "applied", reloadProject: true }],
    ["the collections file too", applied("cleanup_pending"), info({ kind: "collections" }), { state: "cleanup_pending", reloadProject: true }],
  ])("%s", (_what, outcome, i, expected) => {
    expect(outcomeView(outcome, i)).toEqual(expected);
  });
});
