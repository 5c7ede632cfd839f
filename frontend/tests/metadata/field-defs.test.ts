import { describe, expect, it } from "vitest";
import type { FieldDef } from "$shared/records";
import { fieldKeyProblem, fieldText, fieldValue, withReservedFields } from "$features/metadata/field-defs";

function def(key: string, type: FieldDef["type"] = "text", name: string | null = null): FieldDef {
  return { key, name, type, options: [], reserved: false };
}

describe("the field list sent to the core", () => {
  it("always holds the five reserved fields first, with their own types", () => {
    const sent = withReservedFields([def("mood"), def("story_date", "date", "When")]);
    expect(sent.map((d) => d.key)).toEqual(["pov", "story_date", "story_sort", "location", "plotlines", "mood"]);
    expect(sent[1]).toEqual({ key: "story_date", name: "When", type: "text", options: [], reserved: true });
    expect(withReservedFields([]).length).toBe(5);
  });

  it("sends each key once", () => {
    expect(withReservedFields([def("mood"), def("mood", "number")]).filter((d) => d.key === "mood")).toEqual([def("mood")]);
  });
});

describe("new field keys", () => {
  it.each([
    ["mood_2", null],
    ["Mood", "format"],
    ["2mood", "format"],
    ["", "format"],
    ["a".repeat(33), "format"],
    ["a".repeat(32), null],
    ["pov", "taken"],
  ])("%j", (key, problem) => {
    expect(fieldKeyProblem(key, withReservedFields([]))).toBe(problem);
  });
});

describe("field values in the inspector", () => {
  it("shows values as text and reads them back by type", () => {
    expect(fieldText(undefined)).toBe("");
    expect(fieldText(["a", 2])).toBe("a, 2");
    expect(fieldText(3)).toBe("3");
    expect(fieldValue("number", " 3 ")).toBe(3);
    expect(fieldValue("number", "three")).toBe("three");
    expect(fieldValue("text", "  ")).toBeNull();
    expect(fieldValue("plotlines", "a, b,")).toEqual(["a", "b"]);
  });
});
