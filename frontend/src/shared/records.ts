// JSON records exchanged with the core, typed key for key as the core writes them.
// Optional values the core always writes appear as `T | null`; keys the core
// leaves out when absent are marked optional (`key?: T`).

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

export type ErrorKind =
  | "no_project"
  | "not_a_project"
  | "not_found"
  | "already_exists"
  | "invalid"
  | "busy"
  | "format"
  | "io"
  | "not_implemented"
  | "conflict"
  | "internal";

/** The record a failed command rejects with. */
export interface IpcError {
  kind: ErrorKind;
  message: string;
}

export interface Counts {
  words: number;
  chars: number;
}

export interface CountsDelta {
  words: number;
  chars: number;
}

export type CountUnit = "words" | "chars";

export interface Targets {
  project: number | null;
  session: number | null;
  unit: CountUnit;
}

export type SessionMode = "app_opened" | "midnight";

export interface SessionStatus {
  project: Counts;
  session: Counts;
  mode: SessionMode;
  since: string;
}

export type NodeKind = "folder" | "doc";

export interface BinderNode {
  id: string;
  kind: NodeKind;
  title: string;
  path: string;
  label: string | null;
  status: string | null;
  trashed_from: string | null;
  counts: Counts;
  synopsis: string | null;
  keywords: string[];
  meta: Record<string, JsonValue>;
  doc_type: string | null;
  compile: boolean;
  children: BinderNode[];
}

export interface BinderTree {
  manuscript: BinderNode;
  trash: BinderNode[];
}

export interface CreatedNode {
  id: string;
  tree: BinderTree;
}

export interface DocMeta {
  id: string;
  title: string;
  label: string | null;
  status: string | null;
  synopsis: string | null;
  keywords: string[];
  target: number | null;
  meta: Record<string, JsonValue>;
  trashed_from: string | null;
}

export interface DocRead {
  meta: DocMeta;
  body: string;
  hash: string;
}

/**
 * Metadata patch. A key left out leaves the field alone; `null` removes it
 * (for `keywords` and `meta`, null counts as left out).
 */
export interface MetaPatch {
  label?: string | null;
  status?: string | null;
  synopsis?: string | null;
  keywords?: string[] | null;
  target?: number | null;
  meta?: Record<string, JsonValue> | null;
  compile?: boolean | null;
}

export interface SyncSaveStamp {
  instance: string;
  generation: number;
}

export type WriteResult =
  | { kind: "busy" }
  | { kind: "written"; hash: string; counts: Counts; sync_save?: SyncSaveStamp }
  | { kind: "conflict"; theirs_hash: string; saved_to: string };

export type ExternalChange =
  | { kind: "doc_modified"; id: string; hash: string }
  | { kind: "doc_removed"; id: string }
  | { kind: "tree_changed" };

export interface OpenProgress {
  done: number;
  total: number;
}

export type Ink = "nezumi" | "ai" | "fuji" | "koke" | "kaki" | "kuchiba" | "akari" | "shu";

export const INKS: readonly Ink[] = ["nezumi", "ai", "fuji", "koke", "kaki", "kuchiba", "akari", "shu"];

export interface TagDef {
  id: string;
  name: string | null;
  color: Ink;
}

export type FieldType = "text" | "number" | "date" | "choice" | "sort-key" | "plotlines" | "codex-ref";

export interface FieldDef {
  key: string;
  name: string | null;
  type: FieldType;
  options: string[];
  reserved: boolean;
}

export interface PlotlineDef {
  id: string;
  name: string | null;
  color?: string;
}

export interface PlotColumn {
  id: string;
  title: string | null;
  parent: string;
  after: string | null;
}

export interface BeatDef {
  id: string;
  name: string | null;
  at: number;
  end: number | null;
}

export interface PlotStructure {
  template: string;
  beats: BeatDef[];
}

export interface PlotConfig {
  structure: PlotStructure | null;
  columns: PlotColumn[];
  custom_beats?: BeatDef[];
}

export interface CodexKindDef {
  id: string;
  name: string;
  color: Ink;
  listed: boolean;
}

export interface ProjectInfo {
  id: string;
  title: string;
  format: number;
  root: string;
  lang: string;
  targets: Targets;
  labels: TagDef[];
  statuses: TagDef[];
  fields: FieldDef[];
  plotlines: PlotlineDef[];
  logline: string | null;
  synopsis: string | null;
  plot: PlotConfig;
  codex_kinds: CodexKindDef[];
}

export interface ProjectOpenContext {
  instance: string;
  binding: "matching_on" | "off" | "mismatched" | "unknown";
}

export interface ProjectSnapshot {
  open?: ProjectOpenContext;
  project: ProjectInfo;
  tree: BinderTree;
}

export interface RecentProject {
  path: string;
  title: string;
  opened_at: string;
}

export interface StartupProject {
  path: string;
  title: string;
  outcome: "open" | "missing" | "crashed";
}

export interface SyncPreviewCopy {
  pill: string;
  off: string;
  account: string;
}

export interface SyncPreview {
  ready: boolean;
  en: SyncPreviewCopy;
  id: SyncPreviewCopy;
}

export interface AppCapabilities {
  sync: boolean;
  preview?: SyncPreview;
}

export type VersionKind = "checkpoint" | "snapshot" | "restore" | "replace" | "resolve" | "apply";

export type CheckpointReason =
  | "idle"
  | "interval"
  | "blur"
  | "close"
  | "before_replace"
  | "before_restore"
  | "before_resolve"
  | "manual"
  | "before_delete"
  | "before_revision_end"
  | "before_research_remove"
  | "before_apply"
  | "before_sync";

export interface Version {
  id: string;
  kind: VersionKind;
  reason: CheckpointReason | null;
  title: string | null;
  at: string;
  counts: Counts;
  delta: CountsDelta;
  files: number;
  device: string | null;
  absent: boolean;
  origin: string | null;
}

export interface TrashDeleted {
  removed: string[];
  checkpoint: Version | null;
  unused_assets: string[];
  kept: string[];
  tree: BinderTree;
}

export interface Committed {
  version: Version;
  docs: string[];
}

export type ConflictKind = "doc" | "folder" | "project" | "collections" | "other";
export type ConflictSource = "dropbox" | "syncthing" | "onedrive" | "vorin" | "vorin-sync";
export type ConflictOwner = "earlier_local" | "other";
export type ConflictCause = "clash" | "preserved" | "first_sync_local" | "history_fallback";

export interface ConflictInfo {
  id: string;
  path: string;
  doc_id: string | null;
  title: string;
  kind: ConflictKind;
  source: ConflictSource;
  found_at: string;
  owner?: ConflictOwner;
  cause?: ConflictCause;
  notice_unread?: boolean;
}

export interface ConflictList {
  instance: string;
  sequence: number;
  conflicts: ConflictInfo[];
  incomplete?: boolean;
}

export interface ConflictArrival {
  list: ConflictList;
  fresh: ConflictInfo[];
}
