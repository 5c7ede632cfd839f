// Names the writer reads for the ids the project files keep: inks, beat sheets, beats,
// kinds of connection, the keys of fields. An id the catalogue does not know is made readable
// ("plot-point-3" reads "Plot point 3"); a name the writer gave wins over both.

import { english } from "./en";
import type { MessageKey } from "./language";
import type { Locale } from "./languages";
import { translate } from "./translate";

export type LabelGroup = "ink" | "structure" | "beat" | "edge" | "field";

const PREFIX: Record<LabelGroup, string> = {
  ink: "plot.ink.",
  structure: "plot.structure.",
  beat: "plot.beat.",
  edge: "boards.edge.",
  field: "fields.known.",
};

/** An id written as words: dashes, dots and underscores become spaces, the first letter upper case. */
export function readableId(id: string): string {
  const words = id.replace(/[-_.]+/g, " ").trim();
  return words === "" ? id : words.charAt(0).toUpperCase() + words.slice(1);
}

/** The name of an id of a group in a language; a given name (not blank) wins. */
export function labelIn(locale: Locale, group: LabelGroup, id: string, given?: string | null): string {
  if (given && given.trim() !== "") return given;
  const key = `${PREFIX[group]}${id}`;
  if (key in english) return translate(locale, key as MessageKey);
  return readableId(id);
}
