// The English grammar engine of the en-grammar pack: its WebAssembly module, compiled here
// from the bytes the core hands over, driven through the engine's own glue.
//
// The page's content-security policy lets no code fetch from blob: or data: addresses, so
// the module is never fetched: it is compiled from its bytes (WebAssembly.compile), and the
// glue's loader, which asks for its module by address, is handed the compiled module for
// one address of our own while it starts.

import { LocalLinter, createBinaryModuleFromUrl, type Lint } from "harper.js";
import type { GrammarLint, LintFix, LintKind } from "./lints";

/** The address the glue asks for; nothing is ever fetched from it. */
const PACK_ENGINE_ADDRESS = "https://pack.vorin.invalid/en-grammar/vorin_harper.wasm";

export interface EnglishEngine {
  lint(text: string): Promise<GrammarLint[]>;
  setWords(words: readonly string[]): Promise<void>;
}

type Fetch = typeof globalThis.fetch;

/** Starts the engine of the module in `wasm`. */
export async function startEnglishEngine(wasm: ArrayBuffer | Uint8Array): Promise<EnglishEngine> {
  const module = await WebAssembly.compile(wasm as BufferSource);
  const scope = globalThis as { fetch: Fetch };
  const fetchBefore = scope.fetch;
  const handOver = ((input: RequestInfo | URL, init?: RequestInit) =>
    String(input instanceof Request ? input.url : input) === PACK_ENGINE_ADDRESS
      ? Promise.resolve(module)
      : fetchBefore.call(globalThis, input, init)) as unknown as Fetch;
  scope.fetch = handOver;
  let linter: LocalLinter;
  try {
    linter = new LocalLinter({ binary: createBinaryModuleFromUrl(PACK_ENGINE_ADDRESS, "full") });
    await linter.setup();
  } finally {
    if (scope.fetch === handOver) scope.fetch = fetchBefore;
  }
  return {
    async lint(text) {
      const groups = await linter.organizedLints(text, { language: "markdown" });
      const out: GrammarLint[] = [];
      for (const [rule, lints] of Object.entries(groups)) {
        for (const l of lints) {
          out.push(fromEngineLint(rule, l, text));
          l.free();
        }
      }
      return out;
    },
    async setWords(words) {
      await linter.clearWords();
      if (words.length > 0) await linter.importWords([...words]);
    },
  };
}

/** The engine's categories onto ours: spelling is the spell check, style is advice. */
export function kindOfEngineLint(engineKind: string): LintKind {
  if (engineKind === "Spelling" || engineKind === "Typo") return "spelling";
  if (["Style", "Readability", "Enhancement", "Repetition", "Redundancy", "WordChoice"].includes(engineKind)) return "style";
  return "grammar";
}

// The glue gives spans in UTF-16 offsets, as the editor counts.
function fromEngineLint(rule: string, l: Lint, text: string): GrammarLint {
  const span = l.span();
  const from = span.start;
  const to = span.end;
  span.free();
  const fixes: LintFix[] = [];
  for (const s of l.suggestions()) {
    const kind = s.kind() as number;
    const insert = s.get_replacement_text();
    s.free();
    // 0 replaces the range, 1 removes it, 2 inserts after it.
    if (kind === 0) fixes.push({ from, to, insert });
    else if (kind === 1) fixes.push({ from, to, insert: "" });
    else if (kind === 2) fixes.push({ from: to, to, insert });
  }
  return { from, to, rule, kind: kindOfEngineLint(l.lint_kind()), message: l.message(), text: text.slice(from, to), fixes };
}
