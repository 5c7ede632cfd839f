// The project-wide search of the open project, wired to the core and the desk: the open
// text is saved before each search and apply, an apply asks once and then takes the new
// binder and reloads the open document when the replace rewrote it (no event comes), and a
// hit opens its document with the hit shown.

import { commands } from "$shared/backend";
import { confirmation } from "$shared/dialogs/confirm.svelte";
import { t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import { binder } from "$features/binder";
import { project } from "$features/project";
import { editor } from "$features/editor";
import { SearchPanel } from "./search-panel.svelte";

export const search = new SearchPanel(
  {
    search: (query) => commands.search(query),
    preview: (query, replacement) => commands.replacePreview(query, replacement),
    apply: (query, replacement, hits) => commands.replaceApply(query, replacement, hits),
    regexCheck: (pattern) => commands.regexCheck(pattern),
  },
  {
    saveOpen: () => editor.saveOpenText(),
    confirmApply: (hits, docs) =>
      confirmation.ask(t("search.confirmTitle"), t("search.confirmBody", { count: hits, where: t("search.totalDocs", { count: docs }) }), t("search.replaceAll")),
    replaced: (result) => {
      project.setTree(result.tree);
      void editor.restored(result.changed.map((c) => c.id));
      const text = t("search.replaced", { count: result.replaced });
      notices.notify(result.skipped ? `${text} ${t("search.skipped", { count: result.skipped })}` : text);
    },
    jump: (doc, hit) => {
      if (hit.field === "body") editor.showRange(doc.id, hit.start, hit.end);
      void binder.select(doc.id);
    },
    fail: (e) => notices.fail(e),
  },
);

/** Opens the search, its selection scope being the binder's selected node when there is one. */
export function showSearch(): void {
  search.show(project.selectedId ? [project.selectedId] : []);
}
