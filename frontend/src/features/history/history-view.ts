// What the History view shows of the records: a version's name, its change of counts, the
// days the list is grouped by, a comparison cut down to its changes, and the question asked
// before a restore.

import type { MessageKey } from "$shared/i18n/language";
import type { Params } from "$shared/i18n/translate";
import type { DiffOp, Version } from "$shared/records";

/** A text of the catalogue with its values, turned into words by the caller's `t`. */
export interface Text {
  key: MessageKey;
  params?: Params;
}

const KIND_KEYS = {
  checkpoint: "history.kind.checkpoint",
  snapshot: "history.kind.snapshot",
  restore: "history.kind.restore",
  replace: "history.kind.replace",
  resolve: "history.kind.resolve",
  apply: "history.kind.apply",
} as const satisfies Record<Version["kind"], MessageKey>;

const REASON_KEYS = {
  idle: "history.reason.idle",
  interval: "history.reason.interval",
  blur: "history.reason.blur",
  close: "history.reason.close",
  before_replace: "history.reason.before_replace",
  before_restore: "history.reason.before_restore",
  before_resolve: "history.reason.before_resolve",
  manual: "history.reason.manual",
  before_delete: "history.reason.before_delete",
  before_revision_end: "history.reason.before_revision_end",
  before_research_remove: "history.reason.before_research_remove",
  before_apply: "history.reason.before_apply",
  before_sync: "history.reason.before_sync",
} as const satisfies Record<NonNullable<Version["reason"]>, MessageKey>;

/** The name of a version in the list: a snapshot by its title, a checkpoint by why it was made. */
export function versionName(v: Version): Text {
  const title = v.title?.trim();
  if (v.kind === "snapshot" && title) return { key: "history.snapshotNamed", params: { title } };
  if (v.kind === "restore" && title) return { key: "history.restoredNamed", params: { title } };
  if (v.kind === "checkpoint" && v.reason) return { key: REASON_KEYS[v.reason] };
  return { key: KIND_KEYS[v.kind] };
}

/** A change of a count with its sign: "+1,204", "−3", "±0". */
export function signed(n: number, format: (n: number) => string): string {
  if (n > 0) return "+" + format(n);
  if (n < 0) return "\u2212" + format(-n);
  return "\u00b10";
}

/** The local calendar day of an RFC 3339 time, as "YYYY-MM-DD". */
export function localDay(at: string): string {
  const d = new Date(at);
  if (Number.isNaN(d.getTime())) return at.slice(0, 10);
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

export interface VersionDay {
  day: string;
  versions: Version[];
}

/** The versions, newest first as the core lists them, under one heading per day. */
export function groupByDay(versions: readonly Version[], dayOf: (at: string) => string = localDay): VersionDay[] {
  const days: VersionDay[] = [];
  for (const v of versions) {
    const day = dayOf(v.at);
    const last = days[days.length - 1];
    if (last && last.day === day) last.versions.push(v);
    else days.push({ day, versions: [v] });
  }
  return days;
}

/** A piece of a comparison as shown: a run of text, or a stretch of unchanged text left out. */
export type ShownRun = { kind: DiffOp["kind"]; text: string } | { kind: "gap"; chars: number };

/** Whether the two texts compared are the same. */
export function isUnchanged(ops: readonly DiffOp[]): boolean {
  return ops.every((op) => op.kind === "equal");
}

/**
 * The comparison with long unchanged stretches cut down to `context` characters on the side
 * of each change (a stretch at the start or end keeps only the side that touches a change),
 * so a few changes in a long chapter show together. Cuts fall on a line break or a space
 * when one is near, and never inside a character.
 */
export function foldUnchanged(ops: readonly DiffOp[], context = 240): ShownRun[] {
  if (isUnchanged(ops)) return ops.map((op) => ({ kind: op.kind, text: op.text }));
  const out: ShownRun[] = [];
  ops.forEach((op, i) => {
    if (op.kind !== "equal") {
      out.push({ kind: op.kind, text: op.text });
      return;
    }
    const chars = Array.from(op.text);
    const keepHead = i > 0 ? context : 0;
    const keepTail = i < ops.length - 1 ? context : 0;
    if (chars.length <= keepHead + keepTail + context) {
      out.push({ kind: "equal", text: op.text });
      return;
    }
    const headEnd = keepHead > 0 ? softCut(chars, keepHead, +1) : 0;
    const tailStart = keepTail > 0 ? softCut(chars, chars.length - keepTail, -1) : chars.length;
    if (headEnd > 0) out.push({ kind: "equal", text: chars.slice(0, headEnd).join("") });
    out.push({ kind: "gap", chars: tailStart - headEnd });
    if (tailStart < chars.length) out.push({ kind: "equal", text: chars.slice(tailStart).join("") });
  });
  return out;
}

/** A cut near `at`: after a line break or space within 40 characters outward, else at `at`. */
function softCut(chars: readonly string[], at: number, outward: 1 | -1): number {
  for (let step = 0; step <= 40; step++) {
    const pos = at + step * outward;
    if (pos <= 0 || pos >= chars.length) break;
    const before = chars[pos - 1];
    if (before === "\n") return pos;
  }
  for (let step = 0; step <= 40; step++) {
    const pos = at + step * outward;
    if (pos <= 0 || pos >= chars.length) break;
    if (chars[pos - 1] === " ") return pos;
  }
  return at;
}

/** The question before a restore: what will be put back, over what, and how to come back. */
export function restoreQuestion(when: string, doc: { title: string } | null): { title: Text; body: Text; action: Text } {
  if (doc) {
    return {
      title: { key: "history.restoreDocTitle", params: { title: doc.title, when } },
      body: { key: "history.restoreDocBody", params: { title: doc.title, when } },
      action: { key: "history.restoreDocAction" },
    };
  }
  return {
    title: { key: "history.restoreProjectTitle", params: { when } },
    body: { key: "history.restoreProjectBody", params: { when } },
    action: { key: "history.restoreProjectAction" },
  };
}

/** How each version's device reads in the list. The recorded device names are ids no writer
 * chose, so they are never shown: a history made on one computer shows none, one made on
 * several numbers them in the order they first appear, oldest version first. */
export function deviceTexts(versions: readonly Version[]): Map<string, Text> {
  const order: string[] = [];
  const byTime = [...versions].sort((a, b) => Date.parse(a.at) - Date.parse(b.at));
  for (const v of byTime) if (v.device && !order.includes(v.device)) order.push(v.device);
  const texts = new Map<string, Text>();
  if (order.length < 2) return texts;
  order.forEach((device, i) => texts.set(device, { key: "history.device", params: { n: i + 1 } }));
  return texts;
}
