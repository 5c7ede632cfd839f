// The assistant's settings as the writer sees them: every provider's status, keys (sent to
// the credential store and never shown back), the local server and the writer's own endpoint,
// models added by hand, the open project's consents, and the setup text for AI clients.
// Each change answers the fresh overview or status, which replaces what is shown; a refusal
// is kept for the field it concerns.

import { commands, isBackendError } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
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

  private async runKey(provider: AiProviderId, work: () => Promise<AiProviderStatus>): Promise<boolean> {
    this.busy = true;
    try {
      const status = await work();
      if (this.overview) {
        this.overview.providers = this.overview.providers.map((p) => (p.id === provider ? status : p));
      }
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
