import { describe, expect, it } from "vitest";
import { english } from "$shared/i18n/en";
import { REPORT_FAILURE_VALUES } from "$shared/records";
import { draftOf, outcomeKey, refusalText, screenshotBytes, screenshotOf, storyLength } from "$features/reports/report-form";

describe("report form", () => {
  it("counts the trimmed story by characters, not by UTF-16 units", () => {
    expect(storyLength("  abc \n")).toBe(3);
    expect(storyLength("😀é")).toBe(2);
  });

  it("takes a PNG or JPEG data URL and knows its decoded size", () => {
    const png = "data:image/png;base64," + btoa("x".repeat(2_097_152));
    const shot = screenshotOf(png);
    expect(shot).toEqual({ media_type: "image/png", data: png });
    expect(screenshotBytes(shot!)).toBe(2_097_152);
    expect(screenshotBytes(screenshotOf("data:image/jpeg;base64," + btoa("ab"))!)).toBe(2);
    expect(screenshotOf("data:image/gif;base64,R0lG")).toBeNull();
    expect(screenshotOf("data:image/png,raw")).toBeNull();
  });

  it("sends the crash log only while it is ticked, and the window as width x height", () => {
    const context = { crashLog: "ts=1 version=1 at=<unknown>:1:1 kind=other", recentErrors: ["doc_write:io"], window: { width: 1280.4, height: 820 }, locale: "id" };
    const form = { story: "It stopped", email: "  ", screenshot: null, noAi: true, sendCrashLog: true };
    expect(draftOf(form, context)).toEqual({
      story: "It stopped",
      email: null,
      screenshot: null,
      no_ai: true,
      locale: "id",
      window: "1280x820",
      recent_errors: ["doc_write:io"],
      crash_log: context.crashLog,
    });
    expect(draftOf({ ...form, sendCrashLog: false }, context).crash_log).toBeNull();
  });

  it("says every outcome in words", () => {
    expect(outcomeKey({ kind: "sent", id: "r-1" })).toEqual({ key: "reports.sent", id: "r-1" });
    for (const failure of REPORT_FAILURE_VALUES) expect(english).toHaveProperty([outcomeKey({ kind: "failed", failure }).key]);
    expect(refusalText("invalid request: the report is empty")).toBe("the report is empty");
  });
});
