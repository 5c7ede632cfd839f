// The start-up reopen runs once per page, however often the start screen shows.

let ran = false;

export function startupOnce(run: () => Promise<void>): Promise<void> {
  if (ran) return Promise.resolve();
  ran = true;
  return run();
}
