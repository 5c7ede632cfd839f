// Names of codex entries in the editor: each one marked, and a pop-over of the entry (its
// kind, summary and other names, and the documents that mention it) while the pointer
// rests on it. The pop-over is built from text nodes only.

import { StateEffect, type Extension } from "@codemirror/state";
import {
  Decoration,
  EditorView,
  ViewPlugin,
  hoverTooltip,
  type DecorationSet,
  type ViewUpdate,
} from "@codemirror/view";
import type { CodexEntry, Mention } from "$shared/records";
import { inkColour } from "$shared/tags";
import { findNames, type NameFinder, type NameRange } from "./mention-find";

export interface MentionSource {
  finder(): NameFinder;
  onFinderChange(cb: () => void): () => void;
  entry(id: string): CodexEntry | null;
  places(id: string): Promise<Mention[]>;
}

export interface MentionTexts {
  kind(entry: CodexEntry): string;
  alsoCalled: string;
  mentionedIn: string;
  nowhere: string;
  times(count: number): string;
}

const finderChanged = StateEffect.define<null>();

// Each name is underlined in its entry's colour (the accent where the entry has none).
function decorations(ranges: NameRange[], source: MentionSource): DecorationSet {
  const marks = new Map<string, Decoration>();
  const mark = (entryId: string) => {
    let made = marks.get(entryId);
    if (!made) {
      const tint = source.entry(entryId)?.tint;
      const attributes: Record<string, string> = { "data-entry": entryId };
      if (tint) attributes.style = `--mention-ink: ${inkColour(tint)}`;
      made = Decoration.mark({ class: "cm-mention", attributes });
      marks.set(entryId, made);
    }
    return made;
  };
  return Decoration.set(ranges.map((r) => mark(r.entryId).range(r.from, r.to)));
}

function element(tag: string, className: string, text?: string): HTMLElement {
  const e = document.createElement(tag);
  e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

function popover(entry: CodexEntry, places: Mention[], texts: MentionTexts, open: (doc: string) => void): HTMLElement {
  const box = element("div", "cm-mention-card");
  box.dataset.testid = "mention-card";
  box.append(element("div", "cm-mention-kind", texts.kind(entry)), element("div", "cm-mention-title", entry.title));
  if (entry.summary) box.append(element("p", "cm-mention-summary", entry.summary));
  const others = entry.aliases.filter((a) => !a.disabled).map((a) => a.text);
  if (others.length) box.append(element("p", "cm-mention-aliases", texts.alsoCalled + " " + others.join(", ")));
  box.append(element("div", "cm-mention-heading", texts.mentionedIn));
  if (!places.length) box.append(element("p", "cm-mention-none", texts.nowhere));
  const list = element("ul", "cm-mention-places");
  for (const place of places) {
    const item = element("li", "");
    const button = element("button", "cm-mention-place") as HTMLButtonElement;
    button.type = "button";
    button.append(element("span", "", place.title), element("span", "cm-mention-count", texts.times(place.count)));
    button.addEventListener("click", () => open(place.doc));
    item.append(button);
    list.append(item);
  }
  if (places.length) box.append(list);
  return box;
}

const look = EditorView.baseTheme({
  ".cm-mention": {
    // Long-hand only: this engine drops the whole short-hand "underline dotted <colour>".
    textDecorationLine: "underline",
    textDecorationStyle: "dotted",
    textDecorationColor: "var(--mention-ink, var(--accent))",
    textUnderlineOffset: "3px",
    cursor: "help",
  },
  ".cm-tooltip.cm-tooltip-hover:has(.cm-mention-card)": {
    border: "1px solid var(--line-strong)",
    borderRadius: "var(--radius)",
    background: "var(--bg-raised)",
    boxShadow: "0 6px 24px rgba(0, 0, 0, 0.14)",
  },
  ".cm-mention-card": {
    maxWidth: "320px",
    padding: "10px 12px",
    fontFamily: "var(--font-ui)",
    fontSize: "13px",
    color: "var(--fg)",
  },
  ".cm-mention-kind, .cm-mention-heading": { color: "var(--fg-muted)", fontSize: "11.5px" },
  ".cm-mention-title": { fontSize: "15px", fontWeight: "600", marginBottom: "4px" },
  ".cm-mention-summary, .cm-mention-aliases, .cm-mention-none": { margin: "4px 0", color: "var(--fg-muted)" },
  ".cm-mention-heading": { marginTop: "8px" },
  ".cm-mention-places": { listStyle: "none", margin: "4px 0 0", padding: "0" },
  ".cm-mention-place": {
    display: "flex",
    justifyContent: "space-between",
    gap: "12px",
    width: "100%",
    padding: "3px 6px",
    border: "0",
    borderRadius: "var(--radius)",
    background: "transparent",
    color: "var(--fg)",
    font: "inherit",
    textAlign: "left",
    cursor: "pointer",
  },
  ".cm-mention-place:hover": { background: "var(--bg-hover)" },
  ".cm-mention-count": { color: "var(--fg-faint)" },
});

/** The marks and the pop-over, kept current as the text and the codex change. */
export function mentionHighlights(source: MentionSource, texts: MentionTexts, open: (doc: string) => void): Extension {
  const marks = ViewPlugin.fromClass(
    class {
      ranges: NameRange[];
      decorations: DecorationSet;
      private stop: () => void;
      private live = true;
      constructor(view: EditorView) {
        this.ranges = findNames(source.finder(), view.state.doc.toString());
        this.decorations = decorations(this.ranges, source);
        this.stop = source.onFinderChange(() =>
          queueMicrotask(() => {
            if (this.live) view.dispatch({ effects: finderChanged.of(null) });
          }),
        );
      }
      update(u: ViewUpdate) {
        const refind = u.docChanged || u.transactions.some((tr) => tr.effects.some((e) => e.is(finderChanged)));
        if (!refind) return;
        this.ranges = findNames(source.finder(), u.state.doc.toString());
        this.decorations = decorations(this.ranges, source);
      }
      destroy() {
        this.live = false;
        this.stop();
      }
    },
    { decorations: (v) => v.decorations },
  );

  const card = hoverTooltip(async (view, pos) => {
    const plugin = view.plugin(marks);
    const range = plugin?.ranges.find((r) => r.from <= pos && pos <= r.to);
    if (!range) return null;
    const entry = source.entry(range.entryId);
    if (!entry) return null;
    let places: Mention[] = [];
    try {
      places = await source.places(entry.id);
    } catch {
      // The card shows without the list when the core cannot answer.
    }
    return {
      pos: range.from,
      end: range.to,
      above: true,
      create: () => ({ dom: popover(entry, places, texts, open) }),
    };
  });

  return [marks, card, look];
}
