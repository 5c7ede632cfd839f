// Short messages in the corner of the window, and failures put in plain words. Every
// feature reports through here.

import { toBackendError, type BackendError } from "../backend";
import type { MessageKey } from "../i18n/language";
import { t } from "../i18n/locale.svelte";

export type Tone = "info" | "warn" | "error";
export interface NoticeAction {
  label: string;
  run: () => unknown;
}
export interface Notice {
  id: number;
  text: string;
  tone: Tone;
  action?: NoticeAction;
}

class Notices {
  list = $state<Notice[]>([]);
  private seq = 0;
  private quietOnce = new Set<string>();

  /**
   * Shows a notice for `ms` milliseconds (0: until dismissed); the same text shows once.
   * Answers the notice's id, with which it can be dismissed.
   */
  notify(text: string, tone: Tone = "info", ms = 6000, action?: NoticeAction): number {
    const id = ++this.seq;
    this.list = [...this.list.filter((n) => n.text !== text), { id, text, tone, action }];
    if (ms > 0) setTimeout(() => this.dismiss(id), ms);
    return id;
  }

  dismiss(id: number): void {
    this.list = this.list.filter((n) => n.id !== id);
  }

  errorText(e: BackendError): string {
    if (e.kind === "not_implemented") return t("notice.notImplemented");
    return t(("error." + e.kind) as MessageKey, { message: e.message });
  }

  /** Shows a failure in plain words; a command not built yet gets one quiet notice. */
  fail(raw: unknown): void {
    const e = toBackendError("", raw);
    if (e.kind === "not_implemented") {
      if (this.quietOnce.has(e.command)) return;
      this.quietOnce.add(e.command);
      this.notify(t("notice.notImplemented"), "info", 4000);
      return;
    }
    console.error("[vorin]", e.command, e.kind, e.message);
    this.notify(this.errorText(e), "error", 9000);
  }
}

export const notices = new Notices();
