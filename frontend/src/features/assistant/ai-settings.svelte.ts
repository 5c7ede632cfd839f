// The assistant's settings as the writer sees them: every provider's status, keys (sent to
// the credential store and never shown back), the local server and the writer's own endpoint,
// models added by hand, the open project's consents, and the setup text for AI clients.
// Each change answers the fresh overview or status, which replaces what is shown; a refusal
// is kept for the field it concerns.

import { commands, isBackendError } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
import { freshJobId } from "$shared/job-id";
import { failureSentence } from "./ai-task-words";
import type {
  AiConsent,
  AiCustomModel,
  AiEndpointFormat,
  AiMcpInfo,
  AiOverview,
  AiProviderId,
  AiProviderStatus,
  AiSend,
  AiSettingsPatch,
} from "$shared/records";

export type AiSettingsField = "key" | "ollama" | "endpoint" | "custom" | "openrouter";

/** The providers that take an API key typed by the writer. */
export function takesKey(provider: AiProviderId): boolean {
  return provider !== "chatgpt" && provider !== "ollama";
}

/** The providers the writer connects by signing in through the browser. */
export function signsIn(provider: AiProviderId): boolean {
  return provider === "openrouter" || provider === "chatgpt";
}

/** The kinds of project data a consent given here allows: all of them. */
export const ALL_SENDS: AiSend[] = ["scene_titles", "scene_text", "synopses", "codex_entries", "lore_entries"];

/** The patch that saves the writer's own endpoint, or removes it when the fields are blank. */
export function endpointPatch(name: string, baseUrl: string, format: AiEndpointFormat): AiSettingsPatch {
  if (name.trim() === "" && baseUrl.trim() === "") return { remove_endpoint: true };
  return { set_endpoint: { name, base_url: baseUrl, format } };
}

/** A model added by hand; a blank context is none. */
export function customModelPatch(provider: AiProviderId, id: string, context: string): AiSettingsPatch {
  const tokens = context.trim() === "" ? null : Number(context.trim());
  const model: AiCustomModel = { provider, id, context: tokens !== null && Number.isFinite(tokens) ? tokens : null };
  return { add_custom: model };
}

class AiSettingsState {
  overview = $state<AiOverview | null>(null);
  consents = $state<Partial<Record<AiProviderId, AiConsent>>>({});
  mcp = $state<AiMcpInfo | null>(null);
  /** The core's refusal, by the field it concerns (for keys: by provider). */
  refusals = $state<Partial<Record<AiSettingsField, string>>>({});
  keyRefusals = $state<Partial<Record<AiProviderId, string>>>({});
  busy = $state(false);
  /** The browser sign-in waiting for the writer, and what the last one of each provider came to. */
  signingIn = $state<{ provider: AiProviderId; job: number } | null>(null);
  signinOutcomes = $state<Partial<Record<AiProviderId, string>>>({});

  status(provider: AiProviderId): AiProviderStatus | undefined {
    return this.overview?.providers.find((p) => p.id === provider);
  }

  async load(withProject: boolean): Promise<void> {
    try {
      this.overview = await commands.aiOverview();
      this.mcp = await commands.aiMcpInfo();
      this.consents = {};
      if (withProject && this.overview) {
        for (const p of this.overview.providers) {
          if (p.cloud) this.consents[p.id] = await commands.aiConsent(p.id);
        }
      }
    } catch (e) {
      notices.fail(e);
    }
  }

  /** Stores the key; true when the store took it (the field is then cleared by the view). */
  async saveKey(provider: AiProviderId, key: string): Promise<boolean> {
    return this.runKey(provider, () => commands.aiKeySet(provider, key));
  }

  async clearKey(provider: AiProviderId): Promise<boolean> {
    return this.runKey(provider, () => commands.aiKeyClear(provider));
  }

  /** Signs in through the browser; the key it yields goes to the credential store. */
  async signIn(provider: AiProviderId): Promise<void> {
    const job = freshJobId();
    this.signingIn = { provider, job };
    delete this.signinOutcomes[provider];
    try {
      const result = await commands.aiSignin(provider, job);
      if (result.kind === "ok") this.replaceStatus(result.status);
      else this.signinOutcomes[provider] = failureSentence(result.failure, result.detail);
    } catch (e) {
      if (isBackendError(e, "invalid")) this.signinOutcomes[provider] = e.message;
      else notices.fail(e);
    } finally {
      if (this.signingIn?.job === job) this.signingIn = null;
    }
  }

  async cancelSignIn(): Promise<void> {
    if (!this.signingIn) return;
    try {
      await commands.aiSigninCancel(this.signingIn.job);
    } catch (e) {
      notices.fail(e);
    }
  }

  async signOut(provider: AiProviderId): Promise<void> {
    this.busy = true;
    try {
      this.replaceStatus((await commands.aiSignout(provider)).status);
    } catch (e) {
      notices.fail(e);
    } finally {
      this.busy = false;
    }
  }

  async change(field: AiSettingsField, patch: AiSettingsPatch): Promise<boolean> {
    this.busy = true;
    try {
      this.overview = await commands.aiSettingsSet(patch);
      delete this.refusals[field];
      return true;
    } catch (e) {
      if (isBackendError(e, "invalid")) this.refusals[field] = e.message;
      else notices.fail(e);
      return false;
    } finally {
      this.busy = false;
    }
  }

  async grant(provider: AiProviderId): Promise<void> {
    try {
      this.consents[provider] = await commands.aiConsentGrant(provider, ALL_SENDS);
    } catch (e) {
      notices.fail(e);
    }
  }

  async revoke(provider: AiProviderId): Promise<void> {
    try {
      this.consents[provider] = await commands.aiConsentRevoke(provider);
    } catch (e) {
      notices.fail(e);
    }
  }

  private replaceStatus(status: AiProviderStatus): void {
    if (this.overview) this.overview.providers = this.overview.providers.map((p) => (p.id === status.id ? status : p));
  }

  private async runKey(provider: AiProviderId, work: () => Promise<AiProviderStatus>): Promise<boolean> {
    this.busy = true;
    try {
      this.replaceStatus(await work());
      delete this.keyRefusals[provider];
      return true;
    } catch (e) {
      if (isBackendError(e, "invalid")) this.keyRefusals[provider] = e.message;
      else notices.fail(e);
      return false;
    } finally {
      this.busy = false;
    }
  }
}

export const aiSettings = new AiSettingsState();
