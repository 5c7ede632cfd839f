// Development stand-in for the desktop shell: an in-memory project so the
// desk can be looked at with `npm run dev`. Loaded only by the dev server.

import type { BinderNode, BinderTree, CodexEntry, Collection, DocMeta, ProjectInfo, ProjectSnapshot, SmartQuery, TemplateInfo } from "$shared/records";
import { countText } from "$features/editor/counts";

type Listener = (payload: unknown) => void;
// ?open opens the sample project at start; ?doc=ID also opens that scene.
const demo = new URLSearchParams(window.location.search);
const listeners = new Map<string, Set<Listener>>();

function hash(text: string): string {
  let h = 0xcbf29ce484222325n;
  for (let i = 0; i < text.length; i++) {
    h ^= BigInt(text.charCodeAt(i));
    h = (h * 0x100000001b3n) & 0xffffffffffffffffn;
  }
  return h.toString(16).padStart(16, "0").repeat(4);
}

interface Doc {
  meta: DocMeta;
  body: string;
}

const docs = new Map<string, Doc>();
let seq = 100;

function doc(id: string, title: string, body: string, extra: Partial<DocMeta> = {}): BinderNode {
  docs.set(id, {
    meta: { id, title, label: null, status: null, synopsis: null, keywords: [], target: null, meta: {}, trashed_from: null, ...extra },
    body,
  });
  return node(id, "doc", title, []);
}

function node(id: string, kind: "doc" | "folder", title: string, children: BinderNode[]): BinderNode {
  return {
    id, kind, title, path: `manuscript/${title}`, label: null, status: null, trashed_from: null,
    counts: { words: 0, chars: 0 }, synopsis: null, keywords: [], meta: {}, doc_type: null, compile: true, children,
  };
}

const opening =
  "# The Lighthouse Keeper\n\nThe fog came in before the boats did. Mara stood at the rail with her coat drawn close and counted the lamps along the harbour wall, one for every year her father had kept the light.\n\nShe had not meant to come back. *Nobody* comes back to Hallow Point on purpose — you drift back, the way the kelp does, on a tide you never chose.\n\n“You’re late,” said old Teodor, without turning round.\n\n“The ferry was late.”\n\n“The ferry is always late. You used to know that.”";

let tree: BinderTree = {
  manuscript: node("root", "folder", "Manuscript", [
    node("part1", "folder", "Part One: Arrival", [
      doc("s1", "The harbour at dusk", opening, { label: "pov-mara", status: "draft", synopsis: "Mara returns to Hallow Point.", keywords: ["fog", "return"], target: 1500 }),
      doc("s2", "Teodor’s kitchen", "The kitchen smelled of tar and cardamom."),
      doc("s3", "A letter under the door", ""),
    ]),
    node("part2", "folder", "Part Two: The Light", [doc("s4", "Climbing the tower", "Two hundred and twelve steps.")]),
    doc("s5", "Notes on the ending", "- she stays?\n- the light goes dark"),
  ]),
  trash: [],
};

function recount(n: BinderNode): void {
  if (n.kind === "doc") {
    const d = docs.get(n.id)!;
    n.counts = countText(d.body);
    n.label = d.meta.label;
    n.status = d.meta.status;
    n.synopsis = d.meta.synopsis;
    n.keywords = d.meta.keywords;
    n.title = d.meta.title ?? n.title;
    return;
  }
  n.children.forEach(recount);
  n.counts = n.children.reduce((a, c) => ({ words: a.words + c.counts.words, chars: a.chars + c.counts.chars }), { words: 0, chars: 0 });
}

function snapshotTree(): BinderTree {
  recount(tree.manuscript);
  tree.trash.forEach(recount);
  return structuredClone(tree);
}

const project: ProjectInfo = {
  id: "p1", title: "The Lighthouse Keeper", format: 1, root: "/home/writer/Books/Lighthouse", lang: "en",
  targets: { project: 90000, session: 1000, unit: "words" },
  labels: [
    { id: "pov-mara", name: "Mara", color: "ai" },
    { id: "pov-teodor", name: "Teodor", color: "kaki" },
  ],
  statuses: [
    { id: "idea", name: "Idea", color: "nezumi" },
    { id: "draft", name: "First draft", color: "kuchiba" },
    { id: "done", name: "Done", color: "koke" },
  ],
  fields: [], plotlines: [], logline: null, synopsis: null, plot: { structure: null, columns: [] }, codex_kinds: [],
};

