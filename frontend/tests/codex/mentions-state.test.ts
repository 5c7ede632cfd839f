import { afterEach, describe, expect, it } from "vitest";
import { findNames } from "$features/codex/mention-find";
import { mentions } from "$features/codex/mentions.svelte";
import { dropFakeCore, fakeCore, type FakeCore } from "../support/fake-core";

// Which entries' places were asked for, in order.
const asked = (core: FakeCore) => core.calls.map((c) => `${c.cmd}:${c.args.entryId}`);

const mira = { id: "mira", kind: "character", title: "Mira", aliases: [], summary: null, tint: null, meta: {}, path: "codex/characters/mira.md", link: true, family: [], name: null };

afterEach(() => {
  mentions.clear();
  dropFakeCore();
});

describe("the editor's codex state", () => {
  it("loads the entries and the patterns, and tells the editors of the new finder", async () => {
    fakeCore({ codex_list: () => [mira], codex_patterns: () => [{ entry_id: "mira", text: "Mira", case: "auto" }] });
    let told = 0;
    const stop = mentions.onFinderChange(() => told++);
    await mentions.load();
    stop();
    expect(mentions.entry("mira")?.title).toBe("Mira");
    expect(findNames(mentions.finder, "Mira came.")).toEqual([{ from: 0, to: 4, entryId: "mira" }]);
    expect(told).toBe(1);
  });

  it("asks where an entry is mentioned once, and again after the core says it changed", async () => {
    const core = fakeCore({ mentions: () => [] });
    await mentions.places("mira");
    await mentions.places("mira");
    expect(asked(core)).toEqual(["mentions:mira"]);
    const version = mentions.placesVersion;
    mentions.mentionsUpdated(["mira"]);
    expect(mentions.placesVersion).toBe(version + 1);
    await mentions.places("mira");
    expect(asked(core)).toEqual(["mentions:mira", "mentions:mira"]);
  });

  it("asks again after a failed answer", async () => {
    const core = fakeCore({});
    await expect(mentions.places("mira")).rejects.toMatchObject({ kind: "not_implemented" });
    await expect(mentions.places("mira")).rejects.toMatchObject({ kind: "not_implemented" });
    expect(asked(core)).toEqual(["mentions:mira", "mentions:mira"]);
  });

  it("drops the answer of a load for a project closed meanwhile", async () => {
    fakeCore({ codex_list: () => [mira], codex_patterns: () => [{ entry_id: "mira", text: "Mira", case: "auto" }] });
    const loading = mentions.load();
    mentions.clear();
    await loading;
    expect(mentions.entries).toEqual([]);
    expect(findNames(mentions.finder, "Mira")).toEqual([]);
  });

  it("follows a changed codex: the new list, then its patterns", async () => {
    fakeCore({ codex_patterns: () => [{ entry_id: "mira", text: "Mira", case: "auto" }] });
    await mentions.codexChanged([mira as never]);
    expect(mentions.entries.map((e) => e.id)).toEqual(["mira"]);
    expect(findNames(mentions.finder, "Mira")).toHaveLength(1);
  });
});
