import { describe, expect, it } from "vitest";
import { dictionaries, pickLocale, placeholders, translate } from "../src/lib/i18n";

describe("texts", () => {
  const en = dictionaries.en;
  const id = dictionaries.id;

  it("has every English text in Indonesian, with the same placeholders", () => {
    expect(Object.keys(id).sort()).toEqual(Object.keys(en).sort());
    for (const key of Object.keys(en) as Array<keyof typeof en>) {
      expect(id[key].trim(), key).not.toBe("");
      expect(placeholders(id[key]), key).toEqual(placeholders(en[key]));
    }
  });

  it("fills placeholders and leaves unknown ones visible", () => {
    expect(translate("en", "status.words", { count: "1,200" })).toBe("1,200 words");
    expect(translate("id", "status.words", { count: 3 })).toBe("3 kata");
    expect(translate("en", "status.selection", { words: 2 })).toBe("2 words, {chars} characters selected");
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
