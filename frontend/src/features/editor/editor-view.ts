// The CodeMirror view behind the editor: Markdown, soft-wrapped prose in a
// comfortable measure, its own undo history per document.

import { EditorSelection, EditorState, Prec, type Extension } from "@codemirror/state";
import { EditorView, keymap, drawSelection, highlightActiveLine, placeholder as placeholderExt } from "@codemirror/view";
import { defaultKeymap, history, historyKeymap, indentLess, indentMore, temporarilySetTabFocusMode } from "@codemirror/commands";
import { insertNewlineContinueMarkup, markdown } from "@codemirror/lang-markdown";
import { HighlightStyle, syntaxHighlighting } from "@codemirror/language";
import { search, searchKeymap, highlightSelectionMatches } from "@codemirror/search";
import { tags } from "@lezer/highlight";
import { insertLineBreak, insertParagraphBreak, paragraphs } from "./paragraphs";

export interface EditorHandlers {
  onChange(text: string): void;
  onSelection(from: number, to: number, text: string): void;
  onBlur(): void;
}

const prose = HighlightStyle.define([
  { tag: tags.heading1, fontSize: "1.45em", fontWeight: "600", lineHeight: "1.3" },
  { tag: tags.heading2, fontSize: "1.25em", fontWeight: "600" },
  { tag: [tags.heading3, tags.heading4, tags.heading5, tags.heading6], fontWeight: "600" },
  { tag: tags.emphasis, fontStyle: "italic" },
  { tag: tags.strong, fontWeight: "700" },
  { tag: tags.strikethrough, textDecoration: "line-through" },
  { tag: [tags.processingInstruction, tags.meta, tags.contentSeparator], color: "var(--fg-faint)" },
  { tag: tags.quote, color: "var(--fg-muted)", fontStyle: "italic" },
  { tag: [tags.link, tags.url], color: "var(--accent)" },
  { tag: tags.monospace, fontFamily: "var(--font-mono)", fontSize: "0.88em" },
  { tag: tags.comment, color: "var(--fg-faint)" },
]);

const look = EditorView.theme({
  "&": { height: "100%", background: "transparent", color: "var(--fg)" },
  "&.cm-focused": { outline: "none" },
  ".cm-scroller": {
    fontFamily: "var(--font-prose)",
    fontSize: "18px",
    lineHeight: "1.6",
    padding: "56px 32px 40vh",
  },
  ".cm-content": {
    maxWidth: "68ch",
    margin: "0 auto",
    padding: "0",
    caretColor: "var(--accent)",
    fontVariationSettings: '"opsz" 18',
  },
  ".cm-line": { padding: "0" },
  ".cm-cursor, .cm-dropCursor": { borderLeftColor: "var(--accent)", borderLeftWidth: "2px" },
  "&.cm-focused .cm-selectionBackground, .cm-selectionBackground, ::selection": {
    background: "var(--accent-soft) !important",
  },
  ".cm-activeLine": { background: "transparent" },
  ".cm-placeholder": { color: "var(--fg-placeholder)", fontStyle: "italic" },
  ".cm-panels": { background: "var(--bg)", color: "var(--fg)", fontFamily: "var(--font-ui)", fontSize: "13px" },
  ".cm-panels.cm-panels-bottom": { borderTop: "1px solid var(--line)" },
  ".cm-panel.cm-search": {
    maxWidth: "calc(68ch + 64px)",
    margin: "0 auto",
    padding: "6px 44px 6px 32px",
    position: "relative",
    lineHeight: "34px",
  },
  ".cm-panel.cm-search > *": { verticalAlign: "middle", marginRight: "6px" },
  ".cm-panel.cm-search label": { display: "inline-flex", alignItems: "center", gap: "4px", color: "var(--fg-muted)", fontSize: "12.5px" },
  ".cm-panel.cm-search input[type=checkbox]": { margin: "0", accentColor: "var(--accent)" },
  ".cm-panel.cm-search [name=close]": {
    position: "absolute",
    top: "10px",
    right: "12px",
    width: "24px",
    height: "24px",
    padding: "0",
    border: "0",
    borderRadius: "var(--radius)",
    background: "transparent",
    color: "var(--fg-muted)",
    fontSize: "16px",
    lineHeight: "24px",
  },
  ".cm-searchMatch": { background: "var(--accent-soft)" },
  ".cm-textfield": {
    height: "26px",
    margin: "0",
    padding: "0 8px",
    lineHeight: "24px",
    background: "var(--bg-sunken)",
    color: "var(--fg)",
    border: "1px solid var(--line-strong)",
    borderRadius: "var(--radius)",
    fontSize: "13px",
  },
  ".cm-button": {
    height: "26px",
    margin: "0",
    padding: "0 10px",
    lineHeight: "24px",
    backgroundImage: "none",
    background: "transparent",
    color: "var(--fg)",
    border: "1px solid var(--line-strong)",
    borderRadius: "var(--radius)",
    fontSize: "12.5px",
  },
  ".cm-button:hover": { background: "var(--bg-hover)" },
});

