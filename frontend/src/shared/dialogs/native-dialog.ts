// The shell's file dialogs, with failures shown as notices.

import { takeDialogAnswer } from "../automation/test-hook";
import { notices } from "../notices/notices.svelte";
import { task } from "../notices/task";

async function ask<T>(open: () => Promise<T | null>, queuedAs: (path: string) => T): Promise<T | null> {
  const queued = takeDialogAnswer();
  if (queued !== undefined) return queued === null ? null : queuedAs(queued);
  return task(open, null);
}

/** A native dialog's answer (a path, or null when cancelled), unless a test queued it. */
export function askNative(open: () => Promise<string | null>): Promise<string | null> {
  return ask(open, (path) => path);
}

/** The files a native dialog picked, or null; a path a test queued is one file. */
export function askNativeFiles(open: () => Promise<string[] | null>): Promise<string[] | null> {
  return ask(open, (path) => [path]);
}
