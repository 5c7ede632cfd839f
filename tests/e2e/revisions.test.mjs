// Revision rounds in the window: a round started from the Rounds panel, a changed sentence
// marked in the editor, the scene compared with the round, and revising ended through the
// confirm, with a version made first.

import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, openScene, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";

describe("revision rounds", { timeout: 180_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-revisions-")), "Ferry");
  let app;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  const marked = () =>
    app.executeScript(`return [...document.querySelectorAll('[data-testid="editor-host"] .cm-revision')].map((e) => e.textContent)`);

  test("a round started, a sentence changed, the change marked", async () => {
    await createProject(app, root, "Ferry");
    const id = await newNode(app, "doc", "Crossing");
    await openScene(app, id);
    await typeInEditor(app, "The ferry left at dawn.");
    await waitSaved(app, "the first sentence");

    await app.click(await app.find('[data-testid="revision-start"]', { timeout: STEP }));
    await waitFor(async () => (await app.findAll('[data-testid="round"]')).length === 1, { timeout: STEP, what: "round 1 listed" });
    // Its start is written as the history writes its versions: "19 Dec 2026, 04:15".
    const facts = await app.executeScript(`return document.querySelector('[data-testid="round"] .facts').textContent`);
    assert.match(facts, /^\d{1,2} \w{3} \d{4}, \d\d:\d\d ·/, "one date form across the views");
    assert.ok(existsSync(join(root, ".vorin", "revisions", "r1", "round.yaml")));

    const editor = await app.find('[data-testid="editor-text"]', { timeout: STEP });
    await app.click(editor);
    await app.type(editor, Keys.control + Keys.end + Keys.control + Keys.backspace + " with the tide.");
    const spans = await waitFor(async () => {
      const now = await marked();
      return now.length > 0 ? now : null;
    }, { timeout: STEP, what: "a revision mark in the editor" });
    assert.ok(spans.join("").includes("with the tide"), `marked: ${JSON.stringify(spans)}`);
    app.screenshot("revisions-01-marks.png");
  });

  test("the scene compared with the round", async () => {
    await app.click(await app.find('[data-testid="revision-compare"]', { timeout: STEP }));
    await app.find('[data-testid="revision-compare-sheet"]', { timeout: STEP });
    const inserted = await waitFor(async () => {
      const words = await app.executeScript(
        `return [...document.querySelectorAll('[data-testid="history-compare-text"] ins')].map((e) => e.textContent).join(" ")`,
      );
      return words.length > 0 ? words : null;
    }, { timeout: STEP, what: "inserted words in the comparison" });
    assert.match(inserted, /tide/);
    await app.click(await app.find('[data-testid="revision-compare-close"]'));
  });

  test("revising ended through the confirm", async () => {
    await app.click(await app.find('[data-testid="revision-end"]', { timeout: STEP }));
    await app.find('[data-testid="confirm-dialog"]', { timeout: STEP });
    await app.click(await app.find('[data-testid="confirm-accept"]'));
    await waitFor(async () => (await app.findAll('[data-testid="round"]')).length === 0, { timeout: STEP, what: "no round listed" });
    assert.deepEqual(readdirSync(join(root, ".vorin", "revisions")), []);
    await waitFor(async () => (await marked()).length === 0, { timeout: STEP, what: "the marks gone" });
  });
});
