// The event sheet's form as data: filled from an event of the snapshot, turned into a new
// event, or into the patch of only what the writer changed.

import type { TimelineEvent, TimelineEventPatch, TimelineItem } from "$shared/records";

export interface EventForm {
  title: string;
  when: string;
  whenEnd: string;
  circa: boolean;
  /** Names (or codex ids) of who is there, separated by commas. */
  participants: string;
  plotlines: string[];
  location: string;
  notes: string;
  isMemory: boolean;
}

export function blankEvent(): EventForm {
  return { title: "", when: "", whenEnd: "", circa: false, participants: "", plotlines: [], location: "", notes: "", isMemory: false };
}

/** The form of an event as the snapshot shows it. Its approximate mark lives in `circa`. */
export function eventFormOf(item: TimelineItem): EventForm {
  return {
    title: item.title,
    when: item.when.replace(/^~\s*/, ""),
    whenEnd: item.when_end ?? "",
    circa: item.start.circa,
    participants: item.cast.map((c) => c.name).join(", "),
    plotlines: [...item.plotlines],
    location: item.location ?? "",
    notes: item.notes ?? "",
    isMemory: item.is_memory,
  };
}

/** A comma-separated text as a list: trimmed, blanks and repeats left out. */
export function listOf(text: string): string[] {
  return [...new Set(text.split(",").map((p) => p.trim()).filter((p) => p !== ""))];
}

export function optional(text: string): string | null {
  return text.trim() === "" ? null : text.trim();
}

export function newEvent(form: EventForm): TimelineEvent {
  return {
    title: form.title.trim(),
    when: form.when.trim(),
    when_end: optional(form.whenEnd),
    circa: form.circa,
    plotlines: form.plotlines,
    participants: listOf(form.participants),
    location: optional(form.location),
    notes: optional(form.notes),
    is_memory: form.isMemory,
  };
}

export function sameList(a: string[], b: string[]): boolean {
  return a.length === b.length && a.every((x, i) => x === b[i]);
}

/** Only what differs between the form as it was opened and as it is now; a cleared end,
 * place or note is sent as null, which removes it. */
export function eventPatch(before: EventForm, after: EventForm): TimelineEventPatch {
  const patch: TimelineEventPatch = {};
  if (after.title.trim() !== before.title.trim()) patch.title = after.title.trim();
  if (after.when.trim() !== before.when.trim()) patch.when = after.when.trim();
  if (after.whenEnd.trim() !== before.whenEnd.trim()) patch.when_end = optional(after.whenEnd);
  if (after.circa !== before.circa) patch.circa = after.circa;
  const people = listOf(after.participants);
  if (!sameList(people, listOf(before.participants))) patch.participants = people;
  if (!sameList(after.plotlines, before.plotlines)) patch.plotlines = after.plotlines;
  if (after.location.trim() !== before.location.trim()) patch.location = optional(after.location);
  if (after.notes.trim() !== before.notes.trim()) patch.notes = optional(after.notes);
  if (after.isMemory !== before.isMemory) patch.is_memory = after.isMemory;
  return patch;
}
