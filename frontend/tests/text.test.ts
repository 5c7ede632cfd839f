import { describe, expect, it } from "vitest";
import { countText } from "../src/lib/counts";
import { compactCount, progressPercent } from "../src/lib/format";
import { keepBoth } from "../src/lib/conflict-merge";

describe("counts", () => {
  it.each([
    ["", 0, 0],
    ["  \n\t", 0, 0],
    ["Hello, world", 2, 11],
    ["well-known", 1, 10],
    ["yes\u2014no", 2, 6],
    ["wait\u2026then", 2, 9],
    ["\u2014 ... \u2014", 0, 5],
    ["\u6f22\u5b57\u304b\u306a\u6f22", 5, 5],
    ["abc\u6f22\u5b57", 3, 5],
    ["e\u0301", 1, 1],
    ["\uFDD0", 0, 0],
    ["**bold** and _it_", 3, 9],
    ["snake_case", 1, 10],
    ["a * b", 2, 3],
    ["~~gone~~", 1, 4],
    ["a~~~b", 1, 5],
    ["[text](page.md)", 1, 4],
    ["![alt](pic.png)", 0, 0],
    ["see[^1]", 1, 3],
    ["[just brackets]", 2, 14],
    ["`a`b`", 1, 3],
    ["``x`y``", 1, 3],
    ["# Title ##", 1, 5],
    ["#tag", 1, 4],
    ["####### seven", 1, 12],
    ["- [ ] buy milk", 2, 7],
    ["1) first", 1, 5],
    ["1234567890. word", 2, 15],
    ["Text\n===", 1, 4],
    ["Text\n--", 1, 4],
    ["---", 0, 0],
    ["[id]: page.md", 0, 0],
    ["[^n]: The note.", 2, 8],
    ["```\ncode here\n```", 2, 8],
    ["```\na\n```js\nb", 3, 7],
    ["a<b and c>d", 1, 2],
    ["a < b", 2, 3],
    ["{++new++}{--old--}", 1, 3],
    ["{~~old~>new~~}", 1, 3],
    ["{==hi==}{>>note<<}", 1, 2],
    ["<!-- hidden --> shown", 1, 5],
    ["\\*not emphasis\\*", 2, 13],
    ["end\\", 1, 3],
    ["> quoted line", 2, 10],
  ])("%j", (text, words, chars) => {
    expect(countText(text)).toEqual({ words, chars });
  });
});

describe("count display", () => {
  it.each([
    [0, "0"],
    [999, "999"],
    [1234, "1.2k"],
    [9999, "9.9k"],
    [48_700, "48k"],
    [1_350_000, "1.3M"],
  ])("%i words show as %s", (n, shown) => {
    expect(compactCount(n, "en")).toBe(shown);
  });

  it("uses the Indonesian decimal comma", () => {
    expect(compactCount(1234, "id")).toBe("1,2k");
  });

  it.each([
    [500, 1000, 50],
    [1500, 1000, 100],
    [10, null, null],
    [10, 0, null],
  ])("%i of target %s is %s percent", (done, target, pct) => {
    expect(progressPercent(done, target)).toBe(pct);
  });
});

describe("keep both", () => {
  it("keeps every word of both texts, the disk text between markers", () => {
    const merged = keepBoth("Mine.\n\n", "\nTheirs.\n", "version found on disk");
    expect(merged).toBe("Mine.\n\n<!-- version found on disk -->\n\nTheirs.\n\n<!-- /version found on disk -->\n");
    expect(countText(merged)).toEqual(countText("Mine. Theirs."));
  });
});