function find(id: string, list: BinderNode[] = [tree.manuscript, ...tree.trash], parent: BinderNode | null = null): { n: BinderNode; parent: BinderNode | null } | null {
  for (const n of list) {
    if (n.id === id) return { n, parent };
    const hit = find(id, n.children, n);
    if (hit) return hit;
  }
  return null;
}

function fail(kind: string, message: string): never {
  throw { kind, message };
}

// The sample codex: entries as the core answers them, and the four built-in templates.
const codexEntries: CodexEntry[] = [
  { id: "c1", kind: "character", title: "Maren Holt", aliases: [{ text: "Maren", case: "auto", disabled: false }], summary: "Keeper of the light at Gull Point.", tint: "ai", meta: { age: "52", role: "lead" }, path: "codex/characters/Maren Holt.md", link: true, family: [], name: null },
  { id: "c2", kind: "place", title: "Gull Point", aliases: [], summary: null, tint: null, meta: {}, path: "codex/places/Gull Point.md", link: true, family: [], name: null },
];
const codexTemplates: TemplateInfo[] = (["character", "place", "item", "lore"] as const).map((kind) => ({
  id: "builtin:" + kind, title: kind[0].toUpperCase() + kind.slice(1) + " sheet", for: kind, builtin: true, fields: [], headings: [],
}));

function snap(): ProjectSnapshot {
  return { project: structuredClone(project), tree: snapshotTree() };
}

const mockCollections: Collection[] = [];

/** The mock's smart query: the text in the body, any case. */
function mockQuery(query: SmartQuery | null): string[] {
  const text = query?.text?.toLowerCase() ?? "";
  return [...docs.entries()].filter(([, d]) => d.body.toLowerCase().includes(text)).map(([id]) => id);
}

