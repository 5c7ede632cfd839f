// The scene sheet's form as data: a scene's story date, end, memory flag, who is there and
// where, filled from the snapshot and turned into the patch of only what the writer changed.

import type { TimelineItem, TimelineScenePatch } from "$shared/records";
import { listOf, optional, sameList } from "./event-form";

export interface SceneForm {
  when: string;
  whenEnd: string;
  isMemory: boolean;
  /** Who is there besides the point-of-view character, separated by commas. */
  participants: string;
  location: string;
}

/** The form of a dated scene, or a blank one for a scene without a date. The approximate
 * mark of a scene's date stays in its text. */
export function sceneFormOf(item: TimelineItem | null): SceneForm {
  if (!item) return { when: "", whenEnd: "", isMemory: false, participants: "", location: "" };
  const cast = item.pov !== null ? item.cast.slice(1) : item.cast;
  return {
    when: item.when,
    whenEnd: item.when_end ?? "",
    isMemory: item.is_memory,
    participants: cast.map((c) => c.name).join(", "),
    location: item.location ?? "",
  };
}

/** Only what differs; a cleared date, end or place is sent as null, which removes it. */
export function scenePatch(before: SceneForm, after: SceneForm): TimelineScenePatch {
  const patch: TimelineScenePatch = {};
  if (after.when.trim() !== before.when.trim()) patch.when = optional(after.when);
  if (after.whenEnd.trim() !== before.whenEnd.trim()) patch.when_end = optional(after.whenEnd);
  if (after.isMemory !== before.isMemory) patch.is_memory = after.isMemory;
  const people = listOf(after.participants);
  if (!sameList(people, listOf(before.participants))) patch.participants = people;
  if (after.location.trim() !== before.location.trim()) patch.location = optional(after.location);
  return patch;
}
