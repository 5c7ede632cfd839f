// The timeline view's state: the last snapshot the core answered, which sheet is open and
// what the core refused. Every timeline command answers a whole fresh snapshot, which
// replaces the one shown; a file changed outside reloads it. An answer that arrives after a
// newer one was already shown is dropped, so a slow reload never undoes an edit on screen.

import { commands, events, isBackendError, toBackendError, type BackendError } from "$shared/backend";
import { locale, t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import type { CalendarConfig, TimelineEvent, TimelineEventPatch, TimelineScenePatch, TimelineSnapshot } from "$shared/records";
import { storedDay } from "./axis";

const RELOAD_DELAY_MS = 300;

export type TimelineSheet = { kind: "event"; id: string | null } | { kind: "calendar" } | { kind: "scene"; id: string } | null;

/** The text of a refusal as the writer reads it (the core's message without its kind). */
export function refusalText(e: BackendError): string {
  return e.message.replace(/^invalid request: /, "");
}

/** What the desk does when the timeline wrote scenes' front matter; set by the desk. */
export const timelineHooks = {
  scenesChanged: (_ids: string[]): void => {},
};

class TimelineView {
  snapshot = $state.raw<TimelineSnapshot | null>(null);
  sheet = $state<TimelineSheet>(null);
  /** The item whose details show. */
  selected = $state<string | null>(null);
  /** What the core refused of the open sheet's last request, in its words. */
  refusal = $state<string | null>(null);
  /** Why the timeline could not be read, when it could not. */
  failure = $state<string | null>(null);
  private issued = 0;
  private shown = 0;
  private stop: (() => void) | null = null;
  private soon: ReturnType<typeof setTimeout> | null = null;

  /** Starts showing the timeline: reads it and follows outside changes until `close`. */
  open(): () => void {
    this.stop?.();
    this.stop = events.timelineChanged(() => void this.load());
    void this.load();
    return () => this.close();
  }

  close(): void {
    this.stop?.();
    this.stop = null;
    if (this.soon) clearTimeout(this.soon);
    this.soon = null;
    this.snapshot = null;
    this.sheet = null;
    this.selected = null;
    this.refusal = null;
    this.failure = null;
  }

  /** Reads the timeline again, in the interface's language. */
  async load(): Promise<void> {
    const n = ++this.issued;
    try {
      this.take(n, await commands.timelineSnapshot(locale()));
      this.failure = null;
    } catch (e) {
      if (n < this.shown) return;
      this.failure = isBackendError(e) ? notices.errorText(e) : String(e);
    }
  }

  /** Something the timeline shows changed elsewhere (the binder, the codex): it is read
   * again once such changes pause, a burst of them costing one read. */
  reloadSoon(delay = RELOAD_DELAY_MS): void {
    if (!this.stop) return;
    if (this.soon) clearTimeout(this.soon);
    this.soon = setTimeout(() => {
      this.soon = null;
      void this.load();
    }, delay);
  }

  showSheet(sheet: TimelineSheet): void {
    this.sheet = sheet;
    this.refusal = null;
  }

  createEvent(event: TimelineEvent): Promise<boolean> {
    return this.edit(() => commands.timelineEventCreate(event), true);
  }

  updateEvent(id: string, patch: TimelineEventPatch): Promise<boolean> {
    return this.edit(() => commands.timelineEventUpdate(id, patch), true);
  }

  /** Deletes an event; the notice that says so offers to bring it back. */
  async deleteEvent(id: string): Promise<boolean> {
    const title = this.snapshot?.items.find((i) => i.id === id)?.title ?? id;
    const done = await this.edit(() => commands.timelineEventDelete(id), true);
    if (done) {
      if (this.selected === id) this.selected = null;
      notices.notify(t("timeline.eventDeleted", { title }), "info", 12000, {
        label: t("timeline.undo"),
        run: () => this.restoreEvent(id),
      });
    }
    return done;
  }

  restoreEvent(id: string): Promise<boolean> {
    return this.edit(() => commands.timelineEventRestore(id), false);
  }

  setScene(id: string, patch: TimelineScenePatch): Promise<boolean> {
    return this.sceneEdited(id, this.edit(() => commands.timelineSceneSet(id, patch), true));
  }

  /** A scene dropped on the axis takes the day it was dropped on. */
  placeScene(id: string, day: number): Promise<boolean> {
    return this.sceneEdited(id, this.edit(() => commands.timelineSceneSet(id, { when: storedDay(day) }), false));
  }

  private async sceneEdited(id: string, edit: Promise<boolean>): Promise<boolean> {
    const done = await edit;
    if (done) timelineHooks.scenesChanged([id]);
    return done;
  }

  setCalendar(calendar: CalendarConfig, secondary: CalendarConfig | null): Promise<boolean> {
    return this.edit(() => commands.timelineCalendarSet(calendar, secondary), true);
  }

  /**
   * Runs an edit and shows the snapshot it answers. A refusal (`invalid`) is kept for the
   * open sheet when `inSheet`; anything else is told in a notice, each time (a command this
   * build does not offer yet included), since the writer's gesture had no effect.
   */
  private async edit(call: () => Promise<TimelineSnapshot>, inSheet: boolean): Promise<boolean> {
    const n = ++this.issued;
    try {
      this.take(n, await call());
      this.refusal = null;
      return true;
    } catch (e) {
      if (inSheet && this.sheet && isBackendError(e, "invalid")) this.refusal = refusalText(e);
      else notices.notify(notices.errorText(toBackendError("", e)), "error", 9000);
      return false;
    }
  }

  private take(n: number, snapshot: TimelineSnapshot): void {
    if (n < this.shown) return;
    this.shown = n;
    this.snapshot = snapshot;
  }
}

export const timeline = new TimelineView();
