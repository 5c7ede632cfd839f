import { describe, expect, it } from "vitest";
import { answerSummary, costText, failureSentence, outcomeWords, reasonSentence, sendsList } from "$features/assistant/ai-task-words";
import { english } from "$shared/i18n/en";
import {
  AI_ESTIMATE_REASON_VALUES,
  AI_FAILURE_VALUES,
  AI_PLACE_OUTCOME_VALUES,
  AI_SEND_VALUES,
  type AiTaskAnswer,
} from "$shared/records";

function answer(over: Partial<AiTaskAnswer>): AiTaskAnswer {
  return { state: "done", result: null, failed: [], failure: null, detail: null, unreadable: 0, input_tokens: 0, output_tokens: 0, cached_tokens: 0, ...over };
}

describe("the words of a run", () => {
  // The keys are made from the values, so only a run finds one missing (the other languages
  // follow the English catalogue key for key by their type).
  it("has a sentence for every failure, reason, outcome and kind of data", () => {
    const keys = [
      ...AI_FAILURE_VALUES.map((v) => `assistant.failed.${v}`),
      ...AI_ESTIMATE_REASON_VALUES.map((v) => `assistant.reason.${v}`),
      ...AI_PLACE_OUTCOME_VALUES.map((v) => `assistant.outcome.${v}`),
      ...AI_SEND_VALUES.map((v) => `assistant.send.${v}`),
    ];
    const catalogue: Record<string, unknown> = english;
    expect(keys.filter((k) => typeof catalogue[k] !== "string")).toEqual([]);
    expect(failureSentence("timeout", "after 60 s")).toBe("The provider took too long to answer: try again. (after 60 s)");
    expect(reasonSentence("no_memory")).toContain("story memory");
    expect(outcomeWords("stale")).toContain("changed");
    expect(sendsList(["scene_text", "synopses"])).toBe("scene text, synopses");
  });

  it.each([
    [answer({}), "done", "Done."],
    [answer({ state: "empty" }), "warn", "The model answered, but had nothing to suggest."],
    [answer({ state: "partial", failed: [{ id: "a", failure: "timeout" }] }), "warn", "Done in part: 1 request failed; what came back is below."],
    [answer({ state: "failed", failure: "bad_response", detail: null }), "fail", "The task failed. The provider's answer could not be read: try again or choose another model."],
    [answer({ state: "stopped", failure: "auth_failed", detail: "401 invalid key" }), "fail", "The task stopped. The provider refused the key or sign-in: check it in the AI view. (401 invalid key)"],
    [answer({ state: "failed" }), "fail", "The task failed."],
    [answer({ state: "cancelled", failure: "cancelled" }), "warn", "Cancelled; nothing came back."],
    [answer({ state: "cancelled", result: { kind: "codex", ideas: [] } }), "warn", "Cancelled; what came back before is below."],
  ] as const)("%#: %s", (given, tone, sentence) => {
    expect(answerSummary(given)).toEqual({ tone, sentence });
  });

  it.each([
    [null, "price unknown"],
    [0, "free"],
    [0.004, "under a cent"],
    [0.0525, "US$0.05"],
    [12.345678, "US$12.35"],
  ] as const)("prices %s as %s", (usd, text) => {
    expect(costText(usd)).toBe(text);
  });
});
