// The one door to the core and to the shell: typed commands over `invoke`,
// typed events over `listen`, and the shell's own window, dialog and store
// operations gathered in `shell`.

import { COMMAND_NAMES, type CommandName } from "./generated/commands";
import {
  ERROR_KIND_VALUES,
  type AiStepProgress,
  type AppCapabilities,
  type BinderTree,
  type BoardData,
  type BoardEdge,
  type BoardInfo,
  type BoardNode,
  type BookPatch,
  type CalendarConfig,
  type CustomCalendar,
  type DateInput,
  type ParsedWhen,
  type TimelineEvent,
  type TimelineEventPatch,
  type TimelineScenePatch,
  type TimelineSnapshot,
  type CodexEntry,
  type Collection,
  type CollectionSaved,
  type CompileConfig,
  type CompilePreset,
  type CompileResult,
  type FieldDef,
  type ProjectInfo,
  type SmartQuery,
  type StatsSeries,
  type Targets,
  type CodexPattern,
  type CheckpointReason,
  type Committed,
  type ConflictArrival,
  type ConflictCompare,
  type ConflictInfo,
  type ConflictList,
  type ConflictOutcome,
  type Resolution,
  type CreatedNode,
  type Diff,
  type DiffGranularity,
  type DocMeta,
  type DocRead,
  type ErrorKind,
  type ExternalChange,
  type HitRef,
  type HistoryStatus,
  type ImportKind,
  type ImportResult,
  type JobProgress,
  type JsonValue,
  type Mention,
  type MentionsUpdated,
  type MetaPatch,
  type NodeKind,
  type OpenProgress,
  type PlotConfig,
  type PlotlineDef,
  type ProjectSnapshot,
  type RecentProject,
  type ReplaceResult,
  type RestoreResult,
  type RevisionEnded,
  type RevisionMarks,
  type RevisionStatus,
  type ResearchAdded,
  type ResearchCreated,
  type ResearchListing,
  type ResearchRemoved,
  type SearchQuery,
  type SearchResults,
  type SessionMode,
  type SessionStatus,
  type StartupProject,
  type TrashDeleted,
  type Version,
  type VersionDoc,
  type WriteResult,
} from "./records";

/** What the shell puts on the page. */
export interface PageBridge {
  invoke(cmd: string, args: object): Promise<unknown>;
  listen(event: string, cb: (payload: unknown) => void): () => void;
}

declare global {
  interface Window {
    __VORIN__?: PageBridge;
  }
}

/** Every command the core answers to, generated from the command layer's list. */
export { COMMAND_NAMES, type CommandName };

/** Events the core sends, with their payloads. */
export interface EventPayloads {
  "vorin://open-progress": OpenProgress;
  "vorin://import-progress": JobProgress;
  "vorin://compile-progress": JobProgress;
  "vorin://ai-task-progress": AiStepProgress;
  "vorin://ai-memory-progress": AiStepProgress;
  "vorin://packs-changed": JsonValue;
  "vorin://update-changed": JsonValue;
  "vorin://external-change": ExternalChange;
  "vorin://project-reloaded": ProjectSnapshot;
  "vorin://collections-changed": Collection[];
  "vorin://committed": Committed;
  "vorin://sync-conflict": ConflictInfo[];
  "vorin://conflict-arrival": ConflictArrival;
  "vorin://codex-changed": CodexEntry[];
  "vorin://mentions-updated": MentionsUpdated;
  "vorin://assets-changed": JsonValue[];
  "vorin://revisions-changed": RevisionStatus;
  "vorin://research-changed": ResearchListing;
  "vorin://timeline-changed": null;
}

export type EventName = keyof EventPayloads;

/**
 * A failed call. `kind` is the core's error kind, or one of the front end's own:
 * "rejected" (the call never reached a command: a bad argument or an unknown
 * name), "unavailable" (no shell bridge on the page).
 */
export type FailureKind = ErrorKind | "rejected" | "unavailable";

export class BackendError extends Error {
  readonly kind: FailureKind;
  readonly command: string;
  constructor(command: string, kind: FailureKind, message: string) {
    super(message);
    this.name = "BackendError";
    this.kind = kind;
    this.command = command;
  }
}

const ERROR_KINDS: readonly string[] = ERROR_KIND_VALUES;

function asIpcError(value: unknown): { kind: ErrorKind; message: string } | null {
  if (typeof value !== "object" || value === null) return null;
  const rec = value as Record<string, unknown>;
  if (typeof rec.kind !== "string" || typeof rec.message !== "string") return null;
  const kind = ERROR_KINDS.includes(rec.kind) ? (rec.kind as ErrorKind) : "internal";
  return { kind, message: rec.message };
}

