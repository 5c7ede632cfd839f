// The history of a scene in the real window: type a scene, keep a named snapshot, change the
// text, compare the snapshot with the present word by word and character by character, then
// restore the snapshot after confirming, and find its text in the file on disk and in the
// editor. Then the whole project: a new version shows in the open view as it is made, and
// restoring the snapshot removes the scene written since. Each step leaves a screenshot in
// build/test-artifacts/.

import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, nodeOnDisk, openScene, rowId, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { Keys, freshHome, sleep, start, waitFor } from "./harness.mjs";

const FIRST = "The lighthouse keeper counted ships until dawn.";
const SECOND = "The keeper slept through the storm.";

describe("history of a scene", { timeout: 180_000 }, () => {
  // The session's words in the status line are those the core counts now.
  const sessionLineAgrees = async () => {
    const core = await app.invoke("session_status", { mode: "app_opened" });
    assert.equal(core.ok, true, JSON.stringify(core.value));
    const words = core.value.session.words;
    await waitFor(
      async () => (await app.text(await app.find('[data-testid="session-count"]'))).startsWith(`${words} word`),
      { timeout: STEP, what: `the status line to count ${words} words this session` },
    );
  };

  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-history-")), "Lantern");
  let app;
  let id;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  const bodyOnDisk = async () => readFileSync((await nodeOnDisk(app, root, id)).file, "utf8").replace(/^---\n[\s\S]*?\n---\n/, "");
  const editorText = () => app.executeScript(`return document.querySelector('[data-testid="editor-text"]')?.textContent ?? ""`);
  const versionsOfKind = (kind) =>
    app.executeScript(`return document.querySelectorAll('[data-testid="history-version"][data-kind="${kind}"]').length`);

  async function openHistory() {
    await app.click(await app.find('[data-testid="open-history"]', { timeout: STEP }));
    await app.find('[data-testid="history"]', { timeout: STEP });
  }

  test("a snapshot of the scene as first written shows in its history", async () => {
    await createProject(app, root, "Lantern");
    id = await newNode(app, "doc", "Harbour");
    await openScene(app, id);
    await typeInEditor(app, FIRST);
    await waitSaved(app, "the first text");

    await openHistory();
    await app.type(await app.find('[data-testid="history-snapshot-title"]'), "First draft");
    await app.click(await app.find('[data-testid="history-snapshot"]'));
    await waitFor(async () => (await versionsOfKind("snapshot")) === 1, { timeout: STEP, what: "the snapshot in the list" });
    const name = await app.text(await app.find('[data-testid="history-version"][data-kind="snapshot"]'));
    assert.match(name, /First draft/);
    app.screenshot("history-01-snapshot.png");
    await app.click(await app.find('[data-testid="history-close"]'));
  });

  test("the changed text compared with the snapshot, by words and by characters", async () => {
    const editor = await app.find('[data-testid="editor-text"]', { timeout: STEP });
    await app.click(editor);
    await app.type(editor, Keys.control + "a" + Keys.control + SECOND);
    await waitSaved(app, "the second text");
    assert.equal((await bodyOnDisk()).trim(), SECOND);

    await openHistory();
    await app.click(await app.find('[data-testid="history-version"][data-kind="snapshot"]', { timeout: STEP }));
    const text = await app.find('[data-testid="history-compare-text"]', { timeout: STEP });
    const marks = () =>
      app.executeScript(`const t = document.querySelector('[data-testid="history-compare-text"]');
        return { del: [...t.querySelectorAll("del")].map((e) => e.textContent), ins: [...t.querySelectorAll("ins")].map((e) => e.textContent) };`);
    const byWord = await marks();
    assert.ok(byWord.del.join(" ").includes("lighthouse"), `deleted runs: ${JSON.stringify(byWord)}`);
    assert.ok(byWord.ins.join(" ").includes("slept"), `inserted runs: ${JSON.stringify(byWord)}`);
    assert.match(await app.text(text), /keeper/, "the unchanged words show too");
    app.screenshot("history-02-compare-words.png");

    await app.click(await app.find('[data-testid="history-by-char"]'));
    await waitFor(async () => /character/.test(await app.text(await app.find('[data-testid="history-compare-summary"]'))), {
      timeout: STEP,
      what: "the comparison by characters",
    });
    const byChar = await marks();
    assert.ok(byChar.del.every((d) => d.length <= "lighthouse ".length + 10), `character runs stay small: ${JSON.stringify(byChar)}`);
  });

  test("restoring the snapshot after confirming puts its text back on disk and in the editor", async () => {
    await app.click(await app.find('[data-testid="history-restore-doc"]', { timeout: STEP }));
    await app.find('[data-testid="confirm-dialog"]', { timeout: STEP });
    await sleep(400); // past the sheet's entrance
    app.screenshot("history-03-confirm.png");
    await app.click(await app.find('[data-testid="confirm-accept"]'));

    await waitFor(async () => (await bodyOnDisk()).trim() === FIRST, { timeout: STEP, what: "the snapshot's text in the file" });
    await app.find('[data-testid="history-compare-same"]', { timeout: STEP });
    await waitFor(async () => (await versionsOfKind("restore")) === 1, { timeout: STEP, what: "the restore in the list" });
    // The text the restore replaced is kept in a checkpoint made just before it.
    assert.ok((await versionsOfKind("checkpoint")) >= 1, "a checkpoint keeps the text before the restore");
    app.screenshot("history-04-restored.png");
    await app.click(await app.find('[data-testid="history-close"]'));
    await waitFor(async () => (await editorText()).includes(FIRST), { timeout: STEP, what: "the editor to show the restored text" });
    await waitSaved(app, "the restored text");
    assert.equal((await bodyOnDisk()).trim(), FIRST);
    // The status line follows the restore: the document's count and the session's, as the core counts them.
    assert.match(await app.text(await app.find('[data-testid="count-words"]')), /^7 words$/);
    await sessionLineAgrees();
  });

  test("the whole project: a new version shows as it is made, and restoring the snapshot removes a later scene", async () => {
    const later = await newNode(app, "doc", "Lighthouse");
    await openScene(app, later);
    await typeInEditor(app, "Written after the snapshot.");
    await waitSaved(app, "the later scene");
    const laterFile = (await nodeOnDisk(app, root, later)).file;
    assert.ok(existsSync(laterFile));

    await openHistory();
    await app.click(await app.find('[data-testid="history-scope-project"]'));
    const count = () => app.executeScript(`return document.querySelectorAll('[data-testid="history-version"]').length`);
    await waitFor(async () => (await count()) >= 3, { timeout: STEP, what: "the project's versions" });
    const before = await count();
    // A checkpoint made elsewhere reaches the open view through "vorin://committed".
    const made = await app.invoke("history_checkpoint", { reason: "manual" });
    assert.equal(made.ok, true, JSON.stringify(made.value));
    assert.ok(made.value, "the later scene made a checkpoint");
    await waitFor(async () => (await count()) === before + 1, { timeout: STEP, what: "the new checkpoint in the open view" });

    await app.click(await app.find('[data-testid="history-version"][data-kind="snapshot"]'));
    await app.find('[data-testid="history-changes"]', { timeout: STEP });
    await app.click(await app.find('[data-testid="history-restore-project"]'));
    await app.find('[data-testid="confirm-dialog"]', { timeout: STEP });
    await app.click(await app.find('[data-testid="confirm-accept"]'));

    await waitFor(() => !existsSync(laterFile), { timeout: STEP, what: "the later scene's file to go" });
    await waitFor(async () => (await rowId(app, "Lighthouse")) === null, { timeout: STEP, what: "the later scene's row to go" });
    assert.equal((await bodyOnDisk()).trim(), FIRST);
    app.screenshot("history-05-project-restored.png");
    await app.click(await app.find('[data-testid="history-close"]'));
    assert.equal(
      await app.executeScript(`return document.querySelector('[data-testid="editor-host"]')?.dataset.docId ?? null`),
      null,
      "the removed scene's editor is gone",
    );
    await sessionLineAgrees();
  });
});
