// Following one of the core's events: from start on, each payload and the value loaded
// once at the start go to the same `take`; end stops following.

import { task } from "$shared/notices/task";

type Subscribe<T> = (take: (value: T) => void) => () => void;

export class Follow {
  private stop: (() => void) | null = null;

  /** Follows `subscribe` from now on and loads the current value once; a failed load is shown. */
  async start<T>(subscribe: Subscribe<T>, load: () => Promise<T>, take: (value: T) => void): Promise<void> {
    this.end();
    this.stop = subscribe(take);
    await task(async () => {
      take(await load());
    });
  }

  end(): void {
    this.stop?.();
    this.stop = null;
  }
}
