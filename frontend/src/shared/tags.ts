// Labels and statuses as the writer sees them: the name the project gives, as written; a tag
// the project names only by its id reads as a word ("first-pass" → "First pass").

import type { Ink, TagDef } from "./records";

export function tagName(tag: TagDef): string {
  const name = tag.name?.trim();
  if (name) return name;
  const words = tag.id.replace(/[-_]+/g, " ").trim();
  return words.charAt(0).toLocaleUpperCase() + words.slice(1);
}

/** The colour of an ink, from the theme. */
export function inkColour(ink: Ink): string {
  return `var(--ink-${ink})`;
}

/** The tag of `id` in `tags`, if the project defines it. */
export function findTag(tags: readonly TagDef[], id: string | null | undefined): TagDef | null {
  return id ? (tags.find((t) => t.id === id) ?? null) : null;
}
