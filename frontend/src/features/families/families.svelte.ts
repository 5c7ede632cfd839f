// The family panel and tree: the person a family grows around, the relative
// asked for with the customs switched on, the suggestions, the plan, and the
// ties edited on the tree. Every command answers the codex entry list.

import { call } from "$shared/backend";
import { task } from "$shared/notices/task";
import type {
  CodexEntry,
  CultureInfo,
  FamilyRelation,
  FamilyRole,
  FamilyRules,
  FamilySide,
  FamilySuggestion,
  GeneratedName,
  GenderFilter,
  NameGender,
} from "$shared/records";
import { codex } from "$features/codex";
import { plotViews } from "$features/plot";
import { addRelative, familyPlan, hasNameParts, knownMembers, needsSide, personOf, type PlannedRelative } from "./family-plan";

/** A father is drawn from men's names and a mother from women's; other relatives as the writer asks. */
export function roleGender(role: FamilyRole): GenderFilter | null {
  return role === "father" ? "m" : role === "mother" ? "f" : null;
}

export const DEFAULT_RULES: FamilyRules = {
  keep_surname: false,
  generation: "off",
  reading: false,
  birth_order: false,
  nasab: "off",
  line: "none",
  child_culture: null,
};

class Families {
  /** The character the family grows around. */
  personId = $state<string | null>(null);
  personGender = $state<NameGender>("u");
  role = $state<FamilyRole>("sibling");
  side = $state<FamilySide>("paternal");
  gender = $state<GenderFilter>("any");
  culture = $state("");
  rules = $state<FamilyRules>({ ...DEFAULT_RULES });
  suggestion = $state<FamilySuggestion | null>(null);
  plan = $state<PlannedRelative[]>([]);
  /** The plan could take no more relatives. */
  full = $state(false);
  /** The cultures the names data offers (read when a character without name parts is chosen). */
  cultures = $state<CultureInfo[]>([]);
  /** Whether the chosen character has no name parts of its own (made by hand). */
  get needsCulture(): boolean {
    const entry = codex.entry(this.personId);
    return !!entry && !hasNameParts(entry);
  }

  person(): GeneratedName | null {
    const entry = codex.entry(this.personId);
    if (!entry) return null;
    const culture = this.cultures.find((c) => c.code === this.culture) ?? null;
    return personOf(entry, this.personGender, culture);
  }

  choosePerson(id: string | null): void {
    this.personId = id;
    this.culture = codex.entry(id)?.name?.culture ?? "";
    this.plan = [];
    this.suggestion = null;
    this.full = false;
    // A character made by hand gets its name parts from its title, in a culture the writer
    // chooses (the first the data offers until then).
    if (this.needsCulture) void this.loadCultures();
  }

  private async loadCultures(): Promise<void> {
    await task(async () => {
      if (!this.cultures.length) this.cultures = (await call("names_info")).cultures;
      if (this.needsCulture && !this.cultures.some((c) => c.code === this.culture)) this.culture = this.cultures[0]?.code ?? "";
    });
  }

  async suggest(): Promise<void> {
    const person = this.person();
    if (!person) return;
    await task(async () => {
      this.suggestion = await call("family_suggest", {
        request: {
          person,
          members: knownMembers(this.plan),
          role: this.role,
          side: needsSide(this.role) ? this.side : null,
          culture: this.culture,
          gender: roleGender(this.role) ?? this.gender,
          rules: this.rules,
          count: 5,
        },
      });
    });
  }

  pick(name: GeneratedName): void {
    const s = this.suggestion;
    const next = addRelative(this.plan, {
      role: this.role,
      side: this.side,
      name,
      derived: s?.derived ?? [],
      notes: s?.notes ?? [],
    });
    this.full = next === null;
    if (next) this.plan = next;
  }

  drop(index: number): void {
    this.plan = this.plan.filter((_, i) => i !== index);
    this.full = false;
  }

  /** Makes the planned relatives' entries in one step. */
  async create(): Promise<boolean> {
    const person = this.person();
    if (!person || !this.plan.length) return false;
    return task(async () => {
      const made = await call("family_create", { plan: familyPlan(person, this.personId, this.plan) });
      codex.useEntries(made.entries);
      this.plan = [];
      this.suggestion = null;
      return true;
    }, false);
  }

  async link(fromId: string, relation: FamilyRelation, ofId: string): Promise<void> {
    await this.run(() => call("codex_family_link", { fromId, relation, ofId }));
  }

  async unlink(aId: string, bId: string, relation: FamilyRelation | null): Promise<void> {
    await this.run(() => call("codex_family_unlink", { aId, bId, relation }));
  }

  /** A node of the tree opens its entry. */
  async open(id: string): Promise<void> {
    plotViews.hide();
    await codex.show(id);
  }

  private async run(ask: () => Promise<CodexEntry[]>): Promise<void> {
    await task(async () => {
      codex.useEntries(await ask());
    });
  }
}

export const families = new Families();