const handlers: Record<string, (a: Record<string, any>) => unknown> = {
  project_startup: () =>
    demo.has("open") ? { path: project.root, title: project.title, outcome: "open" } : null,
  project_startup_done: () => null,
  recent_projects: () => [
    { path: "/home/writer/Books/Lighthouse", title: "The Lighthouse Keeper", opened_at: "2026-03-01T09:12:00Z" },
    { path: "/home/writer/Books/Salt", title: "Salt and Iron", opened_at: "2026-02-11T17:40:00Z" },
  ],
  project_open: async () => {
    const emit = (done: number) => listeners.get("vorin://open-progress")?.forEach((l) => l({ done, total: 40 }));
    for (let i = 0; i <= 40; i += 8) {
      emit(i);
      await new Promise((r) => setTimeout(r, 60));
    }
    return snap();
  },
  project_create: (a) => {
    project.title = a.title;
    return snap();
  },
  binder_tree: () => snapshotTree(),
  conflicts_list: () => ({ instance: "1", sequence: 0, conflicts: [] }),
  doc_read: (a) => {
    const d = docs.get(a.id) ?? fail("not_found", "not found: " + a.id);
    return { meta: structuredClone(d.meta), body: d.body, hash: hash(d.body) };
  },
  doc_write: (a) => {
    const d = docs.get(a.id) ?? fail("not_found", "not found: " + a.id);
    if (a.body !== d.body && a.baseHash !== hash(d.body)) {
      return { kind: "conflict", theirs_hash: hash(d.body), saved_to: `.vorin/conflicts/${a.id}.theirs.md` };
    }
    d.body = a.body;
    return { kind: "written", hash: hash(d.body), counts: countText(d.body) };
  },
  doc_set_meta: (a) => {
    const d = docs.get(a.id);
    if (!d) return { id: a.id, title: find(a.id)?.n.title ?? "", label: null, status: null, synopsis: null, keywords: [], target: null, meta: {}, trashed_from: null };
    for (const k of ["label", "status", "synopsis", "target"] as const) if (k in a.patch) (d.meta as any)[k] = a.patch[k];
    if (Array.isArray(a.patch.keywords)) d.meta.keywords = a.patch.keywords;
    return structuredClone(d.meta);
  },
  recovery_save: (a) => `.vorin/recovery/${a.id}.md`,
  node_rename: (a) => {
    const hit = find(a.id) ?? fail("not_found", a.id);
    const d = docs.get(a.id);
    if (d) d.meta.title = a.title;
    hit.n.title = a.title;
    return snapshotTree();
  },
  node_rename_file: () => snapshotTree(),
  node_create: (a) => {
    const id = "n" + ++seq;
    const parent = find(a.parent)?.n ?? fail("not_found", a.parent);
    const made = a.kind === "doc" ? doc(id, a.title, "") : node(id, "folder", a.title, []);
    const at = a.index === undefined ? parent.children.length : Math.min(a.index, parent.children.length);
    parent.children.splice(at, 0, made);
    return { id, tree: snapshotTree() };
  },
  node_move: (a) => {
    const hit = find(a.id) ?? fail("not_found", a.id);
    hit.parent!.children = hit.parent!.children.filter((c) => c.id !== a.id);
    const target = find(a.parent)?.n ?? fail("not_found", a.parent);
    target.children.splice(Math.min(a.index, target.children.length), 0, hit.n);
    return snapshotTree();
  },
  node_trash: (a) => {
    const hit = find(a.id) ?? fail("not_found", a.id);
    hit.parent!.children = hit.parent!.children.filter((c) => c.id !== a.id);
    hit.n.trashed_from = hit.parent!.id;
    tree.trash.push(hit.n);
    return snapshotTree();
  },
  node_restore: (a) => {
    const n = tree.trash.find((x) => x.id === a.id) ?? fail("invalid", a.id + " is not a top-level trash item");
    tree.trash = tree.trash.filter((x) => x.id !== a.id);
    (find(n.trashed_from ?? "root")?.n ?? tree.manuscript).children.push(n);
    n.trashed_from = null;
    return snapshotTree();
  },
  trash_delete: (a) => {
    tree.trash = tree.trash.filter((x) => x.id !== a.id);
    return { removed: [a.id], checkpoint: null, unused_assets: [], kept: [], tree: snapshotTree() };
  },
  session_status: () => ({ project: tree.manuscript.counts, session: { words: 312, chars: 1650 }, mode: "app_opened", since: "2026-03-01T09:00:00+01:00" }),
  history_checkpoint: () => fail("not_implemented", "not implemented yet: history"),
  stats_series: (a) => {
    const days = [];
    for (let i = a.days - 1; i >= 0; i--) {
      const d = new Date(Date.now() - i * 86400000).toISOString().slice(0, 10);
      days.push({ date: d, words: i % 3 === 2 ? 0 : 200 + ((i * 137) % 900), chars: 0 });
    }
    return { days, today: days[days.length - 1].date, streak: { current: 2, longest: 9 }, devices: 1 };
  },
  targets_set: (a) => {
    project.targets = a.targets;
    return structuredClone(project);
  },
  fields_set: (a) => {
    project.fields = a.fields;
    return structuredClone(project);
  },
  collections_list: () => structuredClone(mockCollections),
  collection_save: (a) => {
    const c = structuredClone(a.collection);
    if (!c.name.trim()) fail("invalid", "invalid request: the collection name is empty");
    if (c.id === "") {
      c.id = "col" + seq++;
      mockCollections.push(c);
    } else {
      const i = mockCollections.findIndex((x) => x.id === c.id);
      if (i < 0) fail("not_found", "not found: " + c.id);
      mockCollections[i] = c;
    }
    return { id: c.id, collections: structuredClone(mockCollections) };
  },
  collection_delete: (a) => {
    const i = mockCollections.findIndex((x) => x.id === a.id);
    if (i < 0) fail("not_found", "not found: " + a.id);
    mockCollections.splice(i, 1);
    return structuredClone(mockCollections);
  },
  collection_eval: (a) => {
    const c = mockCollections.find((x) => x.id === a.id);
    if (!c) return fail("not_found", "not found: " + a.id);
    return c.kind === "manual" ? c.items.filter((id) => docs.has(id)) : mockQuery(c.query);
  },
  collection_preview: (a) => mockQuery(a.query),
  codex_patterns: () => [
    { entry_id: "mira", text: "the keeper", case: "insensitive" },
    { entry_id: "mira", text: "Mira", case: "auto" },
  ],
  mentions: (a) =>
    a.entryId === "mira" ? [...docs.entries()].filter(([, d]) => /\bMira\b/.test(d.body)).map(([id, d]) => ({
      doc: id, title: d.meta.title ?? id, path: id + ".md", count: (d.body.match(/\bMira\b/g) ?? []).length,
      first_start: d.body.search(/\bMira\b/), first_end: d.body.search(/\bMira\b/) + 4 })) : fail("not_found", "not found: " + a.entryId),
  codex_list: () => structuredClone(codexEntries),
  templates_list: () => structuredClone(codexTemplates),
  codex_create: (a) => {
    if (!String(a.title ?? "").trim()) fail("invalid", "invalid request: the title is empty");
    const id = "c" + ++seq;
    const folder = a.kind === "custom" ? `custom/${a.customKind}` : { character: "characters", place: "places", item: "items", lore: "lore" }[a.kind as string];
    codexEntries.push({ id, kind: a.kind, ...(a.kind === "custom" ? { custom_kind: a.customKind } : {}), title: a.title.trim(), aliases: a.aliases ?? [], summary: null, tint: null, meta: {}, path: `codex/${folder}/${a.title.trim()}.md`, link: true, family: [], name: null });
    return { id, entries: structuredClone(codexEntries) };
  },
  codex_set: (a) => {
    const e = codexEntries.find((x) => x.id === a.id) ?? fail("not_found", "not found: " + a.id);
    for (const k of ["summary", "tint", "portrait", "aliases", "link"] as const) if (k in a.patch) (e as any)[k] = a.patch[k];
    return structuredClone(e);
  },
  codex_kind_create: (a) => {
    const id = String(a.name).toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-|-$/g, "") || "kind";
    project.codex_kinds.push({ id, name: a.name, color: a.color, listed: true });
    return { id, project: structuredClone(project) };
  },
  codex_kind_set: (a) => {
    const k = project.codex_kinds.find((x) => x.id === a.id) ?? fail("not_found", "not found: Codex kind " + a.id);
    Object.assign(k, a.patch);
    return structuredClone(project);
  },
  codex_kind_delete: (a) => {
    project.codex_kinds = project.codex_kinds.filter((x) => x.id !== a.id);
    return structuredClone(project);
  },
};

