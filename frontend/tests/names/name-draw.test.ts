import { describe, expect, it } from "vitest";
import { isPinned, nameFilter, sameName, togglePin, type DrawChoice } from "$features/names/name-draw";
import type { GeneratedName, NamePart } from "$shared/records";

const part = (kind: NamePart["kind"], text: string, culture = "ja"): NamePart => ({ kind, text, native: null, culture });
const choice: DrawChoice = { cultures: ["ja", "en"], gender: "any", commonness: "common", mix: true, count: 10 };

describe("pinning parts for the next draw", () => {
  it("pins given and family parts, lets a pinned part go, and pins nothing else", () => {
    let fixed = togglePin(null, part("family", "Satō"));
    expect(fixed).toEqual({ given: null, family: part("family", "Satō") });
    fixed = togglePin(fixed, part("given", "Kōji"));
    expect(isPinned(fixed, part("given", "Kōji"))).toBe(true);
    expect(isPinned(fixed, part("given", "Kōji", "en"))).toBe(false);
    fixed = togglePin(fixed, part("family", "Suzuki"));
    expect(fixed?.family?.text).toBe("Suzuki");
    expect(togglePin(fixed, part("patronym", "bin Ali"))).toBe(fixed);
    expect(togglePin(togglePin(fixed, part("family", "Suzuki")), part("given", "Kōji"))).toBeNull();
  });

  it("sends the pinned parts of the chosen cultures only, and mixes only several cultures", () => {
    const fixed = { given: part("given", "John", "en"), family: part("family", "Satō", "ja") };
    expect(nameFilter(choice, fixed).fixed).toEqual(fixed);
    const onlyJa = nameFilter({ ...choice, cultures: ["ja"] }, fixed);
    expect(onlyJa.fixed).toEqual({ given: null, family: part("family", "Satō", "ja") });
    expect(onlyJa.mix).toBe(false);
    expect("fixed" in nameFilter({ ...choice, cultures: ["ko"] }, fixed)).toBe(false);
    expect(nameFilter(choice, null)).toEqual({ cultures: ["ja", "en"], gender: "any", commonness: "common", count: 10, mix: true });
  });
});

describe("the shortlist's names", () => {
  const sato: GeneratedName = {
    display: "Satō Kōji",
    culture: "ja",
    order: "family-given",
    gender: "m",
    parts: [part("family", "Satō"), part("given", "Kōji")],
  };
  it("are the same by display, culture and parts, not by native script", () => {
    expect(sameName(sato, { ...sato, parts: sato.parts.map((p) => ({ ...p, native: "x" })) })).toBe(true);
    expect(sameName(sato, { ...sato, parts: [part("family", "Satō"), part("given", "Jirō")] })).toBe(false);
    expect(sameName(sato, { ...sato, culture: "en" })).toBe(false);
  });
});
