// A family plan as the family panel builds it: relatives picked from the
// suggestions, each with the parts taken from the family marked and the
// generator's notes, and the plan sent to `family_create`.

import type {
  CodexEntry,
  FamilyMember,
  FamilyNote,
  FamilyPlan,
  FamilyRole,
  FamilySide,
  GeneratedName,
  NameGender,
  NameOrder,
  NamePart,
  NamePartKind,
} from "$shared/records";

export interface PlannedRelative extends FamilyMember {
  /** The kinds of name part taken from the family rather than drawn. */
  derived: NamePartKind[];
  notes: FamilyNote[];
}

/** A role a family has once: picking another one replaces it. */
const ONCE: ReadonlySet<FamilyRole> = new Set(["father", "mother", "spouse"]);

export const MAX_RELATIVES = 30;

export function needsSide(role: FamilyRole): boolean {
  return role === "grandparent";
}

/** The plan with one more relative: a second father, mother or spouse takes the first one's place,
 * a third grandparent of a side the second's; none when the plan is full. */
export function addRelative(plan: readonly PlannedRelative[], picked: PlannedRelative): PlannedRelative[] | null {
  const same = (m: PlannedRelative) => m.role === picked.role && (!needsSide(m.role) || m.side === picked.side);
  let next = [...plan];
  if (ONCE.has(picked.role)) next = next.filter((m) => !same(m));
  if (needsSide(picked.role) && next.filter(same).length >= 2) {
    const last = next.map(same).lastIndexOf(true);
    next.splice(last, 1);
  }
  if (next.length >= MAX_RELATIVES) return null;
  next.push({ ...picked, side: needsSide(picked.role) ? picked.side : null });
  return next;
}

/** The relatives already in the plan, as the generator takes them. */
export function knownMembers(plan: readonly PlannedRelative[]): FamilyMember[] {
  return plan.map(({ role, side, name }) => ({ role, side, name }));
}

export function familyPlan(person: GeneratedName, entry: string | null, plan: readonly PlannedRelative[]): FamilyPlan {
  return { person: { name: person, entry }, members: knownMembers(plan) };
}

/** A name's parts in order, each marked when the family gave it. */
export function markedParts(name: GeneratedName, derived: readonly NamePartKind[]): { text: string; derived: boolean }[] {
  return name.parts.map((p) => ({ text: p.text, derived: derived.includes(p.kind) }));
}

/**
 * Name parts read from a title, as a culture orders them: one word (or a culture of single
 * names) is a single name; otherwise the family name stands last, or first where the culture
 * puts it first, and the other words are the given name.
 */
export function partsFromTitle(title: string, culture: string, order: NameOrder): NamePart[] {
  const words = title.trim().split(/\s+/).filter(Boolean);
  if (!words.length) return [];
  const part = (kind: NamePartKind, text: string): NamePart => ({ kind, text, native: null, culture });
  if (words.length === 1 || order === "single") return [part("single", words.join(" "))];
  if (order === "family-given") return [part("family", words[0]), part("given", words.slice(1).join(" "))];
  return [part("given", words.slice(0, -1).join(" ")), part("family", words[words.length - 1])];
}

/** Whether a character carries name parts of its own (one made by hand has none). */
export function hasNameParts(entry: CodexEntry): boolean {
  const n = entry.name;
  return !!n && !!(n.given || n.family || n.single);
}

/**
 * The person of a plan grown around an existing character, from its structured name; a
 * character without one takes its parts from its title in `fallback`, the culture the writer
 * chose for it.
 */
export function personOf(entry: CodexEntry, gender: NameGender, fallback?: { code: string; order: NameOrder } | null): GeneratedName {
  if (!hasNameParts(entry) && fallback) {
    const parts = partsFromTitle(entry.title, fallback.code, fallback.order);
    return { display: entry.title, culture: fallback.code, order: parts.length === 1 ? "single" : fallback.order, gender, parts };
  }
  const culture = entry.name?.culture ?? "";
  const parts: NamePart[] = [];
  const add = (kind: NamePartKind, text: string | null | undefined) => {
    if (text) parts.push({ kind, text, native: null, culture });
  };
  add("given", entry.name?.given);
  add("patronym", entry.name?.patronym);
  add("family", entry.name?.family);
  add("single", entry.name?.single);
  const order = entry.name?.single && !entry.name.given ? "single" : "given-family";
  return { display: entry.title, culture, order, gender, parts };
}
