import { describe, expect, it, vi } from "vitest";
import type { Diff } from "$shared/records";
import { conflictCompare } from "../support/conflicts";

// The core's comparison, answered when the test says so.
const core = vi.hoisted(() => ({
  asked: [] as Array<{ oldText: string; newText: string; granularity: string; answer: (d: Diff) => void; fail: (e: unknown) => void }>,
}));

vi.mock("$shared/backend", () => ({
  commands: {
    textCompare: (oldText: string, newText: string, granularity: string) =>
      new Promise<Diff>((answer, fail) => core.asked.push({ oldText, newText, granularity, answer, fail })),
  },
}));

const { compareTexts } = await import("$features/conflicts/text-compare");

// The comparison of "The lamp was lit." with "The lamp was out.", as the core answers it.
const { diff } = conflictCompare().detail;

const settle = () => new Promise((r) => setTimeout(r, 0));

describe("two texts compared by the core", () => {
  it("asks with the writer's text first and shows the core's runs on each side", async () => {
    core.asked.length = 0;
    const shown = vi.fn();
    compareTexts("The lamp was lit.", "The lamp was out.", "word", shown, () => {});
    expect(core.asked.map(({ oldText, newText, granularity }) => ({ oldText, newText, granularity }))).toEqual([
      { oldText: "The lamp was lit.", newText: "The lamp was out.", granularity: "word" },
    ]);
    core.asked[0]!.answer(diff);
    await settle();
    expect(shown).toHaveBeenCalledWith({
      mine: [
        { text: "The lamp was ", changed: false },
        { text: "lit", changed: true },
        { text: ".", changed: false },
      ],
      theirs: [
        { text: "The lamp was ", changed: false },
        { text: "out", changed: true },
        { text: ".", changed: false },
      ],
    });
  });

  it("drops an answer or a failure that comes after the texts changed", async () => {
    core.asked.length = 0;
    const shown = vi.fn();
    const failed = vi.fn();
    compareTexts("a", "b", "word", shown, failed)();
    compareTexts("c", "d", "char", shown, failed)();
    core.asked[0]!.answer(diff);
    core.asked[1]!.fail(new Error("gone"));
    await settle();
    expect(shown).not.toHaveBeenCalled();
    expect(failed).not.toHaveBeenCalled();
  });
});
