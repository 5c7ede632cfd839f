// The Names view's state: the cultures the data offers, the writer's filter and
// pinned parts, the names drawn, the project's shortlist, and a name turned
// into a character entry.

import { invoke } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
import type { CodexCreated, FixedParts, GeneratedName, NamePart, NamesInfo } from "$shared/records";
import { codex } from "$features/codex";
import { plotViews } from "$features/plot";
import { nameFilter, sameName, togglePin, type DrawChoice } from "./name-draw";

class Names {
  info = $state<NamesInfo | null>(null);
  choice = $state<DrawChoice>({ cultures: [], gender: "any", commonness: "any", mix: false, count: 10 });
  fixed = $state<FixedParts | null>(null);
  drawn = $state<GeneratedName[]>([]);
  shortlist = $state<GeneratedName[]>([]);

  async load(): Promise<void> {
    try {
      if (!this.info) this.info = await invoke<NamesInfo>("names_info");
      if (!this.choice.cultures.length && this.info.cultures.length) this.choice.cultures = [this.info.cultures[0].code];
      this.shortlist = await invoke<GeneratedName[]>("names_shortlist");
    } catch (e) {
      notices.fail(e);
    }
  }

  async draw(): Promise<void> {
    if (!this.choice.cultures.length) return;
    try {
      this.drawn = await invoke<GeneratedName[]>("names_generate", { filter: nameFilter(this.choice, this.fixed) });
    } catch (e) {
      notices.fail(e);
    }
  }

  pin(part: NamePart): void {
    this.fixed = togglePin(this.fixed, part);
  }

  starred(name: GeneratedName): boolean {
    return this.shortlist.some((s) => sameName(s, name));
  }

  async star(name: GeneratedName): Promise<void> {
    try {
      this.shortlist = await invoke<GeneratedName[]>("names_shortlist_toggle", { name, on: !this.starred(name) });
    } catch (e) {
      notices.fail(e);
    }
  }

  /** Makes a character of the name and opens its sheet. */
  async makeCharacter(name: GeneratedName): Promise<void> {
    try {
      const made = await invoke<CodexCreated>("codex_from_name", { name });
      codex.useEntries(made.entries);
      plotViews.hide();
      await codex.show(made.id);
    } catch (e) {
      notices.fail(e);
    }
  }
}

export const names = new Names();
