// The Names view's state: the cultures the data offers, the writer's filter and
// pinned parts, the names drawn, the project's shortlist, and a name turned
// into a character entry.

import { call } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
import type { FixedParts, GeneratedName, NamePart, NamesInfo } from "$shared/records";
import { codex } from "../codex/codex-entries.svelte";
import { plotViews } from "../plot/plot.svelte";
import { nameFilter, sameName, togglePin, type DrawChoice } from "./name-draw";

class Names {
  info = $state<NamesInfo | null>(null);
  choice = $state<DrawChoice>({ cultures: [], gender: "any", commonness: "any", mix: false, count: 10 });
  fixed = $state<FixedParts | null>(null);
  drawn = $state<GeneratedName[]>([]);
  shortlist = $state<GeneratedName[]>([]);

  async load(): Promise<void> {
    try {
      if (!this.info) this.info = await call("names_info");
      if (!this.choice.cultures.length && this.info.cultures.length) this.choice.cultures = [this.info.cultures[0].code];
      this.shortlist = await call("names_shortlist");
    } catch (e) {
      notices.fail(e);
    }
  }

  async draw(): Promise<void> {
    if (!this.choice.cultures.length) return;
    try {
      this.drawn = await call("names_generate", { filter: nameFilter(this.choice, this.fixed) });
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
      this.shortlist = await call("names_shortlist_toggle", { name, on: !this.starred(name) });
    } catch (e) {
      notices.fail(e);
    }
  }

  /** Makes a character of the name and opens its sheet. */
  async makeCharacter(name: GeneratedName): Promise<void> {
    try {
      const made = await call("codex_from_name", { name });
      codex.useEntries(made.entries);
      plotViews.hide();
      await codex.show(made.id);
    } catch (e) {
      notices.fail(e);
    }
  }
}

export const names = new Names();
