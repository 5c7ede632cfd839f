// The statistics view's state: the daily series with its streaks, the current
// session in the chosen mode, and setting the targets.

import { commands } from "$shared/backend";
import { task } from "$shared/notices/task";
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
    await task(async () => {
      const [series, session] = await Promise.all([commands.statsSeries(this.days), commands.sessionStatus(this.mode)]);
      this.series = series;
      this.session = session;
    });
  }

  async setMode(mode: SessionMode): Promise<void> {
    this.mode = mode;
    await this.refresh();
  }

  async setTargets(targets: Targets): Promise<void> {
    await task(async () => {
      project.info = await commands.targetsSet(targets);
    });
  }

  end(): void {
    this.open = false;
    this.series = null;
    this.session = null;
  }
}

export const stats = new Stats();
