import { beforeEach, describe, expect, it } from "vitest";
import { fakeCore } from "../support/fake-core";
import { aiModels } from "$features/assistant";
import { isPinned, modelKey, pinPatch, privatePatch } from "$features/assistant/ai-models.svelte";
import type { AiModelList, AiOpenrouterHosts } from "$shared/records";

const listed: AiModelList = {
  provider: "ollama",
  models: [{ id: "qwen2.5:7b", label: "qwen2.5:7b", context: 32768, source: "provider" }],
  failure: null,
};

describe("the models of a provider", () => {
  beforeEach(() => {
    aiModels.lists = {};
    aiModels.listing = {};
    aiModels.tests = {};
    aiModels.closeHosts();
  });

  it("asks for the list as shown, and for a fresh one only when told", async () => {
    const core = fakeCore({ ai_models: () => listed });
    await aiModels.list("ollama", false);
    await aiModels.list("ollama", true);
    expect(core.calls).toEqual([
      { cmd: "ai_models", args: { provider: "ollama", refresh: false } },
      { cmd: "ai_models", args: { provider: "ollama", refresh: true } },
    ]);
    expect(aiModels.lists.ollama).toEqual(listed);
    expect(aiModels.listing.ollama).toBe(false);
  });

  it("keeps each model's test outcome apart", async () => {
    fakeCore({
      ai_test: (args) =>
        (args.model as { model: string }).model === "a"
          ? { kind: "ok", model: "a", ms: 120 }
          : { kind: "failed", failure: "bad_response", detail: "an empty answer" },
    });
    await aiModels.test({ provider: "openai", model: "a" });
    await aiModels.test({ provider: "openai", model: "b" });
    expect(aiModels.testOf({ provider: "openai", model: "a" })).toEqual({ kind: "ok", model: "a", ms: 120 });
    expect(aiModels.testOf({ provider: "openai", model: "b" })).toEqual({
      kind: "failed",
      failure: "bad_response",
      detail: "an empty answer",
    });
    expect(aiModels.testOf({ provider: "gemini", model: "a" })).toBeUndefined();
    expect(modelKey({ provider: "openai", model: "a" })).not.toBe(modelKey({ provider: "openrouter", model: "a" }));
  });

  it("drops a host list that comes after another model was chosen", async () => {
    const answers: Record<string, AiOpenrouterHosts> = {
      "v/a": { hosts: [{ host: "groq", label: "Groq", zdr: true }], zdr_known: true, failure: null },
      "v/b": { hosts: [], zdr_known: false, failure: "network" },
    };
    let release: () => void = () => {};
    const late = new Promise<void>((resolve) => (release = resolve));
    fakeCore({
      ai_openrouter_hosts: async (args) => {
        const model = args.model as string;
        if (model === "v/a") await late;
        return answers[model];
      },
    });
    const first = aiModels.loadHosts("v/a");
    await aiModels.loadHosts("v/b");
    release();
    await first;
    expect(aiModels.hostsOf).toBe("v/b");
    expect(aiModels.hosts).toEqual(answers["v/b"]);
  });

  it("pins one host for one model and keeps the privacy choice", () => {
    const route = { private: false, pin: null };
    const patch = pinPatch(route, "v/a", { host: "groq", label: "Groq" });
    expect(patch).toEqual({ openrouter: { private: false, pin: { model: "v/a", host: "groq", label: "Groq" } } });
    expect(pinPatch({ private: true, pin: patch.openrouter!.pin }, "v/a", null)).toEqual({
      openrouter: { private: true, pin: null },
    });
    expect(isPinned(patch.openrouter!, "v/a", "groq")).toBe(true);
    expect(isPinned(patch.openrouter!, "v/b", "groq")).toBe(false);
    expect(isPinned(undefined, "v/a", "groq")).toBe(false);
    // Turning the privacy choice off or on keeps the pin.
    const pinned = patch.openrouter!;
    expect(privatePatch(pinned, true)).toEqual({ openrouter: { private: true, pin: pinned.pin } });
  });
});
