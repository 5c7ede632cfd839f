import { beforeEach, describe, expect, it } from "vitest";
import { fakeCore } from "../support/fake-core";
import { assistant, type ReviewedText } from "$features/assistant";
import { findAiMarks } from "$features/assistant/ai-marks";

const body = "The {~~quick~>slow~~}{>>@ai: tone<<} fox saw the {==lamp==}{>>@ai: Which?<<}.";

function scene(saved: { body: string; hash: string } | null) {
  const settled: Array<[string, string]> = [];
  const text: ReviewedText = {
    id: "s1",
    title: "Scene",
    saved: async () => saved,
    settle: (b, h) => settled.push([b, h]),
  };
  return { text, settled };
}

describe("the review of the assistant's marks", () => {
  beforeEach(() => assistant.decisions.clear());

  it("sends the settled text, as the assistant's version when something was accepted", async () => {
    const core = fakeCore({ ai_resolve: () => ({ change: { id: "s1", hash: "h2", counts: { words: 5, chars: 20 } }, version: null }) });
    const [quick, lamp] = findAiMarks(body);
    assistant.decide("s1", quick.key, "accept");
    assistant.decide("s1", lamp.key, "reject");
    const { text, settled } = scene({ body, hash: "h1" });
    await assistant.done(text);
    expect(core.calls).toEqual([
      {
        cmd: "ai_resolve",
        args: { doc: "s1", baseHash: "h1", body: "The slow fox saw the lamp.", accepted: true, title: "AI review: Scene" },
      },
    ]);
    expect(settled).toEqual([["The slow fox saw the lamp.", "h2"]]);
    expect(assistant.decisions.size).toBe(0);
  });

  it("sends accepted false when every decision rejects, and takes a decision back when given twice", async () => {
    const core = fakeCore({ ai_resolve: () => ({ change: null, version: null }) });
    const [quick, lamp] = findAiMarks(body);
    assistant.decide("s1", quick.key, "reject");
    assistant.decide("s1", lamp.key, "accept");
    assistant.decide("s1", lamp.key, "accept");
    const { text, settled } = scene({ body, hash: "h1" });
    await assistant.done(text);
    expect(core.calls[0].args).toMatchObject({ accepted: false, body: body.replace("{~~quick~>slow~~}{>>@ai: tone<<}", "quick") });
    expect(settled).toEqual([]);
  });

  it("sends nothing when the open text could not be saved", async () => {
    const core = fakeCore({});
    await assistant.done(scene(null).text);
    expect(core.calls).toEqual([]);
  });

  it("takes notes out of a folder and commits", async () => {
    const core = fakeCore({
      ai_unmark: () => ({ changes: [{ id: "a", hash: "x", counts: { words: 1, chars: 1 } }], removed: 2, version: null }),
      ai_commit: () => null,
    });
    expect(await assistant.unmark(["folder"])).toEqual(["a"]);
    await assistant.commit();
    expect(core.calls.map((c) => [c.cmd, c.args])).toEqual([
      ["ai_unmark", { ids: ["folder"], title: "Remove AI notes" }],
      ["ai_commit", { title: "AI changes" }],
    ]);
  });
});
