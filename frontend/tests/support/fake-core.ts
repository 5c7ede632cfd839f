// A core for tests in the desktop shell's place on the page: it answers the commands it is
// given (any other command answers not_implemented), writes down each call, and lets a test
// send events to whoever listens.

export type Answer = (args: Record<string, unknown>) => unknown;

export interface FakeCore {
  calls: Array<{ cmd: string; args: Record<string, unknown> }>;
  /** Sends an event to its listeners as the shell does: the name and the payload. */
  send(event: string, payload?: unknown): void;
  /** The events someone listens to. */
  listening(): string[];
}

const page = globalThis as unknown as { window?: Record<string, unknown> };

/** Puts a fake core on the page; `answers` names each command's answer, or is one answer to
 * every command. */
export function fakeCore(answers: Record<string, Answer> | ((cmd: string, args: Record<string, unknown>) => unknown) = {}): FakeCore {
  const calls: FakeCore["calls"] = [];
  const listeners = new Map<string, Set<(record: unknown) => void>>();
  page.window = {
    __VORIN__: {
      invoke: async (cmd: string, args: Record<string, unknown>) => {
        calls.push({ cmd, args });
        if (typeof answers === "function") return answers(cmd, args);
        const answer = answers[cmd];
        if (!answer) throw { kind: "not_implemented", message: cmd };
        return answer(args);
      },
      listen: (event: string, cb: (record: unknown) => void) => {
        const set = listeners.get(event) ?? new Set();
        set.add(cb);
        listeners.set(event, set);
        return () => {
          set.delete(cb);
          if (set.size === 0) listeners.delete(event);
        };
      },
    },
  };
  return {
    calls,
    send: (event, payload = null) => {
      for (const cb of [...(listeners.get(event) ?? [])]) cb({ event, payload });
    },
    listening: () => [...listeners.keys()],
  };
}

/** Takes the fake core off the page again. */
export function dropFakeCore(): void {
  delete page.window;
}
