// The grammar worker: checks the text off the page's thread. Its logic is worker-core.ts.

import { startEnglishEngine } from "./harper-engine";
import { GrammarWorkerCore } from "./worker-core";
import type { FromWorker, ToWorker } from "./worker-protocol";

const scope = self as unknown as { postMessage(m: FromWorker): void; onmessage: ((e: MessageEvent<ToWorker>) => void) | null };
const core = new GrammarWorkerCore({ startEnglish: (wasm) => startEnglishEngine(wasm), post: (m) => scope.postMessage(m) });

// Messages are handled one after another, in the order they came.
let queue: Promise<void> = Promise.resolve();
scope.onmessage = (e) => {
  core.note(e.data);
  queue = queue.then(() => core.handle(e.data)).catch((err) => console.error("[vorin] grammar worker", err));
};