/** Whether the selection's lines are all list items (where Tab nests them). */
function inList(view: EditorView): boolean {
  const { state } = view;
  return state.selection.ranges.every((r) => /^\s*(?:[-*+]|\d+[.)])\s/.test(state.doc.lineAt(r.from).text));
}

// Prose keys: Enter continues a list or a quote and otherwise ends the paragraph with a blank
// line (no indentation carried, which Markdown would read as code); Shift+Enter breaks the
// line inside the paragraph; Tab nests list items and elsewhere moves on to the next control,
// as in any field; Escape, then Tab, always leaves.
const proseKeys = [
  { key: "Enter", run: (v: EditorView) => insertNewlineContinueMarkup(v) || insertParagraphBreak(v) },
  { key: "Shift-Enter", run: insertLineBreak },
  { key: "Tab", run: (v: EditorView) => inList(v) && indentMore(v) },
  { key: "Shift-Tab", run: (v: EditorView) => inList(v) && indentLess(v) },
  { key: "Escape", run: (v: EditorView) => (temporarilySetTabFocusMode(v), false) },
];

export interface ProseEditor {
  view: EditorView;
  /**
   * Replaces the whole text with a fresh undo history. With `keepCursor` the cursor (or
   * selection) and the scroll stay where they were, kept within the new text.
   */
  setText(text: string, keepCursor?: boolean): void;
  /** Selects the range (offsets in UTF-16 code units, kept within the text) and scrolls it into view. */
  showRange(from: number, to: number): void;
  focus(): void;
  destroy(): void;
}

export function createProseEditor(
  parent: HTMLElement,
  text: string,
  label: string,
  hint: string,
  phrases: Record<string, string>,
  h: EditorHandlers,
  extra: Extension[] = [],
): ProseEditor {
  const extensions = (): Extension[] => [
    EditorState.phrases.of(phrases),
    history(),
    drawSelection(),
    highlightActiveLine(),
    search({ top: false }),
    highlightSelectionMatches(),
    Prec.high(keymap.of(proseKeys)),
    keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap]),
    markdown(),
    paragraphs(),
    syntaxHighlighting(prose),
    EditorView.lineWrapping,
    look,
    placeholderExt(hint),
    EditorView.contentAttributes.of({ "aria-label": label, "data-testid": "editor-text", spellcheck: "true" }),
    EditorView.updateListener.of((u) => {
      if (u.docChanged) h.onChange(u.state.doc.toString());
      if (u.docChanged || u.selectionSet) {
        const sel = u.state.selection.main;
        h.onSelection(sel.from, sel.to, sel.empty ? "" : u.state.sliceDoc(sel.from, sel.to));
      }
      if (u.focusChanged && !u.view.hasFocus) h.onBlur();
    }),
    ...extra,
  ];
  const view = new EditorView({ state: EditorState.create({ doc: text, extensions: extensions() }), parent });
  return {
    view,
    setText(next: string, keepCursor = false) {
      if (next === view.state.doc.toString()) return;
      const { anchor, head } = view.state.selection.main;
      const top = view.scrollDOM.scrollTop;
      const within = (at: number) => Math.min(at, next.length);
      const selection = keepCursor ? EditorSelection.single(within(anchor), within(head)) : undefined;
      view.setState(EditorState.create({ doc: next, selection, extensions: extensions() }));
      if (keepCursor) view.scrollDOM.scrollTop = top;
    },
    showRange(from: number, to: number) {
      const length = view.state.doc.length;
      const a = Math.min(from, length);
      const b = Math.min(Math.max(to, a), length);
      view.dispatch({ selection: EditorSelection.single(a, b), effects: EditorView.scrollIntoView(a, { y: "center" }) });
    },
    focus: () => view.focus(),
    destroy: () => view.destroy(),
  };
}
