import { describe, expect, it } from "vitest";
import type { BinderNode, Collection, CompileConfig, CompilePreset } from "$shared/records";
import {
  JobFollower,
  firstFormat,
  presetOf,
  scopeChoices,
  scopeKey,
  settingsToSave,
  suggestedFileName,
  warningSentence,
  withPreset,
} from "$features/export/compile-sheet";

function node(id: string, kind: "doc" | "folder", title: string, children: BinderNode[] = []): BinderNode {
  return {
    id,
    kind,
    title,
    path: "",
    label: null,
    status: null,
    trashed_from: null,
    counts: { words: 0, chars: 0 },
    synopsis: null,
    keywords: [],
    meta: {},
    doc_type: null,
    compile: true,
    children,
  } as BinderNode;
}

function preset(format: CompilePreset["format"]): CompilePreset {
  return {
    format,
    scope: { kind: "manuscript" },
    front_matter: true,
    paragraphs: "book",
    page: "a5",
    font: "Libertinus Serif",
    running_heads: false,
    page_numbers: false,
    comments: "drop",
    suggestions: "accept",
  };
}

const config: CompileConfig = { author: null, last: null, presets: (["md", "html", "docx", "epub", "pdf"] as const).map(preset) };

describe("compile sheet", () => {
  it("offers the manuscript, its folders by depth and the collections", () => {
    const manuscript = node("m", "folder", "Manuscript", [
      node("p1", "folder", "Part One", [node("c1", "folder", "Chapter"), node("s1", "doc", "Scene")]),
      node("s2", "doc", "Loose"),
    ]);
    const collections = [{ id: "k1", name: "Drafts" } as Collection];
    const choices = scopeChoices(manuscript, collections, "The whole manuscript");
    expect(choices.map((c) => [c.key, c.label, c.depth])).toEqual([
      ["manuscript", "The whole manuscript", 0],
      ["folder:p1", "Part One", 1],
      ["folder:c1", "Chapter", 2],
      ["collection:k1", "Drafts", 0],
    ]);
    expect(choices[2].scope).toEqual({ kind: "folder", id: "c1" });
    expect(scopeKey({ kind: "collection", id: "k1" })).toBe("collection:k1");
  });

  it("opens on the format last used and saves the one compiled", () => {
    expect(firstFormat(config)).toBe("md");
    expect(firstFormat({ ...config, last: "epub" })).toBe("epub");
    const edited = withPreset(config, { ...preset("epub"), front_matter: false });
    expect(presetOf(edited, "epub").front_matter).toBe(false);
    expect(presetOf(edited, "md")).toEqual(preset("md"));
    expect(settingsToSave(edited, "  Ann Lee ", "epub")).toEqual({ ...edited, author: "Ann Lee", last: "epub" });
    expect(settingsToSave(edited, "   ", "md").author).toBeNull();
  });

  it("names the file after the book with the format's extension", () => {
    expect(suggestedFileName("My Book", "md")).toBe("My Book.md");
    expect(suggestedFileName("A/B: C?", "epub")).toBe("A B C.epub");
    expect(suggestedFileName("  ", "docx")).toBe("book.docx");
    expect(suggestedFileName("Page", "html")).toBe("Page.xhtml");
  });

  it("follows only the job whose first event comes after the call", () => {
    const follower = new JobFollower();
    const event = (job: number, done: number) => ({ job, stage: "reading" as const, done, total: 2 });
    expect(follower.take(event(4, 0))).toBeNull();
    follower.start();
    expect(follower.take(event(5, 0))).toEqual(event(5, 0));
    expect(follower.take(event(6, 0))).toBeNull();
    expect(follower.take(event(5, 2))).toEqual(event(5, 2));
    follower.stop();
    expect(follower.take(event(5, 2))).toEqual(event(5, 2));
    expect(follower.take(event(7, 0))).toBeNull();
    follower.start();
    expect(follower.job).toBeNull();
    expect(follower.take(event(7, 0))?.job).toBe(7);
  });

  it("puts each warning in words", () => {
    const t = (key: string, values: Record<string, string | number>) => `${key} ${JSON.stringify(values)}`;
    expect(warningSentence({ kind: "images_skipped", count: 2 }, t)).toBe('compile.warning.images {"count":2}');
    expect(warningSentence({ kind: "comments_skipped", count: 1 }, t)).toBe('compile.warning.comments {"count":1}');
    expect(warningSentence({ kind: "font_missing", font: "X" }, t)).toBe('compile.warning.font {"font":"X"}');
    expect(warningSentence({ kind: "script_missing", script: "Old Hungarian" }, t)).toBe(
      'compile.warning.script {"script":"Old Hungarian"}',
    );
  });
});
