// JSON records exchanged with the core. The wire records are generated from the
// C++ declarations into ../shared/generated/records.ts (scripts/generate-frontend-types
// writes it anew; the build fails while it is out of date); what is declared here is
// what the core has no record for yet.

import type { BinderTree, Counts, Version } from "./generated/records";

export * from "./generated/records";

// The records of `session_status` and of the "vorin://committed" event: the core does not
// answer that command yet (not_implemented) nor raise that event, and declares no record
// for either. Move them to the generated table once it does.

export type SessionMode = "app_opened" | "midnight";

export interface SessionStatus {
  project: Counts;
  session: Counts;
  mode: SessionMode;
  since: string;
}

export interface Committed {
  version: Version;
  docs: string[];
}

// The records of the history commands that the core does not declare yet: the documents a
// version changed (`history_changes`) and the answer of `history_restore`. Move them to the
// generated table once it does.

export interface DocChange {
  id: string;
  hash: string;
  counts: Counts;
}

export interface VersionDoc {
  id: string;
  title: string;
  path: string;
  then: Counts | null;
  now: Counts | null;
}

export interface RestoreResult {
  checkpoint: Version | null;
  version: Version | null;
  changed: DocChange[];
  tree: BinderTree;
}
