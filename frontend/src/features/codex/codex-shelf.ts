// The codex as the binder shows it, and the changes an entry sheet sends: pure
// functions, without the page or the core.

import { naturalCompare } from "$shared/natural-order";
import type { Alias, AliasCase, CodexEntry, CodexKind, CodexKindDef, CodexPatch, Ink, TemplateInfo } from "$shared/records";

/** One kind's group in the binder: a built-in kind or one of the writer's own. */
export interface KindShelf {
  key: string; // the kind word, or "custom:" and the kind's id
  kind: CodexKind;
  customKind: string | null;
  name: string | null; // a custom kind's display name; built-in kinds are named by the catalogue
  color: Ink | null;
  entries: CodexEntry[];
}

export const BUILTIN_KINDS = ["character", "place", "item", "lore"] as const satisfies readonly CodexKind[];

export function shelfKey(kind: CodexKind, customKind: string | null | undefined): string {
  return kind === "custom" ? `custom:${customKind ?? ""}` : kind;
}

/**
 * The four built-in kinds, then the project's own kinds in the project's order, each
 * with its entries by title in the core's natural order ("Ann 2" before "Ann 11"); an entry of a custom kind the
 * project does not list still gets a shelf of its own, at the end.
 */
export function codexShelves(entries: CodexEntry[], kinds: CodexKindDef[]): KindShelf[] {
  const shelves: KindShelf[] = BUILTIN_KINDS.map((kind) => ({ key: kind, kind, customKind: null, name: null, color: null, entries: [] }));
  for (const def of kinds) {
    shelves.push({ key: shelfKey("custom", def.id), kind: "custom", customKind: def.id, name: def.name, color: def.color, entries: [] });
  }
  const byKey = new Map(shelves.map((s) => [s.key, s]));
  for (const entry of entries) {
    const key = shelfKey(entry.kind, entry.custom_kind);
    let shelf = byKey.get(key);
    if (!shelf) {
      shelf = { key, kind: "custom", customKind: entry.custom_kind ?? "", name: entry.custom_kind ?? "", color: null, entries: [] };
      shelves.push(shelf);
      byKey.set(key, shelf);
    }
    shelf.entries.push(entry);
  }
  for (const shelf of shelves) shelf.entries.sort((a, b) => naturalCompare(a.title, b.title) || (a.id < b.id ? -1 : 1));
  return shelves;
}

/** Aliases as the sheet writes them: one a line; blank lines dropped, the rest trimmed. */
export function parseAliasLines(text: string, before: Alias[]): Alias[] {
  const out: Alias[] = [];
  for (const line of text.split(/\r?\n/)) {
    const trimmed = line.trim();
    if (!trimmed || out.some((a) => a.text === trimmed)) continue;
    // An alias kept from before keeps its case and whether it is matched.
    const old = before.find((a) => a.text === trimmed);
    out.push(old ? { ...old } : { text: trimmed, case: "auto" as AliasCase, disabled: false });
  }
  return out;
}

export function aliasLines(aliases: Alias[]): string {
  return aliases.map((a) => a.text).join("\n");
}

/** What the sheet edits of an entry. */
export interface EntryDraft {
  summary: string;
  aliases: string; // one a line
  tint: Ink | null;
  portrait: string;
  link: boolean;
}

export function draftOf(entry: CodexEntry): EntryDraft {
  return {
    summary: entry.summary ?? "",
    aliases: aliasLines(entry.aliases),
    tint: entry.tint,
    portrait: entry.portrait ?? "",
    link: entry.link,
  };
}

/** Only what changed; null when nothing did (the file is then left alone). */
export function entryPatch(entry: CodexEntry, draft: EntryDraft): CodexPatch | null {
  const patch: CodexPatch = {};
  const summary = draft.summary.trim().split(/\s+/).filter(Boolean).join(" ");
  if (summary !== (entry.summary ?? "")) patch.summary = summary === "" ? null : summary;
  const aliases = parseAliasLines(draft.aliases, entry.aliases);
  if (JSON.stringify(aliases) !== JSON.stringify(entry.aliases)) patch.aliases = aliases;
  if (draft.tint !== entry.tint) patch.tint = draft.tint;
  const portrait = draft.portrait.trim();
  if (portrait !== (entry.portrait ?? "")) patch.portrait = portrait === "" ? null : portrait;
  if (draft.link !== entry.link) patch.link = draft.link;
  return Object.keys(patch).length ? patch : null;
}

/** The templates that make entries of a shelf's kind. */
export function templatesFor(templates: TemplateInfo[], shelf: Pick<KindShelf, "kind" | "customKind">): TemplateInfo[] {
  return templates.filter((t) => t.for === shelf.kind && (shelf.kind !== "custom" || t.custom_kind === shelf.customKind));
}

/** Where a kind's entries may go when the kind is deleted: every other kind. */
export function moveTargets(shelves: KindShelf[], deleting: string): KindShelf[] {
  return shelves.filter((s) => !(s.kind === "custom" && s.customKind === deleting));
}

/** The address the page loads a portrait from: the project file through the asset scheme. */
export function portraitUrl(path: string): string {
  return "vorin-asset://localhost/" + path.split("/").map(encodeURIComponent).join("/");
}

/** The focus point as a CSS position ("50% 25%"); the centre without one. */
export function portraitPosition(focus: [number, number] | undefined): string {
  const [x, y] = focus ?? [0.5, 0.5];
  return `${Math.round(x * 100)}% ${Math.round(y * 100)}%`;
}
