import { describe, expect, it } from "vitest";
import { LatestStatus } from "$features/settings/latest-status";

describe("the newest pack status", () => {
  it("is a command's answer when nothing was announced while it ran", () => {
    const latest = new LatestStatus();
    latest.announced();
    const mark = latest.sent();
    expect(latest.answerIsNewest(mark)).toBe(true);
  });

  it("is the announcement that came while the command ran, not the answer after it", () => {
    // A download that fails at once: "failed" is announced before "downloading" is answered.
    const latest = new LatestStatus();
    const mark = latest.sent();
    latest.announced();
    expect(latest.answerIsNewest(mark)).toBe(false);
    expect(latest.answerIsNewest(latest.sent())).toBe(true);
  });
});
