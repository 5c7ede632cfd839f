// Collections as the binder edits them: a new collection, the query editor's
// filter rows and the map of filters the core keeps, and the members shown.

import type { BinderNode, BinderTree, Collection, CollectionKind, SmartQuery, TextScope } from "$shared/records";

/** The filter keys the editor offers; custom fields follow as "meta." + their key. */
export const FILTER_KEYS = ["status", "label", "keywords", "mentions"] as const;

export const SCOPES: readonly TextScope[] = ["title", "synopsis", "body"];

/** One row of the query editor: a filter key and its accepted values, comma-separated. */
export interface FilterRow {
  key: string;
  values: string;
}

export function emptyQuery(): SmartQuery {
  return { text: null, regex: false, case: false, scope: [], filters: {} };
}

export function newCollection(kind: CollectionKind, name: string): Collection {
  return { id: "", name, kind, color: "fuji", items: [], query: kind === "smart" ? emptyQuery() : null };
}

/** "draft, Done ," → ["draft", "Done"]: values trimmed, empty ones left out. */
export function splitValues(text: string): string[] {
  return text
    .split(",")
    .map((v) => v.trim())
    .filter((v) => v.length > 0);
}

/** The rows as the core's filters: keys in ascending order, rows without a key or values left out, repeated keys merged. */
export function filtersOf(rows: readonly FilterRow[]): Record<string, string[]> {
  const merged = new Map<string, string[]>();
  for (const row of rows) {
    const key = row.key.trim();
    const values = splitValues(row.values);
    if (!key || values.length === 0) continue;
    const known = merged.get(key) ?? [];
    for (const v of values) if (!known.includes(v)) known.push(v);
    merged.set(key, known);
  }
  const out: Record<string, string[]> = {};
  for (const key of [...merged.keys()].sort()) out[key] = merged.get(key)!;
  return out;
}

export function rowsOf(filters: Record<string, string[]>): FilterRow[] {
  return Object.keys(filters)
    .sort()
    .map((key) => ({ key, values: filters[key].join(", ") }));
}

/** The query the editor's fields stand for: a blank text is no text. */
export function queryOf(text: string, regex: boolean, caseSensitive: boolean, scope: readonly TextScope[], rows: readonly FilterRow[]): SmartQuery {
  return {
    text: text.trim() === "" ? null : text,
    regex,
    case: caseSensitive,
    scope: SCOPES.filter((s) => scope.includes(s)),
    filters: filtersOf(rows),
  };
}

/** A manual collection with the document added at the end (once). */
export function withItem(collection: Collection, id: string): Collection {
  if (collection.items.includes(id)) return collection;
  return { ...collection, items: [...collection.items, id] };
}

/** A manual collection with the document moved by `step` places (kept within the list). */
export function withItemMoved(collection: Collection, id: string, step: number): Collection {
  const items = [...collection.items];
  const from = items.indexOf(id);
  if (from < 0) return collection;
  const to = Math.max(0, Math.min(items.length - 1, from + step));
  items.splice(from, 1);
  items.splice(to, 0, id);
  return { ...collection, items };
}

export function withoutItem(collection: Collection, id: string): Collection {
  return { ...collection, items: collection.items.filter((i) => i !== id) };
}

/** The documents of the ids, in their order, as far as the tree holds them. */
export function membersOf(tree: BinderTree, ids: readonly string[]): BinderNode[] {
  const byId = new Map<string, BinderNode>();
  const walk = (node: BinderNode) => {
    byId.set(node.id, node);
    for (const child of node.children) walk(child);
  };
  walk(tree.manuscript);
  return ids.map((id) => byId.get(id)).filter((n): n is BinderNode => n !== undefined);
}
