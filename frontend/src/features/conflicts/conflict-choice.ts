// What the compare view of one sync conflict offers and sends: which choices a
// comparison allows, the resolution each button means, the two sides of the
// comparison with their changed runs marked, and what an outcome asks of the desk.

import type {
  ConflictCompare,
  ConflictInfo,
  ConflictOutcome,
  Diff,
  RefusalReason,
  Resolution,
} from "$shared/records";

export type ChoiceKind = "mine" | "theirs" | "merged";

export interface ChoiceOffer {
  mine: boolean;
  theirs: boolean;
  /** A merged text edited in place: documents (their body) and plain files, never folder files. */
  merged: boolean;
  /**
   * A choice under way can be finished as it was made: one prepared and still current, or
   * one whose file is written while its tidying up waits (then only that choice resumes).
   */
  finish: boolean;
  /** A prepared choice can be dropped. */
  discard: boolean;
  /** Why the kept copy cannot be chosen now; null when it can. */
  refusal: RefusalReason | null;
}

export function choiceOffer(compare: ConflictCompare): ChoiceOffer {
  const refusal = compare.saved_refusal;
  const folder = compare.detail.info.kind === "folder";
  // A choice already written can only be finished as it was made.
  const open = !compare.cleanup_pending;
  return {
    mine: open,
    theirs: open && refusal === null,
    merged: open && !folder && refusal === null,
    finish: (compare.pending_finishable || compare.cleanup_pending) && compare.pending_resolution !== null,
    discard: compare.pending_resolution !== null && !compare.cleanup_pending,
    refusal,
  };
}

/**
 * A copy a save of this program kept (source "vorin") holds the text that was on disk, and the
 * writer's own text went to the recovery store: the text they typed is "mine" for them. Typed
 * in this session it is at hand; after the program started again the core reads it back
 * from the recovery store (`kept`).
 */
export function mineText(compare: ConflictCompare, typed: string | undefined): string | null {
  if (compare.detail.info.source !== "vorin") return compare.detail.mine;
  return typed ?? compare.detail.kept ?? compare.detail.mine;
}

/** The resolution a button means; "mine" keeps the typed text of a save's own copy. */
export function resolutionFor(
  kind: ChoiceKind,
  compare: ConflictCompare,
  typed?: string,
  mergedText?: string,
): Resolution {
  if (kind === "theirs") return { kind: "theirs" };
  if (kind === "merged") return { kind: "merged", text: mergedText ?? "" };
  const mine = mineText(compare, typed);
  if (mine !== null && mine !== compare.detail.mine) return { kind: "merged", text: mine };
  return { kind: "mine" };
}

/** The arguments of `conflict_choose` for a resolution on this comparison. */
export function chooseArgs(compare: ConflictCompare, resolution: Resolution, preparedOnly = false) {
  return {
    instance: compare.instance,
    id: compare.detail.info.id,
    revision: compare.revision,
    resolution,
    preparedOnly,
  };
}

/**
 * Finishing the choice under way with its own resolution: prepared only while it is merely
 * prepared; a choice already written is resumed as a plain choice of the same resolution.
 */
export function finishArgs(compare: ConflictCompare) {
  if (compare.pending_resolution === null) return null;
  return chooseArgs(compare, compare.pending_resolution, !compare.cleanup_pending);
}

export interface Run {
  text: string;
  changed: boolean;
}

/** The two sides of a comparison of mine with theirs: what only one side has is marked on it. */
export function sides(diff: Diff): { mine: Run[]; theirs: Run[] } {
  const mine: Run[] = [];
  const theirs: Run[] = [];
  for (const op of diff.ops) {
    if (op.kind !== "insert") mine.push({ text: op.text, changed: op.kind === "delete" });
    if (op.kind !== "delete") theirs.push({ text: op.text, changed: op.kind === "insert" });
  }
  return { mine, theirs };
}

export type OutcomeView =
  | { state: "refused"; reason: RefusalReason }
  | { state: "applied" | "cleanup_pending"; reloadProject: boolean };

/** What an outcome means for the view; a resolved project or collections file asks for a reload. */
export function outcomeView(outcome: ConflictOutcome, info: ConflictInfo): OutcomeView {
  if (outcome.kind === "refused") return { state: "refused", reason: outcome.reason };
  const reloadProject = info.kind === "project" || info.kind === "collections";
  return { state: outcome.kind, reloadProject };
}
