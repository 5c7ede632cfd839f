// The names generator's filter as the Names view holds it, the parts a writer
// pins for the next draw, and how two names are told apart on the shortlist.

import type { Commonness, FixedParts, GenderFilter, GeneratedName, NameFilter, NamePart } from "$shared/records";

export interface DrawChoice {
  cultures: string[];
  gender: GenderFilter;
  commonness: Commonness;
  mix: boolean;
  count: number;
}

/** The filter of a draw: the pinned parts kept, those of a culture no longer chosen dropped. */
export function nameFilter(choice: DrawChoice, fixed: FixedParts | null): NameFilter {
  const kept = (part: NamePart | null) => (part && choice.cultures.includes(part.culture) ? part : null);
  const pinned = fixed ? { given: kept(fixed.given), family: kept(fixed.family) } : null;
  return {
    cultures: choice.cultures,
    gender: choice.gender,
    commonness: choice.commonness,
    count: choice.count,
    mix: choice.mix && choice.cultures.length > 1,
    ...(pinned && (pinned.given || pinned.family) ? { fixed: pinned } : {}),
  };
}

/** Only given and family parts can be pinned; pinning the pinned part again lets it go. */
export function togglePin(fixed: FixedParts | null, part: NamePart): FixedParts | null {
  if (part.kind !== "given" && part.kind !== "family") return fixed;
  const next: FixedParts = { given: fixed?.given ?? null, family: fixed?.family ?? null };
  next[part.kind] = isPinned(fixed, part) ? null : part;
  return next.given || next.family ? next : null;
}

export function isPinned(fixed: FixedParts | null, part: NamePart): boolean {
  if (part.kind !== "given" && part.kind !== "family") return false;
  const pinned = fixed?.[part.kind];
  return !!pinned && pinned.text === part.text && pinned.culture === part.culture;
}

/** The same name: display, culture and every part's kind and text. */
export function sameName(a: GeneratedName, b: GeneratedName): boolean {
  return (
    a.display === b.display &&
    a.culture === b.culture &&
    a.parts.length === b.parts.length &&
    a.parts.every((p, i) => p.kind === b.parts[i].kind && p.text === b.parts[i].text)
  );
}
