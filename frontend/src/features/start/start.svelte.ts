// The start screen's shared state: the project being opened, with its progress, and the
// start-up reopen that runs once per page, however often the start screen shows.

import type { OpenProgress } from "$shared/records";

class Start {
  opening = $state<{ title: string; progress: OpenProgress | null } | null>(null);
  /** Set when the desk's "New project" closed the open one: the start screen asks for a title. */
  wantNew = $state(false);
  /** The import sheet shows: it stays over the desk once the imported project opens. */
  importing = $state(false);
  private reopened = false;

  /** Runs the start-up reopen the first time only. */
  startupOnce(run: () => Promise<void>): Promise<void> {
    if (this.reopened) return Promise.resolve();
    this.reopened = true;
    return run();
  }

  progress(p: OpenProgress): void {
    if (this.opening) this.opening.progress = p;
  }
}

export const start = new Start();
