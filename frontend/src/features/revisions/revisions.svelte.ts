// Revision rounds as the desk shows them: the listed rounds, whether the editor shows
// their marks, starting a round, ending revising and the comparison sheet. Kept fresh by
// the core's "vorin://revisions-changed".

import { commands, events } from "$shared/backend";
import { confirmation } from "$shared/dialogs/confirm.svelte";
import { Follow } from "$shared/follow";
import { t } from "$shared/i18n/locale.svelte";
import { momentText } from "$shared/moment";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";
import type { RevisionStatus } from "$shared/records";
import { editor } from "$features/editor";

/** The tints of the last four rounds, from the latest (strongest) back. */
export const TINT_COUNT = 4;

class Revisions {
  status = $state<RevisionStatus>({ rounds: [], current: null });
  /** Whether the editor marks what changed in each round. */
  marksShown = $state(true);
  busy = $state(false);
  /** The document being compared with a round, if the sheet is open. */
  comparing = $state<string | null>(null);
  /** Raised whenever the rounds change, so the editor asks for its marks again. */
  generation = $state(0);
  private readonly follow = new Follow();

  async start(): Promise<void> {
    await this.follow.start(events.revisionsChanged, () => commands.revisionStatus(), (status) => this.take(status));
  }

  end(): void {
    this.follow.end();
    this.status = { rounds: [], current: null };
    this.comparing = null;
  }

  take(status: RevisionStatus): void {
    this.status = status;
    this.generation += 1;
  }

  /** The tint of a round: 0 for the latest, up to 3; none for older rounds. */
  tintOf(round: number): number | null {
    const numbers = this.status.rounds.map((r) => r.n);
    const rank = numbers.length - 1 - numbers.indexOf(round);
    return numbers.includes(round) && rank < TINT_COUNT ? rank : null;
  }

  /** A new round: the open editor is saved first, since baselines are read from disk. */
  async startRound(): Promise<void> {
    await this.work(async () => {
      await editor.flush();
      this.take(await commands.revisionStart());
      notices.notify(t("revisions.started", { n: this.status.current ?? 0 }));
    });
  }

  /** Ends revising after a plain question: a version is made first, then every baseline goes. */
  async endRevising(): Promise<void> {
    const ok = await confirmation.ask(t("revisions.endTitle"), t("revisions.endBody"), t("revisions.end"));
    if (!ok) return;
    await this.work(async () => {
      await editor.flush();
      const ended = await commands.revisionEnd();
      this.take(ended.status);
      this.comparing = null;
      notices.notify(
        ended.checkpoint
          ? t("revisions.endedWithVersion", { at: momentText(ended.checkpoint.at) })
          : t("revisions.ended"),
      );
    });
  }

  private async work(step: () => Promise<void>): Promise<void> {
    if (this.busy) return;
    this.busy = true;
    await task(step);
    this.busy = false;
  }
}

export const revisions = new Revisions();
