// The assistant's suggestions in the window: an edit and a note placed in a scene show in
// the editor with their reason and note, the writer accepts the edit and dismisses the note,
// "Done" saves the settled text as a version of the assistant's, and "Remove AI notes" on
// the scene's row takes a later note out of the file and of the open editor.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, nodeOnDisk, openScene, rowMenu, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

describe("the assistant's suggestions", { timeout: 180_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-assistant-")), "Ferry");
  let app;
  let id;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  const body = async () => {
    const { file } = await nodeOnDisk(app, root, id);
    return readFileSync(file, "utf8").replace(/^---\n[\s\S]*?\n---\n/, "");
  };
  const place = async (items) => {
    const read = await app.invoke("doc_read", { id });
    assert.equal(read.ok, true);
    const placed = await app.invoke("ai_place", { doc: id, baseHash: read.value.hash, items, title: "Suggestions" });
    assert.equal(placed.ok, true, JSON.stringify(placed.value));
    assert.ok(placed.value.items.every((i) => i.outcome === "placed"), JSON.stringify(placed.value.items));
  };
  const shownText = (cls) =>
    app.executeScript(`return [...document.querySelectorAll('[data-testid="editor-host"] .${cls}')].map((e) => e.textContent)`);

  test("placed suggestions show beside the text and are settled by the writer", async () => {
    await createProject(app, root, "Ferry");
    id = await newNode(app, "doc", "Crossing");
    await openScene(app, id);
    await typeInEditor(app, "The quick ferry left the dock.");
    await waitSaved(app, "the sentence");
    const other = await newNode(app, "doc", "Other");
    await openScene(app, other);
    await place([
      { kind: "edit", old: "quick", new: "slow", why: "the pace" },
      { kind: "note", anchor: "dock", text: "Which dock?" },
    ]);

    await openScene(app, id);
    await waitFor(async () => (await app.findAll('[data-testid="ai-mark"]')).length === 2, { timeout: STEP, what: "two marks listed" });
    assert.deepEqual(await shownText("cm-ai-why"), ["the pace"]);
    assert.deepEqual(await shownText("cm-ai-note"), ["Which dock?"]);
    app.screenshot("assistant-01-review.png");

    await app.click(await app.find('[data-testid="ai-mark"][data-kind="edit"] [data-testid="ai-accept"]'));
    await app.click(await app.find('[data-testid="ai-mark"][data-kind="note"] [data-testid="ai-reject"]'));
    await app.click(await app.find('[data-testid="ai-done"]'));
    await waitFor(async () => (await body()) === "The slow ferry left the dock.", { timeout: STEP, what: "the settled text on disk" });
    await waitFor(async () => (await app.findAll('[data-testid="ai-mark"]')).length === 0, { timeout: STEP, what: "no mark left" });
    const versions = await app.invoke("history_list", { id: null });
    assert.equal(versions.ok, true);
    assert.ok(
      versions.value.some((v) => v.origin === "ai" && v.title === "AI review: Crossing"),
      JSON.stringify(versions.value),
    );
  });

  test("Remove AI notes on the scene's row takes a later note out", async () => {
    await place([{ kind: "note", anchor: "ferry", text: "Name it?" }]);
    assert.match(await body(), /@ai: Name it\?/);
    await rowMenu(app, id, "menu-ai-unmark");
    await waitFor(async () => (await body()) === "The slow ferry left the dock.", { timeout: STEP, what: "the note gone from the file" });
    const text = await app.executeScript(`return document.querySelector('[data-testid="editor-text"]').textContent`);
    assert.doesNotMatch(text, /@ai:/);
  });
});