/** Turns whatever a call rejected with into a `BackendError`. */
export function toBackendError(command: string, reason: unknown): BackendError {
  if (reason instanceof BackendError) return reason;
  const rec = asIpcError(reason);
  if (rec) return new BackendError(command, rec.kind, rec.message);
  if (typeof reason === "string") {
    // The record may come through as its JSON text.
    if (reason.startsWith("{")) {
      try {
        const parsed = asIpcError(JSON.parse(reason));
        if (parsed) return new BackendError(command, parsed.kind, parsed.message);
      } catch {
        /* a plain text after all */
      }
    }
    return new BackendError(command, "rejected", reason);
  }
  if (reason instanceof Error) return new BackendError(command, "internal", reason.message);
  return new BackendError(command, "internal", String(reason));
}

export function isBackendError(e: unknown, kind?: FailureKind): e is BackendError {
  return e instanceof BackendError && (kind === undefined || e.kind === kind);
}

function bridge(): PageBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__VORIN__;
}

/** Calls a command or shell operation by name; rejects only with `BackendError`. */
export async function invoke<T>(cmd: CommandName | ShellName, args: object = {}): Promise<T> {
  const b = bridge();
  if (!b) throw new BackendError(cmd, "unavailable", "the desktop shell is not connected");
  try {
    return (await b.invoke(cmd, args)) as T;
  } catch (reason) {
    throw toBackendError(cmd, reason);
  }
}

/** Listens to a core event; answers the function that stops listening. */
export function listen<E extends EventName>(event: E, cb: (payload: EventPayloads[E]) => void): () => void {
  return listenRaw(event, cb as (payload: unknown) => void);
}

/** What the shell hands a listener: the event's name, its payload and, for events
 * the page may veto (the window's close request), `preventDefault`. */
export interface EventRecord {
  event: string;
  payload: unknown;
  preventDefault?: () => void;
}

function listenRaw(event: string, cb: (payload: unknown, record: EventRecord) => void): () => void {
  const b = bridge();
  if (!b) return () => {};
  try {
    const stop = b.listen(event, (raw) => {
      const record: EventRecord =
        raw !== null && typeof raw === "object" && "payload" in (raw as object)
          ? (raw as EventRecord)
          : { event, payload: raw };
      try {
        cb(record.payload, record);
      } catch (e) {
        console.error("[vorin] listener of " + event + " failed", e);
      }
    });
    return typeof stop === "function" ? stop : () => {};
  } catch (e) {
    console.error("[vorin] cannot listen to " + event, e);
    return () => {};
  }
}

