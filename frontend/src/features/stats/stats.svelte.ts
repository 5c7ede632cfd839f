// The statistics view's state: the daily series with its streaks, the current
// session in the chosen mode, and setting the targets.

import { commands } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
import type { SessionMode, SessionStatus, StatsSeries, Targets } from "$shared/records";
import { project } from "$features/project";

class Stats {
  open = $state(false);
  days = $state(30);
  mode = $state<SessionMode>("midnight");
  series = $state<StatsSeries | null>(null);
  session = $state<SessionStatus | null>(null);

  async show(): Promise<void> {
    this.open = true;
    await this.refresh();
  }

  hide(): void {
    this.open = false;
  }

  async refresh(): Promise<void> {
    if (!project.info) return;
    try {
      const [series, session] = await Promise.all([commands.statsSeries(this.days), commands.sessionStatus(this.mode)]);
      this.series = series;
      this.session = session;
    } catch (e) {
      notices.fail(e);
    }
  }

  async setMode(mode: SessionMode): Promise<void> {
    this.mode = mode;
    await this.refresh();
  }

  async setTargets(targets: Targets): Promise<void> {
    try {
      project.info = await commands.targetsSet(targets);
    } catch (e) {
      notices.fail(e);
    }
  }

  end(): void {
    this.open = false;
    this.series = null;
    this.session = null;
  }
}

export const stats = new Stats();
