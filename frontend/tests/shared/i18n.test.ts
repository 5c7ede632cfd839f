import { describe, expect, it } from "vitest";
import { english } from "$shared/i18n/en";
import type { Language, MessageKey, PluralForms } from "$shared/i18n/language";
import { LANGUAGES } from "$shared/i18n/languages";
import { pickLocale, placeholders, pluralCategories, translate } from "$shared/i18n/translate";

const keys = Object.keys(english).sort() as MessageKey[];
const forms = (m: string | PluralForms): string[] => (typeof m === "string" ? [m] : Object.values(m));

describe.each(LANGUAGES.map((l) => [l.code, l] as const))("texts in %s", (_code, language: Language) => {
  const messages = language.messages;

  it("has every English text, and no other", () => {
    expect(Object.keys(messages).sort()).toEqual(keys);
  });

  it("gives each text the English placeholders, and no empty form", () => {
    for (const key of keys) {
      const want = placeholders(forms(english[key]).at(-1)!);
      for (const form of forms(messages[key])) {
        expect(form.trim(), key).not.toBe("");
        expect(placeholders(form), key).toEqual(want);
      }
    }
  });

  it("gives each count text exactly the plural forms the language has", () => {
    const needed = pluralCategories(language.code).sort();
    expect(needed).toContain("other");
    for (const key of keys) {
      const message = messages[key];
      expect(typeof message, key).toBe(typeof english[key]);
      if (typeof message !== "string") expect(Object.keys(message).sort(), key).toEqual(needed);
    }
  });

  it("is picked by its own language subtags", () => {
    for (const subtag of language.subtags) expect(pickLocale([subtag + "-XX"])).toBe(language.code);
  });
});

describe("counts in words", () => {
  it.each([
    ["en", "count.words", 0, "0 words"],
    ["en", "count.words", 1, "1 word"],
    ["en", "count.words", 2, "2 words"],
    ["en", "count.chars", 0, "0 characters"],
    ["en", "count.chars", 1, "1 character"],
    ["en", "count.chars", 2, "2 characters"],
    ["en", "notice.keptFiles", 1, "1 file was not in the history and was kept in .vorin/kept."],
    ["en", "notice.keptFiles", 2, "2 files were not in the history and were kept in .vorin/kept."],
    ["en", "count.words", 1200, "1,200 words"],
    ["id", "count.words", 0, "0 kata"],
    ["id", "count.words", 1, "1 kata"],
    ["id", "count.words", 2, "2 kata"],
    ["id", "count.chars", 1, "1 karakter"],
    ["id", "notice.keptFiles", 1, "1 berkas tidak ada di riwayat dan disimpan di .vorin/kept."],
    ["id", "count.words", 1200, "1.200 kata"],
  ] as const)("%s %s of %i reads %j", (locale, key, count, want) => {
    expect(translate(locale, key, { count })).toBe(want);
  });

  it("chooses by {count} only: a target of 1 is one word, whatever was written", () => {
    expect(translate("en", "status.session", { done: 0, count: 1 })).toBe("0 of 1 word this session");
    expect(translate("en", "status.session", { done: 1, count: 500 })).toBe("1 of 500 words this session");
  });
});

describe("texts", () => {
  it("counts a writing streak's days by the streak, not the longest", () => {
    expect(translate("en", "stats.streak", { count: 1, longest: 4 })).toBe("Writing streak: 1 day (longest 4)");
    expect(translate("en", "stats.streak", { count: 3, longest: 3 })).toBe("Writing streak: 3 days (longest 3)");
    expect(translate("id", "stats.streak", { count: 1, longest: 4 })).toBe("Rangkaian menulis: 1 hari (terpanjang 4)");
  });

  it("fills placeholders and leaves unknown ones visible", () => {
    expect(translate("en", "status.selection", { words: "2 words" })).toBe("2 words, {chars} selected");
    expect(translate("id", "status.failed", { reason: "disk penuh" })).toBe("Belum tersimpan: disk penuh");
    expect(translate("en", "start.progress", { done: "1200", total: "3400" })).toBe("Reading files: 1200 of 3400");
  });

  it("falls back to English for a language it does not have", () => {
    expect(translate("fr", "common.cancel")).toBe("Cancel");
  });

  it.each([
    [["id-ID", "en"], "id"],
    [["in"], "id"],
    [["en-GB", "id"], "en"],
    [["fr-FR", "id-ID"], "id"],
    [["de"], "en"],
    [[], "en"],
  ])("%j picks %s", (langs, want) => expect(pickLocale(langs)).toBe(want));
});
