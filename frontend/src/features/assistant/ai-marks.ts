// The assistant's marks in a scene's text, as the core places them: an edit is a
// substitution followed by an "@ai:" comment with its reason, a note a highlight followed
// by an "@ai:" comment, or a bare "@ai:" comment. Positions are the text's own (UTF-16).

export type AiMarkKind = "edit" | "note";

export interface AiMark {
  kind: AiMarkKind;
  /** The whole mark, the comment included. */
  from: number;
  to: number;
  /** An edit's old and new text. */
  old: string;
  new: string;
  /** A note's highlighted passage ("" for a note at a position). */
  passage: string;
  /** The comment's text after "@ai:" (the note, or the edit's reason). */
  comment: string;
  /** Where the comment begins (it runs to `to`). */
  commentFrom: number;
  /** Names the mark among the text's marks, the same while the text around it changes. */
  key: string;
}

export type AiDecision = "accept" | "reject";

// Contents never run past their closer: "{~~old~>new~~}", "{==text==}", "{>>…<<}".
const OLD = String.raw`((?:(?!~>|~~\})[\s\S])*)`;
const NEW = String.raw`((?:(?!~~\})[\s\S])*)`;
const PASSAGE = String.raw`((?:(?!==\})[\s\S])*)`;
const COMMENT = String.raw`\{>>@ai:((?:(?!<<\})[\s\S])*)<<\}`;
const MARKS = new RegExp(String.raw`\{~~${OLD}~>${NEW}~~\}${COMMENT}|\{==${PASSAGE}==\}${COMMENT}|${COMMENT}`, "g");

/** The assistant's marks of `body`, in text order. */
export function findAiMarks(body: string): AiMark[] {
  const marks: AiMark[] = [];
  const seen = new Map<string, number>();
  for (const m of body.matchAll(MARKS)) {
    const from = m.index ?? 0;
    const to = from + m[0].length;
    const edit = m[1] !== undefined;
    const comment = (m[3] ?? m[5] ?? m[6] ?? "").trim();
    const mark: Omit<AiMark, "key"> = {
      kind: edit ? "edit" : "note",
      from,
      to,
      old: m[1] ?? "",
      new: m[2] ?? "",
      passage: m[4] ?? "",
      comment,
      commentFrom: to - ("{>>@ai:" + (m[3] ?? m[5] ?? m[6] ?? "") + "<<}").length,
    };
    const signature = [mark.kind, mark.old, mark.new, mark.passage, mark.comment].join("\u0000");
    const n = seen.get(signature) ?? 0;
    seen.set(signature, n + 1);
    marks.push({ ...mark, key: `${signature}\u0000${n}` });
  }
  return marks;
}

/** What stands in the text for a mark once it is settled. A note is read either way: only
 * its passage stays. */
export function settledText(mark: AiMark, decision: AiDecision): string {
  if (mark.kind === "note") return mark.passage;
  return decision === "accept" ? mark.new : mark.old;
}

/** `body` with each decided mark settled; the others stay as they are. */
export function settleBody(body: string, decisions: ReadonlyMap<string, AiDecision>): string {
  let out = "";
  let at = 0;
  for (const mark of findAiMarks(body)) {
    const decision = decisions.get(mark.key);
    if (!decision) continue;
    out += body.slice(at, mark.from) + settledText(mark, decision);
    at = mark.to;
  }
  return out + body.slice(at);
}

/** Whether any decided mark was accepted: an edit taken into the text, or a note. */
export function anyAccepted(decisions: ReadonlyMap<string, AiDecision>): boolean {
  return [...decisions.values()].includes("accept");
}
