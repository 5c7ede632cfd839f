// Two texts the page holds (what the writer typed, the text on disk) compared by the core, so
// that every view of a conflict marks changes by the core's one diff, token for token. Until
// the core answers, both sides show unmarked; an answer that comes after the texts changed is
// dropped.

import { commands } from "$shared/backend";
import type { DiffGranularity } from "$shared/records";
import { sides, type Run } from "./conflict-choice";

export interface Sides {
  mine: Run[];
  theirs: Run[];
}

export function unmarked(mine: string, theirs: string): Sides {
  return { mine: [{ text: mine, changed: false }], theirs: [{ text: theirs, changed: false }] };
}

/**
 * Asks the core for the differences of `mine` and `theirs` and hands them to `shown` (or the
 * failure to `failed`); the function returned stops either from being called.
 */
export function compareTexts(
  mine: string,
  theirs: string,
  granularity: DiffGranularity,
  shown: (sides: Sides) => void,
  failed: (e: unknown) => void,
): () => void {
  let current = true;
  commands.textCompare(mine, theirs, granularity).then(
    (diff) => {
      if (current) shown(sides(diff));
    },
    (e) => {
      if (current) failed(e);
    },
  );
  return () => {
    current = false;
  };
}
