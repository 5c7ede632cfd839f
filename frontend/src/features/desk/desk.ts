// The desk: wires the features together. It follows the core's events, opens and creates
// projects (each feature taking the fresh project its own way), hands the window its close
// steps and puts the test hook on the page in automation builds.

import { boards } from "$features/boards";
import { plotViews } from "$features/plot";
import { call, commands, events, shell } from "$shared/backend";
import { askNative } from "$shared/dialogs/native-dialog";
import { t } from "$shared/i18n/locale.svelte";
import { installTestHook } from "$shared/automation/test-hook";
import { task } from "$shared/notices/task";
import type { ExternalChange, ImportKind, ImportReport, ProjectSnapshot } from "$shared/records";
import { binder, binderHooks } from "$features/binder";
import { timelineHooks } from "$features/timeline";
import { codex, mentions } from "$features/codex";
import { conflictCenter, conflictHooks, conflicts } from "$features/conflicts";
import { editor } from "$features/editor";
import { followCommits, history } from "$features/history";
import { search } from "$features/search";
import { research, researchHooks } from "$features/research";
import { revisions } from "$features/revisions";
import { collections } from "$features/collections";
import { stats } from "$features/stats";
import { inspector } from "$features/metadata";
import { start } from "$features/start";
import type { GuideLang } from "$features/guide";
import { WindowLife } from "$features/window";
import { layout } from "./layout.svelte";
import { project } from "$features/project";

class Desk {
  readonly life = new WindowLife({
    settle: async () => {
      await inspector.settle();
      await binder.settle();
    },
    closeEditors: () => editor.closeForWindow(),
    flushEditors: () => editor.flush(true),
    projectOpen: () => project.info !== null,
    beforeClose: [() => layout.save()],
  });
  private listening: Array<() => void> = [];

  /** Starts the desk on the page; answers the function that stops following the window. */
  mount(): () => void {
    this.listen();
    // A resolution is the program's own write: no change event tells of it.
    conflictHooks.resolved = (result) => {
      project.setTree(result.tree);
      for (const doc of result.changed) void editor.externalChange({ kind: "doc_modified", id: doc.id, hash: doc.hash });
    };
    conflictHooks.reloadProject = () => collections.start();
    binderHooks.documentChosen = () => {
      plotViews.hide();
      stats.hide();
      research.viewing = null;
    };
    researchHooks.viewerOpened = () => {
      plotViews.hide();
      stats.hide();
    };
    // Dating a scene on the timeline writes its front matter: the binder and the inspector follow.
    timelineHooks.scenesChanged = (ids) => {
      project.refreshTreeSoon();
      if (editor.current && ids.includes(editor.current.id)) void editor.metaChanged();
    };
    void layout.load();
    installTestHook(
      () => editor.flush(),
      () => editor.current?.save.kind ?? null,
    );
    return this.life.follow();
  }

  openProject(path: string, title: string): Promise<boolean> {
    return this.enterProject(title, () => commands.projectOpen(path));
  }

  /** The built-in guide in English or Indonesian, built first when it is missing or outdated. */
  openGuide(lang: GuideLang): Promise<boolean> {
    return this.enterProject(lang === "id" ? "Belajar Vorin" : "Learn Vorin", () => call("guide_open", { lang }));
  }

  createProject(path: string, title: string): Promise<boolean> {
    return this.enterProject(title, () => commands.projectCreate(path, title));
  }

  /** Imports a source into a new project and opens it; answers the import's report. A failed
   * import rejects, and the caller shows why. */
  async importProject(kind: ImportKind, source: string, dest: string, lang: string): Promise<ImportReport> {
    const result = await commands.importProject(kind, source, dest, lang);
    this.useSnapshot(result.snapshot, true);
    return result.report;
  }

  requestClose(): Promise<boolean> {
    return this.life.requestClose();
  }

  /** Asks for a project folder and opens it in place of the open one. */
  async chooseAndOpen(): Promise<void> {
    const path = await askNative(() => shell.openFolder(t("start.chooseOpen")));
    if (path) await this.openProject(path, folderName(path));
  }

  /**
   * Closes the open project as the writer asked: pending edits settle and the text is saved
   * first (an unsaved text keeps it open), then the core lets it go and the start screen shows.
   * The core forgets it for the next start.
   */
  async closeProject(): Promise<boolean> {
    if (!project.info) return true;
    (document.activeElement as HTMLElement | null)?.blur?.();
    await inspector.settle();
    await binder.settle();
    if (!(await editor.close())) return false;
    const closed = await task(async () => {
      await commands.projectClose();
      return true;
    }, false);
    if (!closed) return false;
    editor.focusMode = false;
    history.hide();
    search.clear();
    research.end();
    revisions.end();
    collections.end();
    stats.end();
    project.clear();
    plotViews.hide();
    boards.close();
    codex.clear();
    conflicts.found.reset();
    conflictCenter.reset();
    mentions.clear();
    return true;
  }

  /** "Import…": the import sheet, from the start screen or the project menu. */
  showImport(): void {
    start.importing = true;
  }

  /** "New project": the open one closes and the start screen asks for the new title. */
  async newProject(): Promise<void> {
    if (!(await this.closeProject())) return;
    start.wantNew = true;
  }

  private listen(): void {
    if (this.listening.length) return;
    this.listening = [
      events.openProgress((p) => start.progress(p)),
      events.externalChange((c) => this.externalChange(c)),
      events.projectReloaded((s) => this.useSnapshot(s, false)),
      events.conflictArrival((a) => {
        conflicts.found.arrival(a);
        conflictCenter.arrival(a);
      }),
      followCommits(),
      events.codexChanged((list) => codex.useEntries(list)),
      events.mentionsUpdated((m) => mentions.mentionsUpdated(m.entries)),
    ];
  }

  /** Lets the current editor go, then opens or creates with progress shown. */
  private async enterProject(title: string, load: () => Promise<ProjectSnapshot>): Promise<boolean> {
    if (!(await editor.close())) return false;
    start.opening = { title, progress: null };
    const entered = await task(async () => {
      this.useSnapshot(await load(), true);
      return true;
    }, false);
    start.opening = null;
    return entered;
  }

  /** A project's state from the core: a fresh one (just opened) or the open one read again. */
  private useSnapshot(s: ProjectSnapshot, fresh: boolean): void {
    project.info = s.project;
    project.setTree(s.tree);
    if (fresh) {
      history.hide();
      search.clear();
      project.instance = s.open?.instance ?? null;
      void research.start();
      void revisions.start();
      void collections.start();
      binder.resetFor(s.tree);
      void binder.reopenLastScene();
      conflicts.found.reset();
      conflictCenter.reset();
      void conflictCenter.refresh();
      void editor.refreshSession();
      void task(() => mentions.load());
      void codex.load();
    }
  }

  private externalChange(c: ExternalChange): void {
    project.refreshTreeSoon();
    void editor.externalChange(c);
  }
}

/** The last part of a folder's path, the title shown until the project's own is read. */
export function folderName(path: string): string {
  const parts = path.split(/[\\/]+/).filter(Boolean);
  return parts[parts.length - 1] ?? path;
}

export const desk = new Desk();
