// The review of the assistant's marks in the open scene: the writer accepts or rejects each
// mark, then "done" saves the settled text (a version of the assistant's when anything was
// accepted). Also taking the assistant's notes out of scenes and committing its changes.

import { SvelteMap } from "svelte/reactivity";
import { commands } from "$shared/backend";
import { t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";
import type { AiResolved } from "$shared/records";
import { anyAccepted, settleBody, type AiDecision } from "./ai-marks";

/** The scene under review, as the editor holds it. */
export interface ReviewedText {
  id: string;
  title: string;
  /** Saves what the writer typed; the body and its hash as now on disk, or null when the
   * text could not be kept. */
  saved(): Promise<{ body: string; hash: string } | null>;
  /** Takes the text the core wrote. */
  settle(body: string, hash: string): void;
}

class Assistant {
  /** The decisions taken in the scene `docId`, by mark key. */
  readonly decisions = new SvelteMap<string, AiDecision>();
  docId = $state<string | null>(null);
  busy = $state(false);

  decisionOf(docId: string, key: string): AiDecision | undefined {
    return this.docId === docId ? this.decisions.get(key) : undefined;
  }

  /** Takes a decision on one mark; the same decision again takes it back. */
  decide(docId: string, key: string, decision: AiDecision): void {
    if (this.docId !== docId) {
      this.decisions.clear();
      this.docId = docId;
    }
    if (this.decisions.get(key) === decision) this.decisions.delete(key);
    else this.decisions.set(key, decision);
  }

  /** Saves the scene with every decided mark settled; the undecided ones stay. */
  async done(text: ReviewedText): Promise<AiResolved | undefined> {
    if (this.busy) return undefined;
    this.busy = true;
    try {
      const saved = await text.saved();
      if (!saved) return undefined;
      const decisions = this.docId === text.id ? new Map(this.decisions) : new Map<string, AiDecision>();
      const body = settleBody(saved.body, decisions);
      const accepted = anyAccepted(decisions);
      const title = t("assistant.reviewVersion", { title: text.title });
      const result = await task(() => commands.aiResolve(text.id, saved.hash, body, accepted, title));
      if (!result) return undefined;
      if (result.change) text.settle(body, result.change.hash);
      if (this.docId === text.id) this.decisions.clear();
      return result;
    } finally {
      this.busy = false;
    }
  }

  /** Takes the assistant's notes out of the scenes at or below `ids`; answers the scenes
   * rewritten, or none when it failed. */
  async unmark(ids: string[]): Promise<string[] | undefined> {
    const result = await task(() => commands.aiUnmark(ids, t("assistant.unmarkVersion")));
    if (!result) return undefined;
    notices.notify(
      result.removed === 0 ? t("assistant.unmarkedNone") : t("assistant.unmarked", { count: result.removed }),
    );
    return result.changes.map((c) => c.id);
  }

  /** Records the project as a version of the assistant's changes. */
  async commit(): Promise<void> {
    const version = await task(() => commands.aiCommit(t("assistant.commitVersion")), undefined);
    if (version === undefined) return;
    notices.notify(version === null ? t("assistant.committedNone") : t("assistant.committed"));
  }
}

export const assistant = new Assistant();
