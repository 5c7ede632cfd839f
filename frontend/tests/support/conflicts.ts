// A sync conflict for tests: a sync tool's copy of one document, and its comparison
// with the file ("lit" on disk, "out" in the copy).

import type { ConflictCompare, ConflictInfo } from "$shared/records";

export function conflictInfo(over: Partial<ConflictInfo> = {}): ConflictInfo {
  return {
    id: "a.syncthing.1.theirs.md",
    path: "manuscript/a.md",
    doc_id: "d1",
    title: "A",
    kind: "doc",
    source: "syncthing",
    found_at: "2024-05-01T10:15:00Z",
    ...over,
  };
}

export function conflictCompare(over: Partial<ConflictCompare> = {}, infoOver: Partial<ConflictInfo> = {}): ConflictCompare {
  return {
    instance: "1",
    revision: "rev",
    detail: {
      info: conflictInfo(infoOver),
      mine: "The lamp was lit.",
      theirs: "The lamp was out.",
      diff: {
        ops: [
          { kind: "equal", text: "The lamp was " },
          { kind: "delete", text: "lit" },
          { kind: "insert", text: "out" },
          { kind: "equal", text: "." },
        ],
        inserted: { words: 1, chars: 3 },
        deleted: { words: 1, chars: 3 },
      },
    },
    folder: null,
    saved_refusal: null,
    cleanup_pending: false,
    pending_finishable: false,
    pending_resolution: null,
    ...over,
  };
}
