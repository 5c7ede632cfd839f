import { beforeEach, describe, expect, it } from "vitest";
import { fakeCore } from "../support/fake-core";
import { aiSettings } from "$features/assistant";
import { ALL_SENDS, customModelPatch, endpointPatch, takesKey } from "$features/assistant/ai-settings.svelte";
import type { AiOverview, AiProviderStatus } from "$shared/records";

function status(id: AiProviderStatus["id"], connected = false): AiProviderStatus {
  return { id, cloud: id !== "ollama", connected, account: null, plan_usage: null, available: id !== "chatgpt", endpoint: null };
}

const overview: AiOverview = {
  providers: (["anthropic", "openai", "gemini", "openrouter", "chatgpt", "ollama", "custom"] as const).map((id) => status(id)),
  model: null,
  keep_fresh: false,
  custom: [],
  openrouter: { private: true, pin: null },
};

describe("the assistant's settings", () => {
  beforeEach(() => {
    aiSettings.overview = structuredClone(overview);
    aiSettings.refusals = {};
    aiSettings.keyRefusals = {};
  });

  it("sends a key once and shows only whether one is saved", async () => {
    const core = fakeCore({ ai_key_set: () => status("openai", true) });
    expect(await aiSettings.saveKey("openai", " sk-1 ")).toBe(true);
    expect(core.calls).toEqual([{ cmd: "ai_key_set", args: { provider: "openai", key: " sk-1 " } }]);
    expect(aiSettings.status("openai")?.connected).toBe(true);
    expect(JSON.stringify(aiSettings.overview)).not.toContain("sk-1");
  });

  it("keeps a refusal by the field it concerns and leaves the overview", async () => {
    fakeCore({
      ai_settings_set: () => {
        throw { kind: "invalid", message: "invalid request: the endpoint must be http(s)://host[:port]" };
      },
    });
    expect(await aiSettings.change("ollama", { ollama_endpoint: "http://h/api" })).toBe(false);
    expect(aiSettings.refusals.ollama).toBe("invalid request: the endpoint must be http(s)://host[:port]");
    expect(aiSettings.overview).toEqual(overview);
  });

  it("signs in through the browser under a job a cancel names, and says why a sign-in failed", async () => {
    let finish: (value: unknown) => void = () => {};
    const core = fakeCore({
      ai_signin: () => new Promise((resolve) => (finish = resolve)),
      ai_signin_cancel: () => null,
    });
    const signing = aiSettings.signIn("openrouter");
    expect(aiSettings.signingIn?.provider).toBe("openrouter");
    await aiSettings.cancelSignIn();
    const job = aiSettings.signingIn!.job;
    expect(core.calls).toEqual([
      { cmd: "ai_signin", args: { provider: "openrouter", job } },
      { cmd: "ai_signin_cancel", args: { job } },
    ]);
    finish({ kind: "failed", failure: "cancelled", detail: null });
    await signing;
    expect(aiSettings.signingIn).toBeNull();
    expect(aiSettings.signinOutcomes.openrouter).toBeTruthy();
    expect(aiSettings.status("openrouter")?.connected).toBe(false);

    fakeCore({ ai_signin: () => ({ kind: "ok", status: status("openrouter", true) }) });
    await aiSettings.signIn("openrouter");
    expect(aiSettings.status("openrouter")?.connected).toBe(true);
    expect(aiSettings.signinOutcomes.openrouter).toBeUndefined();
  });

  it("grants every kind of project data and records the answer", async () => {
    const core = fakeCore({ ai_consent_grant: () => ({ provider: "openai", needed: false, granted: ["openai"] }) });
    await aiSettings.grant("openai");
    expect(core.calls).toEqual([{ cmd: "ai_consent_grant", args: { provider: "openai", sends: ALL_SENDS } }]);
    expect(aiSettings.consents.openai?.needed).toBe(false);
  });

  it("builds the patches of the forms", () => {
    expect(endpointPatch(" ", "", "openai_chat")).toEqual({ remove_endpoint: true });
    expect(endpointPatch("Box", "http://h", "anthropic_messages")).toEqual({
      set_endpoint: { name: "Box", base_url: "http://h", format: "anthropic_messages" },
    });
    expect(customModelPatch("ollama", "m", "")).toEqual({ add_custom: { provider: "ollama", id: "m", context: null } });
    expect(customModelPatch("ollama", "m", " 4096 ")).toEqual({ add_custom: { provider: "ollama", id: "m", context: 4096 } });
    expect(["chatgpt", "ollama", "openai", "custom"].map((p) => takesKey(p as never))).toEqual([false, false, true, true]);
  });
});
