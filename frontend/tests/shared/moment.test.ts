import { describe, expect, it } from "vitest";
import { momentText } from "$shared/moment";

describe("a moment as the views write it", () => {
  it.each([
    ["en-GB", "2026-12-19T04:37:39Z", /^19 Dec 2026, \d\d:37$/],
    ["id-ID", "2026-12-19T04:37:39Z", /^19 Des 2026/],
  ])("%s writes %s in one form, without seconds", (locale, at, form) => {
    expect(momentText(at, locale)).toMatch(form);
  });

  it("leaves a text that is no time as it is", () => {
    expect(momentText("sometime", "en-GB")).toBe("sometime");
  });
});
