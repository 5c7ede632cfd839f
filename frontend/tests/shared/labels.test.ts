import { describe, expect, it } from "vitest";
import { labelIn, readableId, type LabelGroup } from "$shared/i18n/labels";

describe("names shown for the ids the project keeps", () => {
  it.each<[string, LabelGroup, string, string | null, string]>([
    ["en", "ink", "koke", null, "Moss"],
    ["id", "ink", "koke", null, "Lumut"],
    ["en", "ink", "seiji", null, "Celadon"],
    ["en", "structure", "three-act", null, "Three acts"],
    ["id", "structure", "three-act", null, "Tiga babak"],
    ["en", "beat", "inciting-incident", null, "Inciting incident"],
    ["id", "beat", "inciting-incident", null, "Insiden pemicu"],
    ["en", "beat", "return-with-the-elixir", null, "Return with the elixir"],
    ["en", "beat", "inciting-incident", "The letter", "The letter"],
    ["en", "beat", "inciting-incident", "  ", "Inciting incident"],
    ["en", "beat", "plot-point-3", null, "Plot point 3"],
    ["en", "edge", "ally", null, "Ally"],
    ["id", "edge", "tension", null, "Ketegangan"],
    ["en", "edge", "custom", null, "Other"],
    ["xx", "edge", "secret", null, "Secret"],
    ["en", "field", "pov", null, "Point of view"],
    ["id", "field", "story_date", null, "Tanggal cerita"],
    ["en", "field", "pov", "Narrator", "Narrator"],
    ["en", "field", "weather_today", null, "Weather today"],
  ])("%s %s %s (given %s) reads %s", (locale, group, id, given, want) => {
    expect(labelIn(locale, group, id, given)).toBe(want);
  });

  it.each([
    ["the-salt-road", "The salt road"],
    ["story_date", "Story date"],
    ["meta.pov", "Meta pov"],
    ["", ""],
  ])("writes the id %j as %j", (id, want) => {
    expect(readableId(id)).toBe(want);
  });
});
