// The models a provider offers, as the settings show them: the list (served from the core's
// cache unless the writer asks for a fresh one), the outcome of a connection test per model,
// and for an OpenRouter model the hosts that serve it, one of which the writer may pin.
// Provider trouble comes back inside the answers (`failure`), never as a refusal.

import { call } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
import type {
  AiModelList,
  AiModelRef,
  AiOpenrouterHost,
  AiOpenrouterHosts,
  AiOpenrouterRoute,
  AiProviderId,
  AiSettingsPatch,
  AiTestResult,
} from "$shared/records";

/** The key of one model's test outcome. */
export function modelKey(model: AiModelRef): string {
  return model.provider + "\u0000" + model.model;
}

/** The routing choice with the host pinned for the model, or with the pin taken away
 * (`host` null); whether only private hosts are used stays as it is. */
export function pinPatch(
  route: AiOpenrouterRoute,
  model: string,
  host: Pick<AiOpenrouterHost, "host" | "label"> | null,
): AiSettingsPatch {
  return {
    openrouter: { private: route.private, pin: host ? { model, host: host.host, label: host.label } : null },
  };
}

/** The route kept as it is but for whether only hosts that keep no data may serve. */
export function privatePatch(route: AiOpenrouterRoute, only_private: boolean): AiSettingsPatch {
  return { openrouter: { private: only_private, pin: route.pin ?? null } };
}

/** Whether the route pins this host for this model. */
export function isPinned(route: AiOpenrouterRoute | undefined, model: string, host: string): boolean {
  return route?.pin?.model === model && route.pin.host === host;
}

class AiModelsState {
  lists = $state<Partial<Record<AiProviderId, AiModelList>>>({});
  listing = $state<Partial<Record<AiProviderId, boolean>>>({});
  /** Each tested model's outcome, "running" while its test runs. */
  tests = $state<Record<string, AiTestResult | "running">>({});
  /** The OpenRouter model whose hosts are shown, and its answer once it came. */
  hostsOf = $state<string | null>(null);
  hosts = $state<AiOpenrouterHosts | null>(null);

  async list(provider: AiProviderId, refresh: boolean): Promise<void> {
    this.listing[provider] = true;
    try {
      this.lists[provider] = await call("ai_models", { provider, refresh });
    } catch (e) {
      notices.fail(e);
    } finally {
      this.listing[provider] = false;
    }
  }

  async test(model: AiModelRef): Promise<void> {
    const key = modelKey(model);
    this.tests[key] = "running";
    try {
      this.tests[key] = await call("ai_test", { model });
    } catch (e) {
      delete this.tests[key];
      notices.fail(e);
    }
  }

  testOf(model: AiModelRef): AiTestResult | "running" | undefined {
    return this.tests[modelKey(model)];
  }

  /** Asks for the hosts of the model; an answer that comes after another model was chosen is dropped. */
  async loadHosts(model: string): Promise<void> {
    this.hostsOf = model;
    this.hosts = null;
    try {
      const answer = await call("ai_openrouter_hosts", { model });
      if (this.hostsOf === model) this.hosts = answer;
    } catch (e) {
      notices.fail(e);
    }
  }

  closeHosts(): void {
    this.hostsOf = null;
    this.hosts = null;
  }
}

export const aiModels = new AiModelsState();
