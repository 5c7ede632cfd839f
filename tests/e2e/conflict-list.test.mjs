// The list of sync conflicts in the real window, reached from the status line: a copy a
// sync tool left is listed, its notice marked as seen, and a text merged by hand in the
// compare view becomes the scene's body; the status line then no longer counts it. Each
// step leaves a screenshot in build/test-artifacts/.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, nodeOnDisk, openScene, retype, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

const MINE = "The boat left at noon.";
const THEIRS = "The boat left at dawn.";
const MERGED = "The boat left at dawn, and again at noon.";

describe("the list of sync conflicts", { timeout: 180_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-conflict-list-")), "Boat");
  let app;
  let file;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  const body = (text) => text.replace(/^---\n[\s\S]*?\n---\n/, "").trim();
  const present = (testid) =>
    app.executeScript(`return document.querySelector('[data-testid="${testid}"]') !== null`);

  test("the status line counts a copy a sync tool left, and opens the list", async () => {
    await createProject(app, root, "Boat");
    const id = await newNode(app, "doc", "Quay");
    await openScene(app, id);
    await typeInEditor(app, MINE);
    await waitSaved(app, "the scene");
    file = (await nodeOnDisk(app, root, id)).file;
    const head = readFileSync(file, "utf8").match(/^---\n[\s\S]*?\n---\n/)[0];
    const copy = file.replace(/\.md$/, ".sync-conflict-20240601-080000-WXYZ789.md");
    writeFileSync(copy + ".part", head + THEIRS + "\n");
    renameSync(copy + ".part", copy);

    await app.click(await app.find('[data-testid="conflicts-open"]', { timeout: STEP }));
    await app.find('[data-testid="conflict-item"]', { timeout: STEP });
    assert.match(await app.executeScript(`return document.querySelector('[data-testid="conflict-item"]').textContent`), /Quay/);
    await app.click(await app.find('[data-testid="conflict-acknowledge"]', { timeout: STEP }));
    await waitFor(async () => !(await present("conflict-acknowledge")), { timeout: STEP, what: "the notice marked as seen" });
    app.screenshot("conflict-list-01-listed.png");
  });

  test("a text merged by hand becomes the scene's body", async () => {
    await app.click(await app.find('[data-testid="conflict-item"]'));
    await app.click(await app.find('[data-testid="conflict-merge"]', { timeout: STEP }));
    const merged = await app.find('[data-testid="conflict-merged"]', { timeout: STEP });
    // Merging starts from the file's own body, without its front matter.
    assert.equal((await app.executeScript(`return document.querySelector('[data-testid="conflict-merged"]').value`)).trim(), MINE);
    await retype(app, merged, MERGED);
    app.screenshot("conflict-list-02-merging.png");
    await app.click(await app.find('[data-testid="conflict-keep-merged"]'));
    await waitFor(() => body(readFileSync(file, "utf8")) === MERGED, { timeout: STEP, what: "the merged text in the file" });
    assert.match(readFileSync(file, "utf8"), /^---\n[\s\S]*?\bid:/, "the front matter stays");
    await app.find('[data-testid="conflicts-none"]', { timeout: STEP });
    await waitFor(async () => !(await present("conflicts-open")), { timeout: STEP, what: "the count gone from the status line" });
    app.screenshot("conflict-list-03-resolved.png");
  });
});
