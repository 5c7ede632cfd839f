import { describe, expect, it } from "vitest";
import { EarlyKeys } from "$features/binder/early-keys";

function key(key: string, mods: Partial<KeyboardEventInit> = {}) {
  let prevented = false;
  const e = { key, ctrlKey: false, metaKey: false, altKey: false, isComposing: false, ...mods, preventDefault: () => (prevented = true), stopPropagation: () => {} };
  return { e: e as unknown as KeyboardEvent, prevented: () => prevented };
}

describe("keys typed before the name field is ready", () => {
  const target = () => {
    const listeners = new Set<(e: KeyboardEvent) => void>();
    return {
      addEventListener: (_t: string, f: EventListener) => listeners.add(f as (e: KeyboardEvent) => void),
      removeEventListener: (_t: string, f: EventListener) => listeners.delete(f as (e: KeyboardEvent) => void),
      press: (k: ReturnType<typeof key>) => listeners.forEach((f) => f(k.e)),
      size: () => listeners.size,
    };
  };

  it.each([
    ["letters", ["Q", "u", "i"], { text: "Qui", enter: false }],
    ["Backspace", ["a", "b", "Backspace", "c"], { text: "ac", enter: false }],
    ["Enter ends the name", ["N", "o", "Enter", "x"], { text: "No", enter: true }],
    ["nothing typed", [], null],
  ] as const)("%s", (_name, keys, want) => {
    const t = target();
    const early = new EarlyKeys();
    early.start(t as unknown as Window);
    for (const k of keys) t.press(key(k));
    expect(early.take()).toEqual(want);
    expect(t.size()).toBe(0);
  });

  it("lets shortcuts through", () => {
    const t = target();
    const early = new EarlyKeys();
    early.start(t as unknown as Window);
    const ctrlS = key("s", { ctrlKey: true });
    t.press(ctrlS);
    expect(ctrlS.prevented()).toBe(false);
    expect(early.take()).toBeNull();
  });
});
