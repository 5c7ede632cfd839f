// The Names view's state: the cultures the data offers, the writer's filter and
// pinned parts, the names drawn, the project's shortlist, and a name turned
// into a character entry.

import { invoke } from "$shared/backend";
import { task } from "$shared/notices/task";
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
    await task(async () => {
      if (!this.info) this.info = await invoke<NamesInfo>("names_info");
      if (!this.choice.cultures.length && this.info.cultures.length) this.choice.cultures = [this.info.cultures[0].code];
      this.shortlist = await invoke<GeneratedName[]>("names_shortlist");
    });
  }

  async draw(): Promise<void> {
    if (!this.choice.cultures.length) return;
    await task(async () => {
      this.drawn = await invoke<GeneratedName[]>("names_generate", { filter: nameFilter(this.choice, this.fixed) });
    });
  }

  pin(part: NamePart): void {
    this.fixed = togglePin(this.fixed, part);
  }

  starred(name: GeneratedName): boolean {
    return this.shortlist.some((s) => sameName(s, name));
  }

  async star(name: GeneratedName): Promise<void> {
    await task(async () => {
      this.shortlist = await invoke<GeneratedName[]>("names_shortlist_toggle", { name, on: !this.starred(name) });
    });
  }

  /** Makes a character of the name and opens its sheet. */
  async makeCharacter(name: GeneratedName): Promise<void> {
    await task(async () => {
      const made = await invoke<CodexCreated>("codex_from_name", { name });
      codex.useEntries(made.entries);
      plotViews.hide();
      await codex.show(made.id);
    });
  }
}

export const names = new Names();
