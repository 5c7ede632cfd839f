// The state of the project-wide search: the question (plain text or a pattern, case, whole
// words, the fields and the documents searched), the hits grouped by document, and the two
// steps of a replace: a preview showing every change, with each hit ticked or not, then one
// apply. The open editors are saved before each search (the core searches the stored text);
// an apply always sends the previewed hits that stay ticked, never "every current hit".
// What it needs of the core and of the desk is handed in, so its logic runs without either.

import type { HitRef, ReplaceResult, SearchDoc, SearchHit, SearchQuery, SearchResults, SearchScope, TextScope } from "$shared/records";

export interface SearchBackend {
  search(query: SearchQuery): Promise<SearchResults>;
  preview(query: SearchQuery, replacement: string): Promise<SearchResults>;
  apply(query: SearchQuery, replacement: string, hits: HitRef[]): Promise<ReplaceResult>;
  regexCheck(pattern: string): Promise<string | null>;
}

export interface SearchDesk {
  /** Saves the open editors; false when a text could not be kept (nothing is searched then). */
  saveOpen(): Promise<boolean>;
  /** Asks once before a replace; true when the writer agreed. */
  confirmApply(hits: number, docs: number): Promise<boolean>;
  /** Takes the replaced documents into the binder and reloads the open ones listed in `changed`. */
  replaced(result: ReplaceResult): void;
  /** Opens the document and shows the hit. */
  jump(doc: SearchDoc, hit: SearchHit): void;
  fail(e: unknown): void;
}

export type ScopeKind = "manuscript" | "selection";

/** One hit's key, unique in a result: its document, field and place. */
export function hitKey(doc: string, hit: Pick<SearchHit, "field" | "start" | "end">): string {
  return `${doc}\u0000${hit.field}\u0000${hit.start}\u0000${hit.end}`;
}

/** The references of the previewed hits that are still ticked, in the preview's order. */
export function chosenHits(results: SearchResults, unticked: ReadonlySet<string>): HitRef[] {
  const refs: HitRef[] = [];
  for (const doc of results.docs) {
    for (const hit of doc.hits) {
      if (!unticked.has(hitKey(doc.id, hit))) refs.push({ doc: doc.id, field: hit.field, start: hit.start, end: hit.end });
    }
  }
  return refs;
}

/** The fields in the core's order; the body alone when none is chosen. */
export function orderedFields(chosen: ReadonlySet<TextScope>): TextScope[] {
  const fields = (["title", "synopsis", "body"] as const).filter((f) => chosen.has(f));
  return fields.length ? fields : ["body"];
}

export class SearchPanel {
  open = $state(false);
  text = $state("");
  replacement = $state("");
  regex = $state(false);
  caseSensitive = $state(false);
  wholeWord = $state(false);
  fields = $state<Set<TextScope>>(new Set(["body"]));
  scopeKind = $state<ScopeKind>("manuscript");
  /** The binder nodes the "selection" scope searches (folders or documents). */
  selection = $state<string[]>([]);
  results = $state<SearchResults | null>(null);
  /** True while `results` is a replace preview (each hit carries its replacement). */
  previewing = $state(false);
  unticked = $state<Set<string>>(new Set());
  /** The pattern's error, as the engine words it; null when it compiles or is plain text. */
  patternError = $state<string | null>(null);
  busy = $state(false);
  /** What the last apply did, for the line under the form. */
  lastApply = $state<ReplaceResult | null>(null);

  private ticket = 0;
  /** The question and replacement of the preview shown: an apply sends these, whatever was typed since. */
  private previewed: { query: SearchQuery; replacement: string } | null = null;

  constructor(
    private readonly backend: SearchBackend,
    private readonly desk: SearchDesk,
  ) {}

  show(selection: string[] = []): void {
    this.open = true;
    this.selection = selection;
    if (!selection.length) this.scopeKind = "manuscript";
  }

  hide(): void {
    this.open = false;
    this.ticket++;
  }

  /** Forgets the hits and the preview (the project closed or another opened). */
  clear(): void {
    this.hide();
    this.results = null;
    this.previewing = false;
    this.previewed = null;
    this.unticked = new Set();
    this.lastApply = null;
    this.selection = [];
    this.scopeKind = "manuscript";
  }

  toggleField(field: TextScope): void {
    const next = new Set(this.fields);
    if (next.has(field)) next.delete(field);
    else next.add(field);
    this.fields = next;
  }

  query(): SearchQuery {
    const scope: SearchScope =
      this.scopeKind === "selection" && this.selection.length ? { kind: "folders", ids: [...this.selection] } : { kind: "manuscript" };
    return {
      text: this.text,
      regex: this.regex,
      case: this.caseSensitive,
      whole_word: this.wholeWord,
      fields: orderedFields(this.fields),
      scope,
    };
  }

  /** Checks the pattern as it is typed; plain text needs no check. */
  async checkPattern(): Promise<void> {
    if (!this.regex || !this.text) {
      this.patternError = null;
      return;
    }
    const pattern = this.text;
    try {
      const error = await this.backend.regexCheck(pattern);
      if (pattern === this.text) this.patternError = error;
    } catch (e) {
      this.desk.fail(e);
    }
  }

  /** Searches (no replacement) or previews the replacement. */
  async run(withReplacement: boolean): Promise<void> {
    const mine = ++this.ticket;
    this.busy = true;
    this.lastApply = null;
    try {
      if (!(await this.desk.saveOpen())) return;
      const query = this.query();
      const replacement = this.replacement;
      const found = withReplacement ? await this.backend.preview(query, replacement) : await this.backend.search(query);
      if (mine !== this.ticket) return;
      this.results = found;
      this.previewed = withReplacement ? { query, replacement } : null;
      this.previewing = withReplacement;
      this.unticked = new Set();
      this.patternError = null;
    } catch (e) {
      if (mine === this.ticket) this.desk.fail(e);
    } finally {
      if (mine === this.ticket) this.busy = false;
    }
  }

  isTicked(doc: string, hit: SearchHit): boolean {
    return !this.unticked.has(hitKey(doc, hit));
  }

  toggleHit(doc: string, hit: SearchHit): void {
    const next = new Set(this.unticked);
    const key = hitKey(doc, hit);
    if (next.has(key)) next.delete(key);
    else next.add(key);
    this.unticked = next;
  }

  /** The hits an apply would send now. */
  chosen(): HitRef[] {
    return this.results && this.previewing ? chosenHits(this.results, this.unticked) : [];
  }

  /** Applies the previewed hits still ticked, after one confirmation. */
  async apply(): Promise<void> {
    const previewed = this.previewed;
    if (!this.results || !this.previewing || !previewed || this.busy) return;
    const hits = this.chosen();
    if (!hits.length) return;
    const docs = new Set(hits.map((h) => h.doc)).size;
    if (!(await this.desk.confirmApply(hits.length, docs))) return;
    const mine = ++this.ticket;
    this.busy = true;
    try {
      if (!(await this.desk.saveOpen())) return;
      const result = await this.backend.apply(previewed.query, previewed.replacement, hits);
      this.desk.replaced(result);
      this.lastApply = result;
      this.results = null;
      this.previewing = false;
      this.previewed = null;
      this.unticked = new Set();
    } catch (e) {
      this.desk.fail(e);
    } finally {
      if (mine === this.ticket) this.busy = false;
    }
  }

  jump(doc: SearchDoc, hit: SearchHit): void {
    this.desk.jump(doc, hit);
  }
}
