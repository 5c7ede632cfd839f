import { describe, expect, it } from "vitest";
import { english } from "$shared/i18n/en";
import { HELP_SHORTCUTS, guideLangFor } from "$features/guide/help.svelte";

describe("help page", () => {
  it("opens the guide in the interface's language where there is one", () => {
    const cases: Array<[string, "en" | "id"]> = [
      ["id", "id"],
      ["id-ID", "id"],
      ["ID", "id"],
      ["en", "en"],
      ["en-GB", "en"],
      ["fr", "en"],
      ["", "en"],
    ];
    for (const [locale, lang] of cases) expect(guideLangFor(locale), locale).toBe(lang);
  });

  it("lists each key with words of the catalogue", () => {
    for (const k of HELP_SHORTCUTS) expect(english, k.keys).toHaveProperty([k.what]);
    expect(new Set(HELP_SHORTCUTS.map((k) => k.keys)).size).toBe(HELP_SHORTCUTS.length);
  });
});
