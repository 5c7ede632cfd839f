import { describe, expect, it } from "vitest";
import type { ResearchItem } from "$shared/records";
import { assetUrl, fetchedDate, importBatches, kindLabel, sizeText, skipsByReason, viewOf } from "$features/research/research-items";

function item(kind: ResearchItem["kind"], id: string | null = null): ResearchItem {
  return { path: "research/x", kind, title: "x", id, bytes: 1, large: false, source: null, fetched: null };
}

describe("research items", () => {
  it("opens each kind where it belongs", () => {
    expect(viewOf(item("pdf"))).toBe("pdf");
    expect(viewOf(item("image"))).toBe("image");
    expect(viewOf(item("note", "n1"))).toBe("note");
    // A note the binder does not know (no id yet) goes to the desktop like any other file.
    expect(viewOf(item("note"))).toBe("desktop");
    expect(viewOf(item("other"))).toBe("desktop");
  });

  it("labels each item by its kind, an other file by its extension", () => {
    const other = (path: string): ResearchItem => ({ ...item("other"), path });
    expect(kindLabel(item("pdf"))).toBe("PDF");
    expect(kindLabel(item("note", "n1"))).toBe("NOTE");
    expect(kindLabel(other("research/table.xlsx"))).toBe("XLSX");
    expect(kindLabel(other("research/v1.2/archive"))).toBe("FILE");
    expect(kindLabel(other("research/.env"))).toBe("FILE");
    expect(kindLabel(other("research/notes."))).toBe("FILE");
  });

  it("writes sizes in binary units", () => {
    const cases: [number, string][] = [
      [0, "0 B"],
      [980, "980 B"],
      [1024, "1 KB"],
      [12800, "12.5 KB"],
      [25_000_000, "23.8 MB"],
      [4294967295, "4 GB"],
    ];
    for (const [bytes, text] of cases) expect(sizeText(bytes)).toBe(text);
  });

  it("cuts the picked paths into calls of at most fifty", () => {
    const paths = Array.from({ length: 101 }, (_, i) => "/p/" + i);
    expect(importBatches(paths).map((b) => b.length)).toEqual([50, 50, 1]);
    expect(importBatches(paths).flat()).toEqual(paths);
    expect(importBatches([])).toEqual([]);
  });

  it("names project files by URL with each part encoded", () => {
    expect(assetUrl("research/My scan #2.pdf")).toBe("vorin-asset://localhost/research/My%20scan%20%232.pdf");
    expect(assetUrl("research/a/é.png")).toBe("vorin-asset://localhost/research/a/%C3%A9.png");
  });

  it("shows a clip's date and groups skips by reason", () => {
    expect(fetchedDate("2024-05-01T10:00:00Z")).toBe("2024-05-01");
    expect(fetchedDate("yesterday")).toBe("yesterday");
    expect(
      skipsByReason([
        { name: "a.exe", reason: "unsupported" },
        { name: "", reason: "empty" },
        { name: "b.bin", reason: "unsupported" },
      ]),
    ).toEqual([
      ["unsupported", "a.exe, b.bin"],
      ["empty", "?"],
    ]);
  });
});
