import { describe, expect, it } from "vitest";
import { sessionLine } from "$features/editor/session-line";
import type { SessionStatus, Targets } from "$shared/records";

const status: SessionStatus = {
  project: { words: 5000, chars: 26000 },
  session: { words: 1, chars: 1250 },
  mode: "app_opened",
  since: "2026-01-01T08:00:00Z",
};
const targets = (unit: Targets["unit"], session: number | null): Targets => ({ project: null, session, unit });

describe("the session's count in the status line", () => {
  it.each([
    ["en", targets("words", 500), "1 of 500 words this session"],
    ["en", targets("words", null), "1 word this session"],
    ["en", targets("chars", 2000), "1,250 of 2,000 characters this session"],
    ["en", targets("chars", null), "1,250 characters this session"],
    ["id", targets("words", 500), "1 dari 500 kata sesi ini"],
    ["id", targets("chars", null), "1.250 karakter sesi ini"],
  ] as const)("%s, %j: %s", (locale, t, want) => {
    expect(sessionLine(locale, status, t)).toBe(want);
  });

  it("shows nothing before the core answered", () => {
    expect(sessionLine("en", null, targets("words", 500))).toBe("");
    expect(sessionLine("en", status, null)).toBe("");
  });
});
