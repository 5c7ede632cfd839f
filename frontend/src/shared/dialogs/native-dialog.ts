// The shell's file dialogs, with failures shown as notices.

import { takeDialogAnswer } from "../automation/test-hook";
import { notices } from "../notices/notices.svelte";

/** A native dialog's answer (a path, or null when cancelled), unless a test queued it. */
export async function askNative(open: () => Promise<string | null>): Promise<string | null> {
  const queued = takeDialogAnswer();
  if (queued !== undefined) return queued;
  try {
    return await open();
  } catch (e) {
    notices.fail(e);
    return null;
  }
}
