// Where the beat ruler puts its labels: each beat at its place along the book, its label as
// wide as its text (or its span, if wider), kept inside the ruler, and labels that would
// touch moved down into the next free row.
import { label } from "$shared/i18n/locale.svelte";
import type { BeatDef } from "$shared/records";
import { beatSpan } from "./plot-grid";

export interface PlacedBeat {
  beat: BeatDef;
  /** Pixels from the ruler's left edge to the label's left edge. */
  left: number;
  width: number;
  row: number;
}

export interface BeatRuler {
  beats: PlacedBeat[];
  rows: number;
}

/** Space kept free between two labels in one row, in pixels. */
const GAP = 6;

/**
 * Lays the beats out on a ruler `rulerWidth` pixels wide; `labelWidth` gives the pixels a
 * label's text needs (padding included). A label wider than the ruler takes the whole width.
 */
export function placeBeats(beats: readonly BeatDef[], rulerWidth: number, labelWidth: (text: string) => number): BeatRuler {
  const ends: number[] = [];
  const order = [...beats].sort((a, b) => beatSpan(a).left - beatSpan(b).left);
  const placed = order.map((beat) => {
    const span = beatSpan(beat);
    const width = Math.min(rulerWidth, Math.max(labelWidth(beatLabel(beat)), (span.width / 100) * rulerWidth));
    const left = Math.max(0, Math.min((span.left / 100) * rulerWidth, rulerWidth - width));
    let row = ends.findIndex((end) => end + GAP <= left);
    if (row < 0) row = ends.push(0) - 1;
    ends[row] = left + width;
    return { beat, left, width, row };
  });
  return { beats: placed, rows: Math.max(1, ends.length) };
}

/** The text a beat shows: its name, or its id when it has none. */
export function beatLabel(beat: BeatDef): string {
  return label("beat", beat.id, beat.name);
}
