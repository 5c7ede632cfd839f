// JSON records exchanged with the core. The wire records are generated from the
// C++ declarations into ../shared/generated/records.ts (scripts/generate-frontend-types
// writes it anew; the build fails while it is out of date); what is declared here is
// what the core has no record for yet.

export * from "./generated/records";

/** What `timeline_scene_set` changes of a scene's story date and cast; a key left out stays,
 * a null (or blank text) removes it. */
export interface TimelineScenePatch {
  when?: string | null;
  when_end?: string | null;
  is_memory?: boolean | null;
  participants?: string[] | null;
  plotlines?: string[] | null;
  location?: string | null;
  synopsis?: string | null;
}