/** The core's commands this front end uses, with their argument keys and records. */
export const commands = {
  projectCreate: (path: string, title: string) => invoke<ProjectSnapshot>("project_create", { path, title }),
  projectOpen: (path: string) => invoke<ProjectSnapshot>("project_open", { path }),
  projectClose: () => invoke<null>("project_close", {}),
  importProject: (kind: ImportKind, source: string, dest: string, lang: string) =>
    invoke<ImportResult>("import_project", { kind, source, dest, lang }),
  projectFlush: () => invoke<null>("project_flush", {}),
  projectStartup: () => invoke<StartupProject | null>("project_startup", {}),
  projectStartupDone: (opened: boolean) => invoke<null>("project_startup_done", { opened }),
  recentProjects: () => invoke<RecentProject[]>("recent_projects", {}),
  appCapabilities: () => invoke<AppCapabilities>("app_capabilities", {}),

  binderTree: () => invoke<BinderTree>("binder_tree", {}),
  nodeCreate: (args: { parent: string; kind: NodeKind; title: string; index?: number; template?: string; meta?: MetaPatch }) =>
    invoke<CreatedNode>("node_create", args),
  nodeMove: (id: string, parent: string, index: number) => invoke<BinderTree>("node_move", { id, parent, index }),
  nodeRename: (id: string, title: string) => invoke<BinderTree>("node_rename", { id, title }),
  nodeRenameFile: (id: string) => invoke<BinderTree>("node_rename_file", { id }),
  nodeTrash: (id: string) => invoke<BinderTree>("node_trash", { id }),
  nodeRestore: (id: string) => invoke<BinderTree>("node_restore", { id }),
  trashDelete: (id: string) => invoke<TrashDeleted>("trash_delete", { id }),
  trashEmpty: () => invoke<TrashDeleted>("trash_empty", {}),

  docRead: (id: string) => invoke<DocRead>("doc_read", { id }),
  docWrite: (id: string, body: string, baseHash: string) => invoke<WriteResult>("doc_write", { id, body, baseHash }),
  docSetMeta: (id: string, patch: MetaPatch) => invoke<DocMeta>("doc_set_meta", { id, patch }),
  recoverySave: (id: string, title: string, body: string) => invoke<string>("recovery_save", { id, title, body }),

  historyCheckpoint: (reason: CheckpointReason) => invoke<Version | null>("history_checkpoint", { reason }),
  historyStatus: () => invoke<HistoryStatus>("history_status", {}),
  historyList: (id: string | null) => invoke<Version[]>("history_list", { id }),
  historyChanges: (version: string) => invoke<VersionDoc[]>("history_changes", { version }),
  historySnapshot: (title: string | null) => invoke<Version>("history_snapshot", title === null ? {} : { title }),
  historyCompare: (id: string, from: string, granularity: DiffGranularity) =>
    invoke<Diff>("history_compare", { id, from, granularity }),
  historyRestore: (version: string, id: string | null) => invoke<RestoreResult>("history_restore", { id, version }),
  conflictsList: () => invoke<ConflictList>("conflicts_list", {}),
  conflictCompare: (instance: string, id: string, granularity: DiffGranularity) =>
    invoke<ConflictCompare>("conflict_compare", { instance, id, granularity }),
  conflictChoose: (args: { instance: string; id: string; revision: string; resolution: Resolution; preparedOnly: boolean }) =>
    invoke<ConflictOutcome>("conflict_choose", args),
  conflictDiscard: (instance: string, id: string, revision: string, resolution: Resolution) =>
    invoke<ConflictCompare>("conflict_discard", { instance, id, revision, resolution }),
  conflictAcknowledge: (instance: string, id: string) =>
    invoke<ConflictList>("conflict_acknowledge", { instance, id }),
  textCompare: (oldText: string, newText: string, granularity: DiffGranularity) =>
    invoke<Diff>("text_compare", { oldText, newText, granularity }),
  sessionStatus: (mode: SessionMode) => invoke<SessionStatus>("session_status", { mode }),
  statsSeries: (days: number) => invoke<StatsSeries>("stats_series", { days }),
  targetsSet: (targets: Targets) => invoke<ProjectInfo>("targets_set", { targets }),

  collectionsList: () => invoke<Collection[]>("collections_list", {}),
  collectionSave: (collection: Collection) => invoke<CollectionSaved>("collection_save", { collection }),
  collectionDelete: (id: string) => invoke<Collection[]>("collection_delete", { id }),
  collectionEval: (id: string) => invoke<string[]>("collection_eval", { id }),
  collectionPreview: (query: SmartQuery) => invoke<string[]>("collection_preview", { query }),
  fieldsSet: (fields: FieldDef[]) => invoke<ProjectInfo>("fields_set", { fields }),

  codexList: () => invoke<CodexEntry[]>("codex_list", {}),
  codexPatterns: () => invoke<CodexPattern[]>("codex_patterns", {}),
  mentions: (entryId: string) => invoke<Mention[]>("mentions", { entryId }),
  researchList: () => invoke<ResearchListing>("research_list", {}),
  revisionStart: () => invoke<RevisionStatus>("revision_start", {}),
  revisionStatus: () => invoke<RevisionStatus>("revision_status", {}),
  revisionMarks: (id: string, body: string) => invoke<RevisionMarks>("revision_marks", { id, body }),
  revisionCompare: (id: string, round: number, granularity: DiffGranularity) =>
    invoke<Diff>("revision_compare", { id, round, granularity }),
  revisionEnd: () => invoke<RevisionEnded>("revision_end", {}),
  researchAdd: (name: string, data: string, instance?: string) =>
    invoke<ResearchAdded>("research_add", instance === undefined ? { name, data } : { name, data, instance }),
  researchImport: (paths: string[]) => invoke<ResearchAdded>("research_import", { paths }),
  researchNoteCreate: (title: string) => invoke<ResearchCreated>("research_note_create", { title }),
  researchOpen: (path: string) => invoke<null>("research_open", { path }),
  researchReveal: (path: string) => invoke<null>("research_reveal", { path }),
  researchRemove: (path: string) => invoke<ResearchRemoved>("research_remove", { path }),

  search: (query: SearchQuery) => invoke<SearchResults>("search", { query }),
  regexCheck: (pattern: string) => invoke<string | null>("regex_check", { pattern }),
  replacePreview: (query: SearchQuery, replacement: string) =>
    invoke<SearchResults>("replace_preview", { query, replacement }),
  replaceApply: (query: SearchQuery, replacement: string, hits: HitRef[]) =>
    invoke<ReplaceResult>("replace_apply", { query, replacement, hits }),
  bookSet: (patch: BookPatch) => invoke<ProjectInfo>("book_set", { patch }),
  plotlinesSet: (plotlines: PlotlineDef[]) => invoke<ProjectInfo>("plotlines_set", { plotlines }),
  plotSet: (plot: PlotConfig) => invoke<ProjectInfo>("plot_set", { plot }),
  boardList: () => invoke<BoardInfo[]>("board_list", {}),
  boardRead: (id: string) => invoke<BoardData>("board_read", { id }),
  boardCreate: (name: string, nodes: BoardNode[], edges: BoardEdge[]) =>
    invoke<BoardData>("board_create", { name, nodes, edges }),
  boardSave: (id: string, nodes: BoardNode[], edges: BoardEdge[], expectedRev?: string) =>
    invoke<BoardData>("board_save", expectedRev === undefined ? { id, nodes, edges } : { id, nodes, edges, expectedRev }),
  boardRename: (id: string, name: string) => invoke<BoardInfo>("board_rename", { id, name }),
  boardDelete: (id: string) => invoke<null>("board_delete", { id }),
  timelineSnapshot: (lang: string) => invoke<TimelineSnapshot>("timeline_snapshot", { lang }),
  timelineParse: (text: string) => invoke<ParsedWhen>("timeline_parse", { text }),
  timelineCompose: (input: DateInput) => invoke<ParsedWhen>("timeline_compose", { input }),
  timelineFormat: (calendar: CalendarConfig, whens: string[]) => invoke<string[]>("timeline_format", { calendar, whens }),
  timelinePresets: () => invoke<CustomCalendar[]>("timeline_presets", {}),
  timelineCalendarSet: (calendar: CalendarConfig, secondary: CalendarConfig | null) =>
    invoke<TimelineSnapshot>("timeline_calendar_set", secondary === null ? { calendar } : { calendar, secondary }),
  timelineEventCreate: (event: TimelineEvent) => invoke<TimelineSnapshot>("timeline_event_create", { event }),
  timelineEventUpdate: (id: string, patch: TimelineEventPatch) => invoke<TimelineSnapshot>("timeline_event_update", { id, patch }),
  timelineEventDelete: (id: string) => invoke<TimelineSnapshot>("timeline_event_delete", { id }),
  timelineEventRestore: (id: string) => invoke<TimelineSnapshot>("timeline_event_restore", { id }),
  timelineSceneSet: (id: string, patch: TimelineScenePatch) => invoke<TimelineSnapshot>("timeline_scene_set", { id, patch }),

  compileConfig: () => invoke<CompileConfig>("compile_config", {}),
  compileConfigSet: (config: CompileConfig) => invoke<CompileConfig>("compile_config_set", { config }),
  compile: (preset: CompilePreset, path: string) => invoke<CompileResult>("compile", { preset, path }),
  compileReveal: (path: string) => invoke<null>("compile_reveal", { path }),
  /** The installed font families (the shell's own command). */
  fontsList: () => invoke<Array<{ family: string; monospace: boolean }>>("fonts_list", {}),
} as const;

