// Search and replace in the real window: two scenes written, the open text saved before the
// search finds its hits, the hits grouped by scene, a replace previewed with one hit
// unticked, applied after one confirmation, and the result found on disk and in the open
// editor (reloaded from the documents the apply lists). Each step leaves a screenshot in
// build/test-artifacts/.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, nodeOnDisk, openScene, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

describe("search and replace across scenes", { timeout: 180_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-search-")), "Harbour");
  let app;
  let first;
  let second;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  const bodyOnDisk = async (id) =>
    readFileSync((await nodeOnDisk(app, root, id)).file, "utf8").replace(/^---\n[\s\S]*?\n---\n/, "");
  const editorText = () => app.executeScript(`return document.querySelector('[data-testid="editor-text"]')?.textContent ?? ""`);
  const count = (testid) => app.executeScript(`return document.querySelectorAll('[data-testid="${testid}"]').length`);

  test("the hits of both scenes, grouped by scene", async () => {
    await createProject(app, root, "Harbour");
    first = await newNode(app, "doc", "Morning");
    await openScene(app, first);
    await typeInEditor(app, "The cat slept. A cat woke.");
    await waitSaved(app, "the first scene");
    second = await newNode(app, "doc", "Evening");
    await openScene(app, second);
    await typeInEditor(app, "No cat came home.");

    await app.click(await app.find('[data-testid="open-search"]', { timeout: STEP }));
    // The keyboard starts on the find field: the writer types at once.
    await app.find('[data-testid="search-text"]', { timeout: STEP });
    await waitFor(() => app.executeScript(`return document.activeElement?.dataset.testid === "search-text"`), { timeout: STEP, what: "the find field to take the keys" });
    await app.keystrokes("cat");
    await app.click(await app.find('[data-testid="search-run"]'));
    await waitFor(async () => (await count("search-hit")) === 3, { timeout: STEP, what: "three hits" });
    assert.equal(await count("search-doc"), 2);
    assert.match(await app.text(await app.find('[data-testid="search-summary"]')), /3/);
    app.screenshot("search-01-hits.png");
  });

  test("a previewed replace with one hit unticked, applied after one confirmation", async () => {
    await app.type(await app.find('[data-testid="search-replacement"]'), "dog");
    await app.click(await app.find('[data-testid="search-preview"]'));
    await waitFor(async () => (await count("search-tick")) === 3, { timeout: STEP, what: "the preview" });
    const ticks = await app.findAll(`[data-doc-id="${first}"] [data-testid="search-tick"]`);
    assert.equal(ticks.length, 2);
    await app.click(ticks[1]);
    app.screenshot("search-02-preview.png");
    await app.click(await app.find('[data-testid="search-apply"]'));
    await app.find('[data-testid="confirm-dialog"]', { timeout: STEP });
    await app.click(await app.find('[data-testid="confirm-accept"]'));
    await app.find('[data-testid="search-applied"]', { timeout: STEP });
    assert.equal((await bodyOnDisk(first)).trim(), "The dog slept. A cat woke.");
    assert.equal((await bodyOnDisk(second)).trim(), "No dog came home.");
    await waitFor(async () => (await editorText()).includes("No dog came home."), { timeout: STEP, what: "the open scene reloaded" });
    app.screenshot("search-03-applied.png");
    await app.click(await app.find('[data-testid="search-close"]'));
  });
});
