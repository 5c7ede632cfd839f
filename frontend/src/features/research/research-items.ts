// What the research panel shows and decides, without the page: sizes, how an
// item is viewed, the picker's batches, the skip lines and the removal question.

import type { ResearchItem, ResearchSkip } from "$shared/records";

/** The most files one research_import call takes. */
export const IMPORT_BATCH = 50;

/** How an item opens: PDFs in the viewer, pictures inline, notes in the editor, the rest by the desktop. */
export type ResearchView = "pdf" | "image" | "note" | "desktop";

export function viewOf(item: ResearchItem): ResearchView {
  switch (item.kind) {
    case "pdf":
      return "pdf";
    case "image":
      return "image";
    case "note":
      return item.id ? "note" : "desktop";
    default:
      return "desktop";
  }
}

/** The short kind shown beside an item: NOTE, PDF, IMAGE, or an other file's extension (FILE without one). */
export function kindLabel(item: ResearchItem): string {
  if (item.kind !== "other") return item.kind.toUpperCase();
  const name = item.path.slice(item.path.lastIndexOf("/") + 1);
  const dot = name.lastIndexOf(".");
  return dot > 0 && dot < name.length - 1 ? name.slice(dot + 1).toUpperCase() : "FILE";
}

/** "0 B", "980 B", "12.5 KB", "3.2 MB", "1.1 GB" (1 KB = 1024 bytes). */
export function sizeText(bytes: number, numbers = "en-US"): string {
  const units = ["B", "KB", "MB", "GB"];
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const digits = unit === 0 || value >= 100 ? 0 : 1;
  return new Intl.NumberFormat(numbers, { maximumFractionDigits: digits, minimumFractionDigits: 0 }).format(value) + " " + units[unit];
}

/** The paths in calls of at most IMPORT_BATCH, in order. */
export function importBatches(paths: readonly string[], size = IMPORT_BATCH): string[][] {
  const batches: string[][] = [];
  for (let i = 0; i < paths.length; i += size) batches.push(paths.slice(i, i + size));
  return batches;
}

/** The URL under which the shell serves a project file (each path part percent-encoded). */
export function assetUrl(path: string, scheme = "vorin-asset"): string {
  return scheme + "://localhost/" + path.split("/").map(encodeURIComponent).join("/");
}

/** The date part of a clip's fetched time ("2024-05-01T10:00:00Z" gives "2024-05-01"); the text as it is otherwise. */
export function fetchedDate(fetched: string): string {
  const match = /^(\d{4}-\d{2}-\d{2})T/.exec(fetched);
  return match ? match[1] : fetched;
}

/** One skip per reason, the names joined: [["unsupported", "a.exe, b.bin"], ...] in first-seen order. */
export function skipsByReason(skips: readonly ResearchSkip[]): [ResearchSkip["reason"], string][] {
  const grouped = new Map<ResearchSkip["reason"], string[]>();
  for (const skip of skips) {
    const names = grouped.get(skip.reason) ?? [];
    names.push(skip.name === "" ? "?" : skip.name);
    grouped.set(skip.reason, names);
  }
  return [...grouped].map(([reason, names]) => [reason, names.join(", ")]);
}

/** The text of a file dropped on the panel, as research_add takes it: a data URL. */
export function dataUrlOf(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}
