// The grammar checks' underlines in the editor: spelling, grammar and style findings marked
// in the text once typing pauses, kept in place while the text changes, and opened (a click,
// or Ctrl+. at the cursor) into the grammar popover.

import { EditorSelection, RangeSetBuilder, StateEffect, StateField, type EditorState, type Extension, type TransactionSpec } from "@codemirror/state";
import { isolateHistory } from "@codemirror/commands";
import { Decoration, EditorView, ViewPlugin, keymap, type DecorationSet, type ViewUpdate } from "@codemirror/view";
import type { GrammarLint, LintFix } from "./lints";
import type { LintAnswer } from "./grammar-client";
import type { GrammarLang } from "./worker-protocol";

/** How long typing must pause before the text is checked. */
export const LINT_PAUSE_MS = 700;

export interface LintSource {
  lint(text: string, lang: GrammarLang): Promise<LintAnswer>;
  /** Findings may have changed without the text changing; answers the stop function. */
  onChange(cb: () => void): () => void;
  /** The language of the open text. */
  lang(): GrammarLang;
}

/** A finding where it stands now in the text (its fixes moved along with it). */
export interface PlacedLint {
  lint: GrammarLint;
  from: number;
  to: number;
  /** The fixes as edits of the present text. */
  fixes: LintFix[];
}

export interface GrammarMarksOptions {
  /** Opens the popover of a finding, near the given screen box. */
  open(placed: PlacedLint, box: { left: number; top: number; bottom: number }, view: EditorView): void;
}

const setLints = StateEffect.define<GrammarLint[]>();

const MARK_CLASS: Record<GrammarLint["kind"], string> = {
  spelling: "cm-lint-spelling",
  grammar: "cm-lint-grammar",
  style: "cm-lint-style",
};

/** The finding each underline marks: the marks keep their identity as the text changes. */
const lintOfMark = new WeakMap<Decoration, GrammarLint>();

function decorations(lints: GrammarLint[], docLength: number): DecorationSet {
  const b = new RangeSetBuilder<Decoration>();
  let last = -1;
  for (const l of [...lints].sort((x, y) => x.from - y.from || y.to - x.to)) {
    if (l.from < last || l.to <= l.from || l.to > docLength) continue;
    const mark = Decoration.mark({
      class: MARK_CLASS[l.kind],
      attributes: { "data-lint-rule": l.rule, "data-testid": `lint-${l.kind}` },
    });
    lintOfMark.set(mark, l);
    b.add(l.from, l.to, mark);
    last = l.to;
  }
  return b.finish();
}

const lintField = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(value, tr) {
    let next = value.map(tr.changes);
    for (const e of tr.effects) if (e.is(setLints)) next = decorations(e.value, tr.state.doc.length);
    return next;
  },
  provide: (f) => EditorView.decorations.from(f),
});

/** The finding marked over `pos` (touching it from either side), as it stands now. */
export function lintAt(view: EditorView, pos: number): PlacedLint | null {
  let found: PlacedLint | null = null;
  view.state.field(lintField).between(pos, pos, (from, to, mark) => {
    const lint = lintOfMark.get(mark);
    if (!lint || found) return;
    found = { lint, from, to, fixes: placedFixes(lint, from, to) };
  });
  return found;
}

/** The fixes of a finding moved to where it stands now: kept at the same offsets from its ends. */
export function placedFixes(lint: GrammarLint, from: number, to: number): LintFix[] {
  const shift = (at: number) => (at <= lint.from ? from - (lint.from - at) : at >= lint.to ? to + (at - lint.to) : from + (at - lint.from));
  return lint.fixes.map((f) => ({ from: Math.max(0, shift(f.from)), to: Math.max(0, shift(f.to)), insert: f.insert }));
}

/** The edit of a fix, as one step of its own in the undo history. */
export function fixOf(state: EditorState, fix: LintFix): TransactionSpec {
  const length = state.doc.length;
  const from = Math.min(fix.from, length);
  const to = Math.min(Math.max(fix.to, from), length);
  return {
    changes: { from, to, insert: fix.insert },
    selection: EditorSelection.cursor(from + fix.insert.length),
    annotations: isolateHistory.of("full"),
    userEvent: "input.complete",
  };
}

/** Applies a fix; the edited text is checked again once typing pauses. */
export function applyFix(view: EditorView, fix: LintFix): void {
  view.dispatch(fixOf(view.state, fix));
  view.focus();
}

export function grammarMarks(source: LintSource, options: GrammarMarksOptions): Extension {
  const checker = ViewPlugin.fromClass(
    class {
      private timer: ReturnType<typeof setTimeout> | null = null;
      private stop: () => void;
      constructor(private view: EditorView) {
        this.stop = source.onChange(() => this.schedule(0));
        this.schedule(0);
      }
      update(u: ViewUpdate) {
        if (u.docChanged) this.schedule(LINT_PAUSE_MS);
      }
      schedule(delay: number) {
        if (this.timer) clearTimeout(this.timer);
        this.timer = setTimeout(() => void this.run(), delay);
      }
      async run() {
        this.timer = null;
        const doc = this.view.state.doc;
        const answer = await source.lint(doc.toString(), source.lang());
        // A text changed meanwhile is checked again once typing pauses.
        if (this.view.state.doc !== doc) return;
        this.view.dispatch({ effects: setLints.of(answer.checked ? answer.lints : []) });
      }
      destroy() {
        if (this.timer) clearTimeout(this.timer);
        this.stop();
      }
    },
  );

  const openAt = (view: EditorView, pos: number): boolean => {
    const placed = lintAt(view, pos);
    if (!placed) return false;
    const start = view.coordsAtPos(placed.from);
    const end = view.coordsAtPos(placed.to, -1) ?? start;
    if (!start) return false;
    options.open(placed, { left: start.left, top: start.top, bottom: Math.max(start.bottom, end?.bottom ?? start.bottom) }, view);
    return true;
  };

  return [
    lintField,
    checker,
    EditorView.domEventHandlers({
      click(e, view) {
        if (e.button !== 0 || e.ctrlKey || e.shiftKey || e.altKey || e.metaKey) return false;
        const target = e.target as HTMLElement | null;
        if (!target?.closest("[data-lint-rule]")) return false;
        const pos = view.posAtCoords({ x: e.clientX, y: e.clientY });
        if (pos === null || !view.state.selection.main.empty) return false;
        return openAt(view, pos);
      },
    }),
    keymap.of([{ key: "Mod-.", run: (view) => openAt(view, view.state.selection.main.head) }]),
    EditorView.baseTheme({
      ".cm-lint-spelling": { textDecoration: "underline wavy var(--danger)", textDecorationSkipInk: "none", textUnderlineOffset: "3px" },
      ".cm-lint-grammar": { textDecoration: "underline wavy var(--accent)", textDecorationSkipInk: "none", textUnderlineOffset: "3px" },
      ".cm-lint-style": { textDecoration: "underline dotted var(--fg-faint)", textUnderlineOffset: "3px" },
    }),
  ];
}
