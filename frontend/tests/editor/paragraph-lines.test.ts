import { describe, expect, it } from "vitest";
import { hardBreakMarks, paragraphBreakAt, softBreakOffsets } from "$features/editor/paragraph-lines";

// The lines a soft break joins, written as the text with "~" at each soft break.
const soft: [string, string][] = [
  ["two lines of one paragraph", "First line~Second line"],
  ["a blank line ends the paragraph", "One\n\nTwo"],
  ["a backslash keeps the break", "One\\\nTwo"],
  ["two trailing spaces keep the break", "One  \nTwo"],
  ["three lines", "a~b~c"],
  ["a heading stands alone", "# Title\nText~more"],
  ["a setext underline is no text", "Title\n=====\nText"],
  ["list items keep their lines", "- one\n- two\n1. three"],
  ["a quote keeps its lines", "> said\n> again"],
  ["an indented line continues a paragraph", "Text~    indented"],
  ["an indented line after a blank one is code", "Text\n\n    code\n    more"],
  ["a fence keeps its lines", "Text\n```\na\nb\n```\nafter~more"],
  ["a thematic break", "Text\n***\nafter"],
  ["a table", "| a | b |\n| - | - |"],
];

describe("softBreakOffsets", () => {
  it.each(soft)("%s", (_, marked) => {
    const expected = [...marked].flatMap((c, i) => (c === "~" ? [i] : []));
    expect(softBreakOffsets(marked.replaceAll("~", "\n"))).toEqual(expected);
  });
});

describe("hardBreakMarks", () => {
  it("marks the backslash of a break inside a paragraph only", () => {
    expect(hardBreakMarks("One\\\nTwo\\\n\nThree\\")).toEqual([3]);
    expect(hardBreakMarks("```\na\\\nb\n```")).toEqual([]);
    expect(hardBreakMarks("a\\\\\nb")).toEqual([]);
  });
});

// Enter at "|": what the text becomes.
const enter: [string, string, string][] = [
  ["at the end of a paragraph", "Hello.|", "Hello.\n\n"],
  ["in the middle of a paragraph", "Hello |world.", "Hello\n\nworld."],
  ["on the blank line after a paragraph", "Hello.\n\n|", "Hello.\n\n\n"],
  ["in an empty text", "|", "\n"],
  ["before a soft break", "One|\nTwo", "One\n\nTwo"],
  ["after a soft break", "One\n|Two", "One\n\nTwo"],
  ["after a hard break", "One\\\n|Two", "One\n\nTwo"],
  ["before a hard break", "One\\|\nTwo", "One\n\nTwo"],
  ["at the start of a paragraph after a heading", "# T\n|Text", "# T\n\nText"],
];

describe("paragraphBreakAt", () => {
  it.each(enter)("%s", (_, marked, expected) => {
    const cursor = marked.indexOf("|");
    const text = marked.replace("|", "");
    const { from, to, insert } = paragraphBreakAt(text, cursor);
    expect(text.slice(0, from) + insert + text.slice(to)).toBe(expected);
  });
});