window.__VORIN__ = {
  async invoke(cmd: string, args: object) {
    await new Promise((r) => setTimeout(r, 15));
    if (cmd.startsWith("shell:")) {
      if (cmd === "shell:dialog.open") return "/home/writer/Books/Lighthouse";
      if (cmd === "shell:dialog.save") return "/home/writer/Books/New";
      return null;
    }
    const h = handlers[cmd];
    if (!h) fail("not_implemented", "not implemented yet: " + cmd);
    return h(args as Record<string, any>);
  },
  listen(event: string, cb: Listener) {
    if (!listeners.has(event)) listeners.set(event, new Set());
    listeners.get(event)!.add(cb);
    return () => listeners.get(event)?.delete(cb);
  },
};

// Simulates outside changes from the console: __mock.external("s1", "new text").
(window as any).__mock = {
  external(id: string, body: string) {
    const d = docs.get(id);
    if (!d) return;
    d.body = body;
    listeners.get("vorin://external-change")?.forEach((l) => l({ kind: "doc_modified", id, hash: hash(body) }));
  },
};

const demoDoc = demo.get("doc");
if (demoDoc) {
  const pick = () => {
    const row = document.querySelector<HTMLElement>(`[data-node-id="${demoDoc}"]`);
    if (row) row.click();
    else setTimeout(pick, 100);
  };
  setTimeout(pick, 300);
}
