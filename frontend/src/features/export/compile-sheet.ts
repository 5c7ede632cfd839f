// What the compile sheet decides without the page: the places a book can be
// compiled from, the presets as the writer edits them, the settings saved
// after a compile, the file name offered, which progress events belong to its
// own compile, and its warnings in words.

import type {
  BinderNode,
  Collection,
  CompileConfig,
  CompileFormat,
  CompilePreset,
  CompileScope,
  CompileWarning,
  JobProgress,
} from "$shared/records";

export const FORMATS: readonly CompileFormat[] = ["md", "html", "docx", "epub", "pdf"];

/** The file extension of each format's output. */
export const EXTENSIONS: Record<CompileFormat, string> = { md: "md", html: "xhtml", docx: "docx", epub: "epub", pdf: "pdf" };

/** One choice of the scope list: its key in the list, what it shows, the scope. */
export interface ScopeChoice {
  key: string;
  label: string;
  depth: number;
  scope: CompileScope;
}

export function scopeKey(scope: CompileScope): string {
  return scope.kind === "manuscript" ? "manuscript" : `${scope.kind}:${scope.id}`;
}

/** The manuscript, each of its folders (indented by depth), then each collection. */
export function scopeChoices(manuscript: BinderNode, collections: Collection[], manuscriptLabel: string): ScopeChoice[] {
  const out: ScopeChoice[] = [{ key: "manuscript", label: manuscriptLabel, depth: 0, scope: { kind: "manuscript" } }];
  const walk = (node: BinderNode, depth: number) => {
    for (const child of node.children) {
      if (child.kind !== "folder") continue;
      const scope: CompileScope = { kind: "folder", id: child.id };
      out.push({ key: scopeKey(scope), label: child.title, depth, scope });
      walk(child, depth + 1);
    }
  };
  walk(manuscript, 1);
  for (const c of collections) {
    const scope: CompileScope = { kind: "collection", id: c.id };
    out.push({ key: scopeKey(scope), label: c.name, depth: 0, scope });
  }
  return out;
}

/** The format the sheet opens on: the one last used, else Markdown. */
export function firstFormat(config: CompileConfig): CompileFormat {
  return config.last ?? "md";
}

export function presetOf(config: CompileConfig, format: CompileFormat): CompilePreset {
  const found = config.presets.find((p) => p.format === format);
  if (!found) throw new Error(`no ${format} preset`);
  return found;
}

/** The settings with one preset replaced. */
export function withPreset(config: CompileConfig, preset: CompilePreset): CompileConfig {
  return { ...config, presets: config.presets.map((p) => (p.format === preset.format ? preset : p)) };
}

/** What is saved when the writer compiles: the edited presets, the author (blank is none), the format used. */
export function settingsToSave(config: CompileConfig, author: string, used: CompileFormat): CompileConfig {
  const trimmed = author.trim();
  return { ...config, author: trimmed === "" ? null : trimmed, last: used };
}

/** The name the save dialog offers: the book's title (or "book") with the format's extension. */
export function suggestedFileName(title: string, format: CompileFormat): string {
  const stem = title.replace(/[/\\:*?"<>|\u0000-\u001f]+/g, " ").replace(/\s+/g, " ").trim() || "book";
  return `${stem}.${EXTENSIONS[format]}`;
}

/**
 * Follows the progress of the sheet's own compile: the first event that comes
 * after the call names its job; events of any other job are passed over.
 */
export class JobFollower {
  private waiting = false;
  job: number | null = null;

  /** The call is about to be made. */
  start(): void {
    this.waiting = true;
    this.job = null;
  }

  /** The call answered: later events belong to no compile of the sheet. */
  stop(): void {
    this.waiting = false;
  }

  /** The event, when it belongs to the sheet's compile; null otherwise. */
  take(event: JobProgress): JobProgress | null {
    if (this.job === null) {
      if (!this.waiting) return null;
      this.job = event.job;
    }
    return event.job === this.job ? event : null;
  }
}

export type Translate = (
  key: "compile.warning.images" | "compile.warning.comments" | "compile.warning.font" | "compile.warning.script",
  values: Record<string, string | number>,
) => string;

/** A warning of the result as a sentence. */
export function warningSentence(warning: CompileWarning, t: Translate): string {
  switch (warning.kind) {
    case "images_skipped":
      return t("compile.warning.images", { count: warning.count });
    case "comments_skipped":
      return t("compile.warning.comments", { count: warning.count });
    case "font_missing":
      return t("compile.warning.font", { font: warning.font });
    case "script_missing":
      return t("compile.warning.script", { script: warning.script });
  }
}

/** Bytes in words a writer reads: "12 KB", "3.4 MB". */
export function sizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}
