import { describe, expect, it } from "vitest";
import { countText } from "$features/editor/counts";
import { keepBoth } from "$features/conflicts/merge";

describe("keep both", () => {
  it("keeps every word of both texts, the disk text between markers", () => {
    const merged = keepBoth("Mine.\n\n", "\nTheirs.\n", "version found on disk");
    expect(merged).toBe("Mine.\n\n<!-- version found on disk -->\n\nTheirs.\n\n<!-- /version found on disk -->\n");
    expect(countText(merged)).toEqual(countText("Mine. Theirs."));
  });
});