/** The events this front end follows. */
export const events = {
  openProgress: (cb: (p: OpenProgress) => void) => listen("vorin://open-progress", cb),
  externalChange: (cb: (p: ExternalChange) => void) => listen("vorin://external-change", cb),
  projectReloaded: (cb: (p: ProjectSnapshot) => void) => listen("vorin://project-reloaded", cb),
  syncConflict: (cb: (p: ConflictInfo[]) => void) => listen("vorin://sync-conflict", cb),
  conflictArrival: (cb: (p: ConflictArrival) => void) => listen("vorin://conflict-arrival", cb),
  committed: (cb: (p: Committed) => void) => listen("vorin://committed", cb),
  codexChanged: (cb: (p: CodexEntry[]) => void) => listen("vorin://codex-changed", cb),
  mentionsUpdated: (cb: (p: MentionsUpdated) => void) => listen("vorin://mentions-updated", cb),
  importProgress: (cb: (p: JobProgress) => void) => listen("vorin://import-progress", cb),
  researchChanged: (cb: (p: ResearchListing) => void) => listen("vorin://research-changed", cb),
  revisionsChanged: (cb: (p: RevisionStatus) => void) => listen("vorin://revisions-changed", cb),
  collectionsChanged: (cb: (p: Collection[]) => void) => listen("vorin://collections-changed", cb),
  timelineChanged: (cb: () => void) => listen("vorin://timeline-changed", () => cb()),
  compileProgress: (cb: (p: JobProgress) => void) => listen("vorin://compile-progress", cb),
} as const;

