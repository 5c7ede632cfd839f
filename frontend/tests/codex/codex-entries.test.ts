import { afterEach, describe, expect, it, vi } from "vitest";
import { codex } from "$features/codex/codex-entries.svelte";
import { findNames } from "$features/codex/mention-find";
import { mentions } from "$features/codex/mentions.svelte";
import type { CodexEntry } from "$shared/records";
import { dropFakeCore, fakeCore } from "../support/fake-core";

// The entry commands send no "vorin://codex-changed": the answers alone carry the new list.

const mira: CodexEntry = { id: "mira", kind: "character", title: "Mira", aliases: [], summary: null, tint: null, meta: {}, path: "codex/characters/Mira.md", link: true, family: [], name: null };

afterEach(() => {
  codex.clear();
  mentions.clear();
  dropFakeCore();
});

describe("the codex's entries", () => {
  it("an entry made or changed by the writer reaches the editor's names through the command's answer", async () => {
    let patterns = [{ entry_id: "mira", text: "Mira", case: "auto" }];
    fakeCore({
      codex_create: () => ({ id: "mira", entries: [mira] }),
      codex_set: () => ({ ...mira, aliases: [{ text: "the keeper", case: "auto", disabled: false }] }),
      codex_patterns: () => patterns,
      templates_list: () => [],
    });
    expect(await codex.create("character", null, "Mira")).toBe("mira");
    await vi.waitFor(() => expect(findNames(mentions.finder, "Mira came.")).toHaveLength(1));
    expect(mentions.entry("mira")?.title).toBe("Mira");

    patterns = [...patterns, { entry_id: "mira", text: "the keeper", case: "auto" }];
    expect(await codex.change("mira", { aliases: [{ text: "the keeper", case: "auto", disabled: false }] })).toBe(true);
    await vi.waitFor(() => expect(findNames(mentions.finder, "Then the keeper came.")).toHaveLength(1));
    expect(mentions.entry("mira")?.aliases).toHaveLength(1);
  });

  it("a list sent by the core replaces the binder's entries and the editor's", async () => {
    fakeCore({ codex_patterns: () => [] });
    codex.useEntries([mira]);
    expect(codex.entry("mira")?.title).toBe("Mira");
    expect(mentions.entry("mira")?.title).toBe("Mira");
  });
});
