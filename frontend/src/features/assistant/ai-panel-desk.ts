// The assistant's panel wired to the desk: the open text is saved before a task reads the
// project, a cite opens its scene with the quoted words selected (as a search hit does),
// scenes the panel rewrote are read again, and made codex entries reach the codex.

import { binder } from "$features/binder";
import { codex } from "$features/codex";
import { editor } from "$features/editor";
import { project } from "$features/project";
import { AiPanel } from "./ai-panel.svelte";

export const aiPanel = new AiPanel({
  saveOpen: () => editor.saveOpenText(),
  jump: (doc, start, end) => {
    editor.showRange(doc, start, end);
    void binder.select(doc);
  },
  changed: (docs) => {
    void editor.restored(docs);
    project.refreshTreeSoon();
  },
  metaSaved: (meta) => {
    if (editor.current?.id === meta.id) editor.current.meta = meta;
    project.refreshTreeSoon();
  },
  codexChanged: (entries) => codex.useEntries(entries),
});

/** The scenes a synopsis or continuity task takes: the selected scene, or every scene in
 * the selected folder (the whole manuscript when nothing is selected), in binder order. */
export function chosenScenes(): string[] {
  const tree = project.tree;
  if (!tree) return [];
  const start = (project.selectedId && project.node(project.selectedId)) || tree.manuscript;
  const out: string[] = [];
  const walk = (n: typeof start) => {
    if (n.kind === "doc") out.push(n.id);
    n.children.forEach(walk);
  };
  walk(start);
  return out;
}
