// JSON records exchanged with the core. The wire records are generated from the
// C++ declarations into ../shared/generated/records.ts (scripts/generate-frontend-types
// writes it anew; the build fails while it is out of date); what is declared here is
// what the core has no record for yet.

import type { Counts } from "./generated/records";

export * from "./generated/records";

// The records of `session_status`: the core does not answer that command yet
// (not_implemented) and declares no record for it. Move them to the generated table once it does.

export type SessionMode = "app_opened" | "midnight";

export interface SessionStatus {
  project: Counts;
  session: Counts;
  mode: SessionMode;
  since: string;
}
