// One web clip at a time from the sheet: each clip runs under a fresh job id, which
// is what a cancel names; the answer says whether the page was saved or why not.

import { commands } from "$shared/backend";
import { freshJobId } from "$shared/job-id";
import type { MessageKey } from "$shared/i18n/language";
import { t } from "$shared/i18n/locale.svelte";
import type { WebClipResult } from "$shared/records";

export type WebClipSaved = Extract<WebClipResult, { kind: "saved" }>;
export type WebClipFailed = Extract<WebClipResult, { kind: "failed" }>;
export type WebClipReason = WebClipFailed["reason"];

/** One short sentence per reason, with the detail where the core gave one. */
export function failureSentence(reason: WebClipReason, detail: string | null): string {
  const sentence = t(`clip.failed.${reason}` as MessageKey);
  return detail ? `${sentence} (${detail})` : sentence;
}

/** What the writer reads once a page is saved: the pictures kept and left out. */
export function savedSentence(saved: WebClipSaved): string {
  if (saved.images === 0 && saved.images_skipped === 0) return t("clip.saved", { title: saved.item.title });
  return t("clip.savedPictures", {
    title: saved.item.title,
    images: String(saved.images),
    skipped: String(saved.images_skipped),
  });
}

export class ClipJob {
  /** The job id of the clip running now; null when none runs. */
  running: number | null = null;

  /** Clips the address; a clip already running is cancelled first. */
  async clipPage(url: string, images: boolean): Promise<WebClipResult> {
    if (this.running !== null) await this.cancel();
    const job = freshJobId();
    this.running = job;
    try {
      return await commands.webClip(url, images, job);
    } finally {
      if (this.running === job) this.running = null;
    }
  }

  /** Asks the core to stop the running clip; its answer then comes as "failed", "cancelled". */
  async cancel(): Promise<void> {
    if (this.running === null) return;
    await commands.webClipCancel(this.running);
  }

  async clipText(url: string, title: string, text: string): Promise<WebClipResult> {
    return commands.webClipText(url, title, text);
  }
}
