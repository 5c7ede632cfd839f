import { describe, expect, it } from "vitest";
import { compactCount, progressPercent } from "$shared/format";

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
