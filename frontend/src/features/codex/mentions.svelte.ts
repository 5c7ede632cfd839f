// The codex as the editor's mentions need it: the entries, the finder built from the
// core's patterns, and where each entry is mentioned (asked for when first shown, forgotten
// when the core says the entry's mentions changed).

import { commands } from "$shared/backend";
import type { CodexEntry, Mention } from "$shared/records";
import { buildNameFinder, type NameFinder } from "./mention-find";

class Mentions {
  entries = $state<CodexEntry[]>([]);
  /** Grows whenever some entry's places may have changed; views that list places follow it. */
  placesVersion = $state(0);
  finder: NameFinder = buildNameFinder([]);
  private mentionedIn = new Map<string, Promise<Mention[]>>();
  private listeners = new Set<() => void>();
  /** Counts the loads, so that a late answer for a closed project is dropped. */
  private generation = 0;

  /** The project opened: entries and patterns read anew. */
  async load(): Promise<void> {
    const generation = ++this.generation;
    const [entries, patterns] = await Promise.all([commands.codexList(), commands.codexPatterns()]);
    if (generation !== this.generation) return;
    this.entries = entries;
    this.mentionedIn.clear();
    this.setFinder(buildNameFinder(patterns));
  }

  /** The project closed. */
  clear(): void {
    ++this.generation;
    this.entries = [];
    this.mentionedIn.clear();
    this.setFinder(buildNameFinder([]));
  }

  /** "vorin://codex-changed": the new list; the patterns follow it. */
  async codexChanged(entries: CodexEntry[]): Promise<void> {
    const generation = this.generation;
    this.entries = entries;
    this.mentionedIn.clear();
    this.placesVersion++;
    const patterns = await commands.codexPatterns();
    if (generation === this.generation) this.setFinder(buildNameFinder(patterns));
  }

  /** "vorin://mentions-updated": the listed entries' places are asked for again when shown. */
  mentionsUpdated(ids: readonly string[]): void {
    for (const id of ids) this.mentionedIn.delete(id);
    if (ids.length) this.placesVersion++;
  }

  entry(id: string): CodexEntry | null {
    return this.entries.find((e) => e.id === id) ?? null;
  }

  /** The documents that mention the entry, in binder order. */
  places(id: string): Promise<Mention[]> {
    let known = this.mentionedIn.get(id);
    if (!known) {
      known = commands.mentions(id);
      known.catch(() => this.mentionedIn.delete(id));
      this.mentionedIn.set(id, known);
    }
    return known;
  }

  /** Calls `cb` whenever the finder changes; answers the function that stops. */
  onFinderChange(cb: () => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }

  private setFinder(finder: NameFinder): void {
    this.finder = finder;
    for (const cb of this.listeners) cb();
  }
}

export const mentions = new Mentions();
