// A version of the history for tests: a checkpoint unless told otherwise.

import type { Version } from "$shared/records";

export function version(over: Partial<Version> = {}): Version {
  return {
    id: "v",
    kind: "checkpoint",
    reason: null,
    title: null,
    at: "2026-12-18T10:00:00Z",
    counts: { words: 0, chars: 0 },
    delta: { words: 0, chars: 0 },
    files: 1,
    device: null,
    absent: false,
    origin: null,
    ...over,
  };
}
