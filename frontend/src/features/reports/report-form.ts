// The report form's pieces that need no page: the story's count, a screenshot from its data
// URL, the draft the core checks, and the outcome in words.

import type { ReportDraft, ReportResult, ReportScreenshot } from "$shared/records";

export const MAX_STORY = 10_000;
export const MAX_SCREENSHOT_BYTES = 2_097_152;

/** Characters as the core counts them: Unicode scalar values of the trimmed story. */
export function storyLength(story: string): number {
  return [...story.trim()].length;
}

/** A PNG or JPEG data URL as the core takes it; null for anything else. */
export function screenshotOf(dataUrl: string): ReportScreenshot | null {
  const m = /^data:(image\/(?:png|jpeg));base64,/.exec(dataUrl);
  return m ? { media_type: m[1], data: dataUrl } : null;
}

/** The decoded size of a screenshot's base64 text. */
export function screenshotBytes(shot: ReportScreenshot): number {
  const b64 = shot.data.slice(shot.data.indexOf(",") + 1);
  const pad = b64.endsWith("==") ? 2 : b64.endsWith("=") ? 1 : 0;
  return Math.floor((b64.length * 3) / 4) - pad;
}

export interface ReportForm {
  story: string;
  email: string;
  screenshot: ReportScreenshot | null;
  noAi: boolean;
  sendCrashLog: boolean;
}

export interface ReportContext {
  crashLog: string | null;
  recentErrors: string[];
  window: { width: number; height: number };
  locale: string;
}

export function draftOf(form: ReportForm, context: ReportContext): ReportDraft {
  return {
    story: form.story,
    email: form.email.trim() ? form.email.trim() : null,
    screenshot: form.screenshot,
    no_ai: form.noAi,
    locale: context.locale,
    window: `${Math.round(context.window.width)}x${Math.round(context.window.height)}`,
    recent_errors: context.recentErrors,
    crash_log: form.sendCrashLog ? context.crashLog : null,
  };
}

/** The key of the words for what came of a report, and the id the service gave it. */
export function outcomeKey(result: ReportResult): { key: string; id?: string } {
  if (result.kind === "sent") return { key: "reports.sent", id: result.id };
  return { key: `reports.failed.${result.failure}` };
}

/** The form's refusal without the core's "invalid request: " prefix. */
export function refusalText(message: string): string {
  return message.replace(/^invalid request: /, "");
}
