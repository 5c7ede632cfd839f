// Paragraphs in the editor as the compile sets them: Enter ends a paragraph with a blank
// line, Shift+Enter breaks the line inside one (a backslash at the line's end, shown faint),
// and the lines of a paragraph joined by a single break (as older files and other editors
// write them) are shown run together, as the compile will print them. The file keeps the
// writer's own breaks until the writer changes them.

import { StateField, type EditorState, type Extension, type Range } from "@codemirror/state";
import { Decoration, EditorView, WidgetType, type DecorationSet } from "@codemirror/view";
import { syntaxTree } from "@codemirror/language";
import { HARD_BREAK, hardBreakMarks, paragraphBreakAt, softBreakOffsets } from "./paragraph-lines";

class SoftBreakSpace extends WidgetType {
  eq(): boolean {
    return true;
  }
  toDOM(): HTMLElement {
    const span = document.createElement("span");
    span.className = "cm-soft-break";
    span.textContent = " ";
    return span;
  }
}

const softSpace = Decoration.replace({ widget: new SoftBreakSpace() });
const hardMark = Decoration.mark({ class: "cm-hard-break" });

function paragraphDecorations(state: EditorState): DecorationSet {
  const text = state.doc.toString();
  const ranges: Range<Decoration>[] = [
    ...softBreakOffsets(text).map((at) => softSpace.range(at, at + 1)),
    ...hardBreakMarks(text).map((at) => hardMark.range(at, at + 1)),
  ];
  return Decoration.set(ranges, true);
}

// Line breaks may be replaced only by decorations given to the view directly, from the state.
const paragraphView = StateField.define<DecorationSet>({
  create: paragraphDecorations,
  update: (set, tr) => (tr.docChanged ? paragraphDecorations(tr.state) : set),
  provide: (field) => EditorView.decorations.from(field),
});

function inCode(state: EditorState, at: number): boolean {
  for (let node: { name: string; parent: unknown } | null = syntaxTree(state).resolveInner(at, -1); node; node = node.parent as typeof node) {
    if (node.name === "FencedCode" || node.name === "CodeBlock") return true;
  }
  return false;
}

/** Enter outside lists, quotes and code: the text after the cursor starts a new paragraph. */
export function insertParagraphBreak(view: EditorView): boolean {
  const { state } = view;
  const range = state.selection.main;
  if (state.selection.ranges.length > 1 || inCode(state, range.head)) return false;
  const text = state.sliceDoc(0, range.from) + state.sliceDoc(range.to);
  const change = paragraphBreakAt(text, range.from);
  // The change is found in the text without the selection, which it replaces too.
  const to = change.to + (range.to - range.from);
  view.dispatch(
    state.update({
      changes: { from: change.from, to, insert: change.insert },
      selection: { anchor: change.from + change.insert.length },
      scrollIntoView: true,
      userEvent: "input",
    }),
  );
  return true;
}

/** Shift+Enter: a line break that stays inside the paragraph. */
export function insertLineBreak(view: EditorView): boolean {
  const { state } = view;
  if (inCode(state, state.selection.main.head)) return false;
  view.dispatch(state.update(state.replaceSelection(HARD_BREAK), { scrollIntoView: true, userEvent: "input" }));
  return true;
}

export const paragraphLook = EditorView.theme({
  ".cm-hard-break": { color: "var(--fg-faint)" },
});

export function paragraphs(): Extension {
  return [paragraphView, paragraphLook];
}
