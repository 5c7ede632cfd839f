// The inspector's edits of a node's metadata, sent through one queue.

import { commands } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
import type { DocMeta, MetaPatch } from "$shared/records";
import { project } from "$features/project";
import { editor } from "$features/editor";
import { MetaQueue } from "./meta-queue";

class Inspector {
  readonly meta = new MetaQueue({
    send: (id, patch) => commands.docSetMeta(id, patch),
    onSaved: (m) => this.saved(m),
    onError: (_id, e) => notices.fail(e),
  });

  edit(id: string, patch: MetaPatch): void {
    void this.meta.edit(id, patch);
  }

  /** Waits until every edit sent so far is answered (the window's close steps). */
  settle(): Promise<void> {
    return this.meta.settle();
  }

  private saved(m: DocMeta): void {
    if (editor.current?.id === m.id) editor.current.meta = m;
    project.refreshTreeSoon();
  }
}

export const inspector = new Inspector();
