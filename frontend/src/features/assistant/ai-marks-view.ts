// The assistant's marks in the editor: a note's passage tinted with the note beside it, an
// edit's old text struck through before its new one with the reason beside them. The
// comments show as their text only; the delimiters fade.

import { RangeSetBuilder, type Extension } from "@codemirror/state";
import { Decoration, EditorView, ViewPlugin, WidgetType, type DecorationSet, type ViewUpdate } from "@codemirror/view";
import { findAiMarks } from "./ai-marks";

class CommentWidget extends WidgetType {
  constructor(
    readonly text: string,
    readonly kind: "note" | "why",
  ) {
    super();
  }
  eq(other: CommentWidget): boolean {
    return other.text === this.text && other.kind === this.kind;
  }
  toDOM(): HTMLElement {
    const chip = document.createElement("span");
    chip.className = `cm-ai-${this.kind}`;
    chip.dataset.testid = `ai-${this.kind}`;
    chip.textContent = this.text;
    chip.title = this.text;
    return chip;
  }
}

const delimiter = Decoration.mark({ class: "cm-ai-delim" });
const oldText = Decoration.mark({ class: "cm-ai-old" });
const newText = Decoration.mark({ class: "cm-ai-new" });
const passage = Decoration.mark({ class: "cm-ai-passage" });

/** The decorations of the assistant's marks in `body`; `comments` holds the comments alone
 * (shown as their text, the cursor steps over them whole). */
export function aiMarkDecorations(body: string): { all: DecorationSet; comments: DecorationSet } {
  const builder = new RangeSetBuilder<Decoration>();
  const comments = new RangeSetBuilder<Decoration>();
  for (const m of findAiMarks(body)) {
    const comment = Decoration.replace({ widget: new CommentWidget(m.comment, m.kind === "edit" ? "why" : "note") });
    if (m.kind === "edit") {
      const oldFrom = m.from + 3;
      const oldTo = oldFrom + m.old.length;
      const newTo = oldTo + 2 + m.new.length;
      builder.add(m.from, oldFrom, delimiter);
      if (oldTo > oldFrom) builder.add(oldFrom, oldTo, oldText);
      builder.add(oldTo, oldTo + 2, delimiter);
      if (newTo > oldTo + 2) builder.add(oldTo + 2, newTo, newText);
      builder.add(newTo, newTo + 3, delimiter);
    } else if (m.commentFrom > m.from) {
      const passageTo = m.commentFrom - 3;
      builder.add(m.from, m.from + 3, delimiter);
      if (passageTo > m.from + 3) builder.add(m.from + 3, passageTo, passage);
      builder.add(passageTo, m.commentFrom, delimiter);
    }
    builder.add(m.commentFrom, m.to, comment);
    comments.add(m.commentFrom, m.to, comment);
  }
  return { all: builder.finish(), comments: comments.finish() };
}

export function aiMarks(): Extension {
  const plugin = ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      comments: DecorationSet;
      constructor(view: EditorView) {
        ({ all: this.decorations, comments: this.comments } = aiMarkDecorations(view.state.doc.toString()));
      }
      update(u: ViewUpdate): void {
        if (u.docChanged) ({ all: this.decorations, comments: this.comments } = aiMarkDecorations(u.state.doc.toString()));
      }
    },
    {
      decorations: (p) => p.decorations,
      provide: (p) => EditorView.atomicRanges.of((view) => view.plugin(p)?.comments ?? Decoration.none),
    },
  );
  return [plugin, theme];
}

const theme = EditorView.baseTheme({
  ".cm-ai-delim": { color: "var(--fg-faint)", fontSize: "0.8em" },
  ".cm-ai-old": { textDecoration: "line-through", color: "var(--fg-muted)" },
  ".cm-ai-new": { backgroundColor: "var(--accent-soft)", borderRadius: "2px" },
  ".cm-ai-passage": { backgroundColor: "var(--accent-soft)", borderRadius: "2px" },
  ".cm-ai-note, .cm-ai-why": {
    marginLeft: "4px",
    padding: "0 6px",
    borderRadius: "8px",
    border: "1px solid var(--line)",
    fontFamily: "var(--font-ui)",
    fontSize: "12px",
    color: "var(--fg-muted)",
    whiteSpace: "normal",
  },
  ".cm-ai-why": { fontStyle: "italic" },
});
