// What the import sheet shows of an import: the language the core writes its report in, a
// refusal as its own sentence, and the report's issues grouped by kind in the report's order.

import { IMPORT_ISSUE_KIND_VALUES, type ImportIssue, type ImportIssueKind, type ImportReport } from "$shared/records";

/** The report is written in Indonesian when the interface is, else in English. */
export function reportLang(locale: string): "en" | "id" {
  return locale.toLowerCase() === "id" || locale.toLowerCase().startsWith("id-") ? "id" : "en";
}

const REFUSAL_PREFIX = "invalid request: ";

/** A refusal of the import is shown as its sentence alone. */
export function refusalSentence(kind: string, message: string): string {
  if (kind === "invalid" && message.startsWith(REFUSAL_PREFIX)) return message.slice(REFUSAL_PREFIX.length);
  return message;
}

export interface IssueSection {
  kind: ImportIssueKind;
  issues: ImportIssue[];
}

/** The issues grouped by kind, in the report's order of kinds, each in the order found. */
export function issueSections(report: Pick<ImportReport, "issues">): IssueSection[] {
  const sections: IssueSection[] = [];
  // The kinds are declared in the order of the report's sections.
  for (const kind of IMPORT_ISSUE_KIND_VALUES) {
    const issues = report.issues.filter((i) => i.kind === kind);
    if (issues.length) sections.push({ kind, issues });
  }
  return sections;
}

/** Why a file was left out, in words: the readers note a link as "link", other files by extension. */
export type SkipReason = (isLink: boolean) => string;

/** The line of one issue: its item, and its detail (a skipped file's reason) after a colon. */
export function issueLine(issue: ImportIssue, featureLabel: (key: string) => string | null, skipReason: SkipReason): string {
  const item = issue.kind === "unsupported" ? featureLabel(issue.item) ?? issue.item : issue.item;
  if (issue.kind === "skipped") return `${item}: ${skipReason(issue.detail === "link")}`;
  return issue.detail ? `${item}: ${issue.detail}` : item;
}

/** The default name of the new project's folder: the source's last part without ".scriv". */
export function suggestedProjectName(source: string): string {
  const parts = source.split(/[\\/]+/).filter(Boolean);
  const last = parts[parts.length - 1] ?? "";
  return last.replace(/\.scriv$/i, "") || "Imported";
}
