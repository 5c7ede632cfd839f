// The one door to the core and to the shell: commands typed by their generated
// contracts over `call`, events typed by their generated payloads over `listen`,
// and the shell's own window, dialog and store operations gathered in `shell`.

import {
  COMMAND_NAMES,
  type BuiltCommand,
  type CommandArgs,
  type CommandName,
  type CommandResults,
} from "./generated/commands";
import type { ProjectEventPayloads } from "./generated/events";
import {
  ERROR_KIND_VALUES,
  type AiProviderId,
  type AiSend,
  type AiSettingsPatch,
  type AiStepProgress,
  type BoardEdge,
  type BoardNode,
  type BookPatch,
  type CalendarConfig,
  type DateInput,
  type TimelineEvent,
  type TimelineEventPatch,
  type TimelineScenePatch,
  type Collection,
  type CompileConfig,
  type CompilePreset,
  type FieldDef,
  type SmartQuery,
  type Targets,
  type CheckpointReason,
  type Resolution,
  type DiffGranularity,
  type ErrorKind,
  type HitRef,
  type ImportKind,
  type JobProgress,
  type JsonValue,
  type MetaPatch,
  type OpenProgress,
  type PacksStatus,
  type PlotConfig,
  type PlotlineDef,
  type SearchQuery,
  type SessionMode,
  type UpdateStatus,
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

/** Every command the core answers to, generated from the command layer's list, and the
 * arguments and result of each built command, generated from its registration. */
export { COMMAND_NAMES, type BuiltCommand, type CommandArgs, type CommandName, type CommandResults };

/** Events the core sends, with their payloads: the project events' as generated from the
 * C++, and the command layer's progress and service events. */
export interface EventPayloads extends ProjectEventPayloads {
  "vorin://open-progress": OpenProgress;
  "vorin://import-progress": JobProgress;
  "vorin://compile-progress": JobProgress;
  "vorin://ai-task-progress": AiStepProgress;
  "vorin://ai-memory-progress": AiStepProgress;
  "vorin://packs-changed": PacksStatus;
  "vorin://update-changed": UpdateStatus;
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

/**
 * Calls a shell operation, or a command the core has no contract for (the shell's own,
 * one not built yet), by name; rejects only with `BackendError`. A built command goes
 * through `call`, which its contract types.
 */
export function invoke<T>(cmd: Exclude<CommandName, BuiltCommand> | ShellName, args: object = {}): Promise<T> {
  return send<T>(cmd, args);
}

/** The last failed calls as "<command>:<kind>", oldest first (a bug report carries them). */
const failures: string[] = [];
const KEPT_FAILURES = 20;

export function recentFailures(): string[] {
  return [...failures];
}

function noteFailure(error: BackendError): void {
  failures.push(`${error.command}:${error.kind}`);
  if (failures.length > KEPT_FAILURES) failures.shift();
}

async function send<T>(cmd: CommandName | ShellName, args: object): Promise<T> {
  const b = bridge();
  if (!b) throw new BackendError(cmd, "unavailable", "the desktop shell is not connected");
  try {
    return (await b.invoke(cmd, args)) as T;
  } catch (reason) {
    const error = toBackendError(cmd, reason);
    noteFailure(error);
    throw error;
  }
}

/**
 * Calls a built command with its argument record and answers its result, both as the
 * command's registration in the C++ declares them (generated/commands.ts). A command
 * whose arguments may all go without takes none.
 */
export function call<C extends BuiltCommand>(
  cmd: C,
  ...args: Record<string, never> extends CommandArgs[C] ? [args?: CommandArgs[C]] : [args: CommandArgs[C]]
): Promise<CommandResults[C]> {
  return send<CommandResults[C]>(cmd, args[0] ?? {});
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

/** The core's commands this front end uses, under the names its features call them; their
 * argument records and results are the generated contracts' (`call`). */
export const commands = {
  projectCreate: (path: string, title: string) => call("project_create", { path, title }),
  projectOpen: (path: string) => call("project_open", { path }),
  projectClose: () => call("project_close", {}),
  importProject: (kind: ImportKind, source: string, dest: string, lang: string) =>
    call("import_project", { kind, source, dest, lang }),
  projectFlush: () => call("project_flush", {}),
  projectStartup: () => call("project_startup", {}),
  projectStartupDone: (opened: boolean) => call("project_startup_done", { opened }),
  recentProjects: () => call("recent_projects", {}),
  appCapabilities: () => call("app_capabilities", {}),

  binderTree: () => call("binder_tree", {}),
  nodeCreate: (args: CommandArgs["node_create"]) => call("node_create", args),
  nodeMove: (id: string, parent: string, index: number) => call("node_move", { id, parent, index }),
  nodeRename: (id: string, title: string) => call("node_rename", { id, title }),
  nodeRenameFile: (id: string) => call("node_rename_file", { id }),
  nodeTrash: (id: string) => call("node_trash", { id }),
  nodeRestore: (id: string) => call("node_restore", { id }),
  trashDelete: (id: string) => call("trash_delete", { id }),
  trashEmpty: () => call("trash_empty", {}),

  docRead: (id: string) => call("doc_read", { id }),
  docWrite: (id: string, body: string, baseHash: string) => call("doc_write", { id, body, baseHash }),
  docSetMeta: (id: string, patch: MetaPatch) => call("doc_set_meta", { id, patch }),
  recoverySave: (id: string, title: string, body: string) => call("recovery_save", { id, title, body }),

  historyCheckpoint: (reason: CheckpointReason) => call("history_checkpoint", { reason }),
  historyStatus: () => call("history_status", {}),
  historyList: (id: string | null) => call("history_list", { id }),
  historyChanges: (version: string) => call("history_changes", { version }),
  historySnapshot: (title: string | null) => call("history_snapshot", title === null ? {} : { title }),
  historyCompare: (id: string, from: string, granularity: DiffGranularity) =>
    call("history_compare", { id, from, granularity }),
  historyRestore: (version: string, id: string | null) => call("history_restore", { id, version }),
  conflictsList: () => call("conflicts_list", {}),
  conflictCompare: (instance: string, id: string, granularity: DiffGranularity) =>
    call("conflict_compare", { instance, id, granularity }),
  conflictChoose: (args: CommandArgs["conflict_choose"]) => call("conflict_choose", args),
  conflictDiscard: (instance: string, id: string, revision: string, resolution: Resolution) =>
    call("conflict_discard", { instance, id, revision, resolution }),
  conflictAcknowledge: (instance: string, id: string) => call("conflict_acknowledge", { instance, id }),
  textCompare: (oldText: string, newText: string, granularity: DiffGranularity) =>
    call("text_compare", { oldText, newText, granularity }),
  sessionStatus: (mode: SessionMode) => call("session_status", { mode }),
  statsSeries: (days: number) => call("stats_series", { days }),
  targetsSet: (targets: Targets) => call("targets_set", { targets }),

  collectionsList: () => call("collections_list", {}),
  collectionSave: (collection: Collection) => call("collection_save", { collection }),
  collectionDelete: (id: string) => call("collection_delete", { id }),
  collectionEval: (id: string) => call("collection_eval", { id }),
  collectionPreview: (query: SmartQuery) => call("collection_preview", { query }),
  fieldsSet: (fields: FieldDef[]) => call("fields_set", { fields }),

  codexList: () => call("codex_list", {}),
  codexPatterns: () => call("codex_patterns", {}),
  mentions: (entryId: string) => call("mentions", { entryId }),
  researchList: () => call("research_list", {}),
  webClip: (url: string, images: boolean, job: number) => call("web_clip", { url, images, job }),
  webClipCancel: (job: number) => call("web_clip_cancel", { job }),
  webClipText: (url: string, title: string, text: string) => call("web_clip_text", { url, title, text }),
  revisionStart: () => call("revision_start", {}),
  revisionStatus: () => call("revision_status", {}),
  revisionMarks: (id: string, body: string) => call("revision_marks", { id, body }),
  revisionCompare: (id: string, round: number, granularity: DiffGranularity) =>
    call("revision_compare", { id, round, granularity }),
  revisionEnd: () => call("revision_end", {}),
  researchAdd: (name: string, data: string, instance?: string) =>
    call("research_add", instance === undefined ? { name, data } : { name, data, instance }),
  researchImport: (paths: string[]) => call("research_import", { paths }),
  researchNoteCreate: (title: string) => call("research_note_create", { title }),
  researchOpen: (path: string) => call("research_open", { path }),
  researchReveal: (path: string) => call("research_reveal", { path }),
  researchRemove: (path: string) => call("research_remove", { path }),

  search: (query: SearchQuery) => call("search", { query }),
  regexCheck: (pattern: string) => call("regex_check", { pattern }),
  replacePreview: (query: SearchQuery, replacement: string) => call("replace_preview", { query, replacement }),
  replaceApply: (query: SearchQuery, replacement: string, hits: HitRef[]) =>
    call("replace_apply", { query, replacement, hits }),
  bookSet: (patch: BookPatch) => call("book_set", { patch }),
  plotlinesSet: (plotlines: PlotlineDef[]) => call("plotlines_set", { plotlines }),
  plotSet: (plot: PlotConfig) => call("plot_set", { plot }),
  boardList: () => call("board_list", {}),
  boardRead: (id: string) => call("board_read", { id }),
  boardCreate: (name: string, nodes: BoardNode[], edges: BoardEdge[]) => call("board_create", { name, nodes, edges }),
  boardSave: (id: string, nodes: BoardNode[], edges: BoardEdge[], expectedRev?: string) =>
    call("board_save", expectedRev === undefined ? { id, nodes, edges } : { id, nodes, edges, expectedRev }),
  boardRename: (id: string, name: string) => call("board_rename", { id, name }),
  boardDelete: (id: string) => call("board_delete", { id }),
  timelineSnapshot: (lang: string) => call("timeline_snapshot", { lang }),
  timelineParse: (text: string) => call("timeline_parse", { text }),
  timelineCompose: (input: DateInput) => call("timeline_compose", { input }),
  timelineFormat: (calendar: CalendarConfig, whens: string[]) => call("timeline_format", { calendar, whens }),
  timelinePresets: () => call("timeline_presets", {}),
  timelineCalendarSet: (calendar: CalendarConfig, secondary: CalendarConfig | null) =>
    call("timeline_calendar_set", secondary === null ? { calendar } : { calendar, secondary }),
  timelineEventCreate: (event: TimelineEvent) => call("timeline_event_create", { event }),
  timelineEventUpdate: (id: string, patch: TimelineEventPatch) => call("timeline_event_update", { id, patch }),
  timelineEventDelete: (id: string) => call("timeline_event_delete", { id }),
  timelineEventRestore: (id: string) => call("timeline_event_restore", { id }),
  timelineSceneSet: (id: string, patch: TimelineScenePatch) => call("timeline_scene_set", { id, patch }),

  aiPlace: (args: CommandArgs["ai_place"]) => call("ai_place", args),
  aiUnmark: (ids: string[], title: string) => call("ai_unmark", { ids, title }),
  aiResolve: (doc: string, baseHash: string, body: string, accepted: boolean, title: string) =>
    call("ai_resolve", { doc, baseHash, body, accepted, title }),
  aiCommit: (title: string) => call("ai_commit", { title }),
  aiOverview: () => call("ai_overview", {}),
  aiSettingsSet: (patch: AiSettingsPatch) => call("ai_settings_set", { patch }),
  aiKeySet: (provider: AiProviderId, key: string) => call("ai_key_set", { provider, key }),
  aiKeyClear: (provider: AiProviderId) => call("ai_key_clear", { provider }),
  aiSignin: (provider: AiProviderId, job: number) => call("ai_signin", { provider, job }),
  aiSigninCancel: (job: number) => call("ai_signin_cancel", { job }),
  aiSignout: (provider: AiProviderId) => call("ai_signout", { provider }),
  aiConsent: (provider: AiProviderId) => call("ai_consent", { provider }),
  aiConsentGrant: (provider: AiProviderId, sends: AiSend[]) => call("ai_consent_grant", { provider, sends }),
  aiConsentRevoke: (provider: AiProviderId) => call("ai_consent_revoke", { provider }),
  aiMcpInfo: () => call("ai_mcp_info", {}),

  compileConfig: () => call("compile_config", {}),
  compileConfigSet: (config: CompileConfig) => call("compile_config_set", { config }),
  compile: (preset: CompilePreset, path: string) => call("compile", { preset, path }),
  compileReveal: (path: string) => call("compile_reveal", { path }),
  /** The installed font families (the shell's own command). */
  fontsList: () => invoke<Array<{ family: string; monospace: boolean }>>("fonts_list", {}),
} as const;

/** A follower of one event: takes the listener of its payload, answers the function that stops it. */
function follow<E extends EventName>(event: E): (cb: (payload: EventPayloads[E]) => void) => () => void {
  return (cb) => listen(event, cb);
}

/** The events this front end follows. */
export const events = {
  openProgress: follow("vorin://open-progress"),
  externalChange: follow("vorin://external-change"),
  projectReloaded: follow("vorin://project-reloaded"),
  syncConflict: follow("vorin://sync-conflict"),
  conflictArrival: follow("vorin://conflict-arrival"),
  committed: follow("vorin://committed"),
  codexChanged: follow("vorin://codex-changed"),
  mentionsUpdated: follow("vorin://mentions-updated"),
  importProgress: follow("vorin://import-progress"),
  researchChanged: follow("vorin://research-changed"),
  revisionsChanged: follow("vorin://revisions-changed"),
  collectionsChanged: follow("vorin://collections-changed"),
  timelineChanged: (cb: () => void) => listen("vorin://timeline-changed", () => cb()),
  compileProgress: follow("vorin://compile-progress"),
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
