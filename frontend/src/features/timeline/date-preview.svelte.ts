// What a date field shows under what the writer types: the core reads the text a moment
// after typing stops and answers how it understood it (in the project's calendar, and in the
// second one), or why it could not. Only the answer to the latest text is shown.

import { commands, toBackendError } from "$shared/backend";
import { notices } from "$shared/notices/notices.svelte";
import type { DateInput, ParsedWhen } from "$shared/records";
import { refusalText } from "./timeline.svelte";

export const PREVIEW_DELAY_MS = 250;

export interface DateReader {
  parse(text: string): Promise<ParsedWhen>;
  compose(input: DateInput): Promise<ParsedWhen>;
}

const coreReader: DateReader = { parse: commands.timelineParse, compose: commands.timelineCompose };

function why(raw: unknown): string {
  const e = toBackendError("timeline_parse", raw);
  return e.kind === "invalid" ? refusalText(e) : notices.errorText(e);
}

export class DatePreview {
  text = $state("");
  parsed = $state.raw<ParsedWhen | null>(null);
  error = $state<string | null>(null);
  private timer: ReturnType<typeof setTimeout> | null = null;
  private asked = 0;

  constructor(
    initial = "",
    private readonly reader: DateReader = coreReader,
    private readonly delay = PREVIEW_DELAY_MS,
  ) {
    this.text = initial;
    if (initial.trim()) void this.check();
  }

  /** The writer typed: the preview follows once typing pauses. */
  input(text: string): void {
    this.text = text;
    this.cancel();
    if (!text.trim()) {
      this.asked++;
      this.parsed = null;
      this.error = null;
      return;
    }
    this.timer = setTimeout(() => void this.check(), this.delay);
  }

  /** Reads the current text now. */
  async check(): Promise<void> {
    this.cancel();
    const n = ++this.asked;
    const text = this.text;
    try {
      const parsed = await this.reader.parse(text);
      if (n !== this.asked) return;
      this.parsed = parsed;
      this.error = null;
    } catch (e) {
      if (n !== this.asked) return;
      this.parsed = null;
      this.error = why(e);
    }
  }

  /** A date built in the picker: the field takes its stored form. Answers whether it read. */
  async compose(input: DateInput): Promise<boolean> {
    this.cancel();
    const n = ++this.asked;
    try {
      const parsed = await this.reader.compose(input);
      if (n !== this.asked) return false;
      this.text = parsed.when;
      this.parsed = parsed;
      this.error = null;
      return true;
    } catch (e) {
      if (n === this.asked) this.error = why(e);
      return false;
    }
  }

  dispose(): void {
    this.cancel();
    this.asked++;
  }

  private cancel(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
  }
}
