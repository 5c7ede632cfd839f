// Revision marks in the editor: after the text is opened and after each short pause in
// typing, the body goes to the core, which answers which spans changed in which of the
// last rounds. An answer for an older text is dropped when a newer one was asked for,
// and is carried through the edits made while it was on its way.

import { ChangeSet, StateEffect, StateField, type Extension } from "@codemirror/state";
import { Decoration, EditorView, ViewPlugin, type DecorationSet, type ViewUpdate } from "@codemirror/view";
import type { RevisionMark } from "$shared/records";

/** What the marks need of the rest of the desk. */
export interface RevisionMarkSource {
  /** The marks of `body`; none while revising is not under way or the marks are hidden. */
  marks(body: string): Promise<RevisionMark[] | null>;
  /** The tint of a round (0 the latest), or none to leave it unmarked. */
  tint(round: number): number | null;
  /** Calls back when the rounds or the switch change; answers the unsubscribe. */
  onChange(cb: () => void): () => void;
}

const PAUSE_MS = 400;

const setMarks = StateEffect.define<DecorationSet>();

const markField = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(value, tr) {
    let next = value.map(tr.changes);
    for (const effect of tr.effects) if (effect.is(setMarks)) next = effect.value;
    return next;
  },
  provide: (field) => EditorView.decorations.from(field),
});

/** The decorations of the marks, empty ones left out (they cannot be shown). */
export function markDecorations(marks: readonly RevisionMark[], length: number, tint: (round: number) => number | null) {
  const ranges = [];
  for (const m of marks) {
    const level = tint(m.round);
    const to = Math.min(m.to, length);
    if (level === null || m.from >= to) continue;
    ranges.push(
      Decoration.mark({ class: `cm-revision cm-revision-${level}`, attributes: { "data-round": String(m.round) } }).range(
        m.from,
        to,
      ),
    );
  }
  return Decoration.set(ranges, true);
}

export function revisionMarks(source: RevisionMarkSource): Extension {
  const plugin = ViewPlugin.fromClass(
    class {
      private timer: ReturnType<typeof setTimeout> | null = null;
      private asked = 0;
      /** The edits made since the latest question was sent. */
      private since: ChangeSet | null = null;
      private readonly unsubscribe: () => void;

      constructor(private readonly view: EditorView) {
        this.unsubscribe = source.onChange(() => this.ask());
        this.ask();
      }

      update(u: ViewUpdate): void {
        if (!u.docChanged) return;
        if (this.since) this.since = this.since.compose(u.changes);
        if (this.timer) clearTimeout(this.timer);
        this.timer = setTimeout(() => this.ask(), PAUSE_MS);
      }

      ask(): void {
        if (this.timer) clearTimeout(this.timer);
        this.timer = null;
        const number = ++this.asked;
        const body = this.view.state.doc.toString();
        this.since = ChangeSet.empty(body.length);
        source.marks(body).then(
          (marks) => {
            if (number !== this.asked || this.since === null) return;
            const decorations = markDecorations(marks ?? [], body.length, source.tint).map(this.since);
            this.view.dispatch({ effects: setMarks.of(decorations) });
          },
          () => {},
        );
      }

      destroy(): void {
        if (this.timer) clearTimeout(this.timer);
        this.since = null;
        this.unsubscribe();
      }
    },
  );
  return [markField, plugin, markTheme];
}

// One tint per round, the latest the strongest.
const markTheme = EditorView.baseTheme({
  ".cm-revision": { borderRadius: "2px" },
  ".cm-revision-0": { backgroundColor: "color-mix(in srgb, var(--ink-kuchiba) 34%, transparent)" },
  ".cm-revision-1": { backgroundColor: "color-mix(in srgb, var(--ink-kuchiba) 22%, transparent)" },
  ".cm-revision-2": { backgroundColor: "color-mix(in srgb, var(--ink-kuchiba) 13%, transparent)" },
  ".cm-revision-3": { backgroundColor: "color-mix(in srgb, var(--ink-kuchiba) 7%, transparent)" },
});
