import { describe, expect, it } from "vitest";
import type { ImportIssue } from "$shared/records";
import { issueLine, issueSections, refusalSentence, reportLang, suggestedProjectName } from "$features/import/import-report";

describe("import report", () => {
  it("writes the report in the interface's language", () => {
    expect(reportLang("id")).toBe("id");
    expect(reportLang("id-ID")).toBe("id");
    expect(reportLang("en")).toBe("en");
    expect(reportLang("de")).toBe("en");
  });

  it("shows a refusal as its sentence and other errors as they are", () => {
    expect(refusalSentence("invalid", "invalid request: not a folder")).toBe("not a folder");
    expect(refusalSentence("already_exists", "already exists: /x")).toBe("already exists: /x");
  });

  it("groups issues by kind in the report's order", () => {
    const issues: ImportIssue[] = [
      { kind: "unsupported", item: "snapshots", detail: null },
      { kind: "skipped", item: "a.txt", detail: "txt" },
      { kind: "unsupported", item: "other", detail: null },
      { kind: "skipped", item: "Drafts/old", detail: "link" },
    ];
    const sections = issueSections({ issues });
    expect(sections.map((s) => s.kind)).toEqual(["skipped", "unsupported"]);
    expect(sections[1].issues.map((i) => i.item)).toEqual(["snapshots", "other"]);
    const label = (key: string) => (key === "snapshots" ? "Snapshots" : null);
    const reason = (isLink: boolean) => (isLink ? "a link" : "not Markdown");
    expect(issueLine(issues[0], label, reason)).toBe("Snapshots");
    expect(issueLine(issues[1], label, reason)).toBe("a.txt: not Markdown");
    expect(issueLine(issues[2], label, reason)).toBe("other");
    expect(issueLine(issues[3], label, reason)).toBe("Drafts/old: a link");
  });

  it("suggests the source's name for the new project", () => {
    expect(suggestedProjectName("/home/a/Novel.scriv")).toBe("Novel");
    expect(suggestedProjectName("/home/a/notes/")).toBe("notes");
    expect(suggestedProjectName("/")).toBe("Imported");
  });
});
