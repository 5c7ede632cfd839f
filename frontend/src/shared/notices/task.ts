// A piece of work the page starts for the writer, whose failure the writer is told of.

import { notices } from "./notices.svelte";

/**
 * Runs `work` and answers what it answers; a failure is shown through the notices and answers
 * `failed` instead (none when it is left out), so the caller goes on either way.
 */
export function task<T>(work: () => Promise<T>): Promise<T | undefined>;
export function task<T, F>(work: () => Promise<T>, failed: F): Promise<T | F>;
export async function task<T, F>(work: () => Promise<T>, failed?: F): Promise<T | F | undefined> {
  try {
    return await work();
  } catch (e) {
    notices.fail(e);
    return failed;
  }
}
