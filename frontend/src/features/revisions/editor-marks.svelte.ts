// The editor's revision marks wired to the rounds: the core is asked only while a round
// is under way and the marks are shown, and the switch or a change of the rounds asks again.

import { commands } from "$shared/backend";
import type { RevisionMark } from "$shared/records";
import { revisionMarks } from "./revision-marks";
import { revisions } from "./revisions.svelte";

export function editorRevisionMarks(docId: string) {
  return revisionMarks({
    async marks(body: string): Promise<RevisionMark[] | null> {
      if (revisions.status.current === null || !revisions.marksShown) return null;
      return (await commands.revisionMarks(docId, body)).marks;
    },
    tint: (round) => revisions.tintOf(round),
    onChange(cb) {
      return $effect.root(() => {
        $effect(() => {
          void revisions.generation;
          void revisions.marksShown;
          cb();
        });
      });
    },
  });
}
