// Custom field definitions as the inspector edits them: the five reserved
// fields always go with the list, a new key is checked before it is sent,
// and a document's value is shown and read back as text.

import type { FieldDef, FieldType, JsonValue } from "$shared/records";

/** The reserved fields, in the order the project keeps them, each with the type it keeps. */
export const RESERVED_FIELDS: readonly { key: string; type: FieldType }[] = [
  { key: "pov", type: "codex-ref" },
  { key: "story_date", type: "text" },
  { key: "story_sort", type: "sort-key" },
  { key: "location", type: "text" },
  { key: "plotlines", type: "plotlines" },
];

export const FIELD_TYPES: readonly FieldType[] = ["text", "number", "date", "choice", "sort-key", "plotlines", "codex-ref"];

export function isReservedKey(key: string): boolean {
  return RESERVED_FIELDS.some((r) => r.key === key);
}

/** The list to send: the reserved fields first (as the project has them, else made anew, always with their own type), then the others in their order, each key once. */
export function withReservedFields(defs: readonly FieldDef[]): FieldDef[] {
  const reserved = RESERVED_FIELDS.map((r) => {
    const had = defs.find((d) => d.key === r.key);
    return { key: r.key, name: had?.name ?? null, type: r.type, options: had?.options ?? [], reserved: true };
  });
  const seen = new Set(reserved.map((d) => d.key));
  const rest: FieldDef[] = [];
  for (const d of defs) {
    if (seen.has(d.key)) continue;
    seen.add(d.key);
    rest.push(d);
  }
  return [...reserved, ...rest];
}

/** Why a new key cannot be a field key, or null when it can. */
export function fieldKeyProblem(key: string, defs: readonly FieldDef[]): "format" | "taken" | null {
  if (!/^[a-z][a-z0-9_]{0,31}$/.test(key)) return "format";
  if (defs.some((d) => d.key === key)) return "taken";
  return null;
}

/** A document's value of a field as the inspector's text box shows it. */
export function fieldText(value: JsonValue | undefined): string {
  if (value === undefined || value === null) return "";
  if (Array.isArray(value)) return value.map((v) => fieldText(v)).join(", ");
  if (typeof value === "object") return JSON.stringify(value);
  return String(value);
}

/** The value to store for the text typed: null (remove) when blank, a number for a number field. */
export function fieldValue(type: FieldType, text: string): JsonValue {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  if (type === "number" && /^-?\d+(\.\d+)?$/.test(trimmed)) return Number(trimmed);
  if (type === "plotlines") return trimmed.split(",").map((v) => v.trim()).filter((v) => v.length > 0);
  return trimmed;
}