/**
 * The shell's own operations (window, native dialogs, key-value store). Their
 * names are the shell's; they are kept here and nowhere else.
 */
export const SHELL = {
  windowMinimize: "shell:window.minimize",
  windowToggleMaximize: "shell:window.toggle_maximize",
  /** Destroys the window; the page calls it only once its close steps succeeded. */
  windowDestroy: "shell:window.destroy",
  windowStartDrag: "shell:window.start_dragging",
  windowSetFullscreen: "shell:window.set_fullscreen",
  windowIsFullscreen: "shell:window.is_fullscreen",
  dialogOpen: "shell:dialog.open",
  dialogSave: "shell:dialog.save",
  dialogMessage: "shell:dialog.message",
  /** Opens a web address in the desktop browser; the shell refuses anything but http(s). */
  openUrl: "shell:opener.open_url",
  storeLoad: "shell:store.load",
  storeGet: "shell:store.get",
  storeSet: "shell:store.set",
  /** Event: the window manager asked to close the window; vetoed with preventDefault. */
  closeRequested: "shell://close-requested",
} as const;

export type ShellName = (typeof SHELL)[keyof typeof SHELL];

/** The key-value store file of the front end's own settings (pane layout). */
export const SETTINGS_STORE = "settings.json";

let settingsStore: Promise<unknown> | null = null;
function loadSettingsStore(): Promise<unknown> {
  if (!settingsStore) {
    settingsStore = invoke(SHELL.storeLoad, { path: SETTINGS_STORE, autoSave: true }).catch((e) => {
      settingsStore = null;
      throw e;
    });
  }
  return settingsStore;
}

export const shell = {
  openUrl: (url: string) => invoke<null>(SHELL.openUrl, { url }),
  minimize: () => invoke<null>(SHELL.windowMinimize, {}),
  toggleMaximize: () => invoke<null>(SHELL.windowToggleMaximize, {}),
  close: () => invoke<null>(SHELL.windowDestroy, {}),
  startDrag: () => invoke<null>(SHELL.windowStartDrag, {}),
  isFullscreen: () => invoke<boolean>(SHELL.windowIsFullscreen, {}),
  setFullscreen: (fullscreen: boolean) => invoke<null>(SHELL.windowSetFullscreen, { fullscreen }),
  /** A folder path, or null when the writer cancelled. */
  openFolder: (title: string) => invoke<string | null>(SHELL.dialogOpen, { directory: true, multiple: false, title }),
  /** The files picked (any number), or null when the writer cancelled. */
  openFiles: async (title: string): Promise<string[] | null> => {
    const picked = await invoke<string[] | string | null>(SHELL.dialogOpen, { directory: false, multiple: true, title });
    if (picked === null) return null;
    return Array.isArray(picked) ? picked : [picked];
  },
  /** A path to create, or null when the writer cancelled. */
  saveFile: (title: string, defaultName: string) =>
    invoke<string | null>(SHELL.dialogSave, { title, defaultPath: defaultName }),
  /** Shows a message; with `confirm`, answers whether the writer agreed. */
  message: (title: string, message: string, kind: "info" | "warning" | "error" = "info", confirm = false) =>
    invoke<boolean | null>(SHELL.dialogMessage, { title, message, kind, buttons: confirm ? "ok_cancel" : "ok" }),
  kvGet: async <T = JsonValue>(key: string): Promise<T | null> => {
    await loadSettingsStore();
    const got = await invoke<{ exists: boolean; value: T }>(SHELL.storeGet, { path: SETTINGS_STORE, key });
    return got && got.exists ? got.value : null;
  },
  kvSet: async (key: string, value: JsonValue): Promise<null> => {
    await loadSettingsStore();
    return invoke<null>(SHELL.storeSet, { path: SETTINGS_STORE, key, value });
  },
  /** The window manager asks to close: the listener vetoes the default close and
   * runs the page's close steps, which end with `close()`. */
  onCloseRequested: (cb: () => void) =>
    listenRaw(SHELL.closeRequested, (_payload, record) => {
      record.preventDefault?.();
      cb();
    }),
} as const;
