// A sync conflict in the real window: a sync tool leaves a copy of a scene beside it; the
// notice offers the comparison, the two texts show side by side with the differing words
// marked, and keeping the copy puts its text in the file and in the editor, the list then
// empty. Each step leaves a screenshot in build/test-artifacts/.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, nodeOnDisk, openScene, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

const MINE = "The lamp was lit at dusk.";
const THEIRS = "The lamp was out at dusk.";

describe("a sync conflict of a scene", { timeout: 180_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-conflicts-")), "Lamp");
  let app;
  let id;
  let file;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  const body = (text) => text.replace(/^---\n[\s\S]*?\n---\n/, "").trim();

  test("a copy left by a sync tool is offered for comparison", async () => {
    await createProject(app, root, "Lamp");
    id = await newNode(app, "doc", "Harbour");
    await openScene(app, id);
    await typeInEditor(app, MINE);
    await waitSaved(app, "the scene");
    file = (await nodeOnDisk(app, root, id)).file;
    const head = readFileSync(file, "utf8").match(/^---\n[\s\S]*?\n---\n/)[0];
    const copy = file.replace(/\.md$/, ".sync-conflict-20240501-101500-ABCD123.md");
    writeFileSync(copy + ".part", head + THEIRS + "\n");
    renameSync(copy + ".part", copy);

    await app.click(await app.find('[data-testid="notice-action"]', { timeout: STEP }));
    await app.find('[data-testid="conflict-compare"]', { timeout: STEP });
    const marks = () =>
      app.executeScript(`const m = (s) => [...document.querySelectorAll('[data-testid="' + s + '"] mark')].map((e) => e.textContent);
        return { mine: m("conflict-mine"), theirs: m("conflict-theirs") };`);
    const marked = await waitFor(async () => {
      const m = await marks();
      return m.mine.length && m.theirs.length ? m : null;
    }, { timeout: STEP, what: "the marked differences" });
    assert.ok(marked.mine.join(" ").includes("lit"), JSON.stringify(marked));
    assert.ok(marked.theirs.join(" ").includes("out"), JSON.stringify(marked));
    app.screenshot("conflicts-01-compare.png");
  });

  test("keeping the copy writes its text and empties the list", async () => {
    await app.click(await app.find('[data-testid="conflict-keep-theirs"]'));
    await waitFor(() => body(readFileSync(file, "utf8")) === THEIRS, { timeout: STEP, what: "the copy's text in the file" });
    await app.find('[data-testid="conflicts-none"]', { timeout: STEP });
    await waitFor(
      async () =>
        (await app.executeScript(`return document.querySelector('[data-testid="editor-text"]')?.textContent ?? ""`)).includes("out at dusk"),
      { timeout: STEP, what: "the copy's text in the editor" },
    );
    app.screenshot("conflicts-02-resolved.png");
  });
});
