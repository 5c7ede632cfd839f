// The list of sync conflicts in the real window, reached from the status line: the copies
// a sync tool left of two scenes are listed, a notice marked as seen, a merge begun on one
// scene does not follow the writer to the other, and a text merged by hand becomes the
// scene's body; the status line then counts one conflict less and its notice goes. A save
// that met a change made elsewhere keeps the text on disk as its copy: the list (opened
// from the project menu) shows what the writer typed as their side, also after the program
// started again, and keeping it writes it. Both the save's dialog and the list mark what the
// writer typed against the text on disk by the core's diff, token for token. Each step leaves
// a screenshot in build/test-artifacts/.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import {
  STEP,
  createProject,
  newNode,
  nodeOnDisk,
  openScene,
  replaceBodyElsewhere,
  retype,
  typeInEditor,
  waitSaved,
} from "./desk-helpers.mjs";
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

  const text = (testid) => app.executeScript(`return document.querySelector('[data-testid="${testid}"]')?.textContent ?? ""`);
  // The marked runs of both sides, once the core's comparison has come.
  const marksWithin = (scope) =>
    waitFor(
      async () => {
        const m = await app.executeScript(
          `const m = (s) => [...document.querySelectorAll(arguments[0] + ' [data-testid="' + s + '"] mark')].map((e) => e.textContent);
           return { mine: m("conflict-mine"), theirs: m("conflict-theirs") };`,
          [scope],
        );
        return m.mine.length && m.theirs.length ? m : null;
      },
      { timeout: STEP, what: `the marked differences in ${scope}` },
    );
  const pick = (title) =>
    app.executeScript(
      `[...document.querySelectorAll('[data-testid="conflict-item"]')].find((e) => e.textContent.includes(arguments[0])).click()`,
      [title],
    );

  // A scene with a text of its own, and the copy a sync tool leaves beside it.
  async function sceneWithCopy(title, mine, theirs) {
    const id = await newNode(app, "doc", title);
    await openScene(app, id);
    await typeInEditor(app, mine);
    await waitSaved(app, "the scene");
    const path = (await nodeOnDisk(app, root, id)).file;
    const head = readFileSync(path, "utf8").match(/^---\n[\s\S]*?\n---\n/)[0];
    const copy = path.replace(/\.md$/, ".sync-conflict-20240601-080000-WXYZ789.md");
    writeFileSync(copy + ".part", head + theirs + "\n");
    renameSync(copy + ".part", copy);
    return path;
  }

  test("the status line counts the copies a sync tool left, and opens the list", async () => {
    await createProject(app, root, "Boat");
    file = await sceneWithCopy("Quay", MINE, THEIRS);
    await sceneWithCopy("Pier", "The gulls were loud.", "The gulls were quiet.");

    await waitFor(async () => (await text("conflicts-open")).startsWith("2"), { timeout: STEP, what: "two conflicts counted" });
    await app.click(await app.find('[data-testid="conflicts-open"]'));
    await waitFor(
      async () => (await app.executeScript(`return document.querySelectorAll('[data-testid="conflict-item"]').length`)) === 2,
      { timeout: STEP, what: "both copies listed" },
    );
    await app.click(await app.find('[data-testid="conflict-acknowledge"]', { timeout: STEP }));
    const unseen = () => app.executeScript(`return document.querySelectorAll('[data-testid="conflict-acknowledge"]').length`);
    await waitFor(async () => (await unseen()) === 1, { timeout: STEP, what: "one notice marked as seen" });
    app.screenshot("conflict-list-01-listed.png");
    const marked = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid="binder-row"]')].filter((r) => r.querySelector('[data-testid="binder-row-conflict"]')).map((r) => r.textContent.trim()).sort()`,
    );
    assert.equal(marked.length, 2, "the binder marks both scenes");
    assert.ok(marked[0].startsWith("Pier") && marked[1].startsWith("Quay"), JSON.stringify(marked));
  });

  test("a merge begun on one scene stays with it", async () => {
    await pick("Pier");
    await app.click(await app.find('[data-testid="conflict-merge"]', { timeout: STEP }));
    await retype(app, await app.find('[data-testid="conflict-merged"]', { timeout: STEP }), "Only for the pier.");
    await pick("Quay");
    await waitFor(async () => (await text("conflict-mine")).includes(MINE), { timeout: STEP, what: "the other scene compared" });
    assert.equal(await present("conflict-merged"), false, "the other scene's merge is not carried over");
  });

  test("a text merged by hand becomes the scene's body", async () => {
    await app.click(await app.find('[data-testid="conflict-merge"]', { timeout: STEP }));
    const merged = await app.find('[data-testid="conflict-merged"]', { timeout: STEP });
    // Merging starts from the file's own body, without its front matter.
    assert.equal((await app.executeScript(`return document.querySelector('[data-testid="conflict-merged"]').value`)).trim(), MINE);
    await retype(app, merged, MERGED);
    assert.ok((await text("conflict-theirs")).includes(THEIRS), "the copy's text stays in view while merging");
    app.screenshot("conflict-list-02-merging.png");
    await app.click(await app.find('[data-testid="conflict-keep-merged"]'));
    await waitFor(() => body(readFileSync(file, "utf8")) === MERGED, { timeout: STEP, what: "the merged text in the file" });
    assert.match(readFileSync(file, "utf8"), /^---\n[\s\S]*?\bid:/, "the front matter stays");
    await waitFor(
      async () =>
        (await app.executeScript(`return [...document.querySelectorAll('[data-testid="conflict-item"]')].map((e) => e.textContent.trim()).join()`)) ===
          "Pier" && !(await present("conflict-compare")),
      { timeout: STEP, what: "only the other scene listed" },
    );
    await waitFor(async () => (await text("conflicts-open")).startsWith("1"), { timeout: STEP, what: "one conflict left" });
    const warnings = () =>
      app.executeScript(`return [...document.querySelectorAll('[data-testid="notice"][data-tone="warn"]')].map((n) => n.textContent).join("|")`);
    await waitFor(async () => !(await warnings()).includes("Quay"), { timeout: STEP, what: "the resolved scene's notice gone" });
    assert.ok((await warnings()).includes("Pier"), "the open conflict keeps its notice");
    const quay = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid="binder-row"]')].find((r) => r.textContent.includes("Quay")).querySelector('[data-testid="binder-row-conflict"]') !== null`,
    );
    assert.equal(quay, false, "the resolved scene's mark goes");
    app.screenshot("conflict-list-03-resolved.png");
  });

  test("the copy a save kept shows the writer's typed text as their own side, which can be kept", async () => {
    // The core cuts this into nine tokens ("world" one of them), not five at the spaces.
    const TYPED = "Hello, world\u2014it's done.";
    const DISK = "Hello, earth\u2014it's done.";
    const CORE_MARKS = { mine: ["world"], theirs: ["earth"] };
    await app.click(await app.find('[data-testid="conflicts-close"]'));
    const id = await newNode(app, "doc", "Lighthouse");
    await openScene(app, id);
    const path = (await nodeOnDisk(app, root, id)).file;
    await app.executeScript("window.__vorinTest.holdAutosave(true)");
    await typeInEditor(app, TYPED);
    replaceBodyElsewhere(path, DISK);
    await app.executeAsyncScript("const done = arguments[arguments.length - 1]; window.__vorinTest.release().then(() => done(true), (e) => done(String(e)))");
    // The save's own dialog: the writer keeps the text on disk for now.
    await app.find('[data-testid="conflict-dialog"]', { timeout: STEP });
    assert.deepEqual(await marksWithin('[data-testid="conflict-dialog"]'), CORE_MARKS, "the save's dialog marks the core's tokens");
    await app.click(await app.find('[data-testid="conflict-dialog"] [data-testid="conflict-keep-theirs"]', { timeout: STEP }));
    await waitFor(async () => !(await present("conflict-dialog")), { timeout: STEP, what: "the save's dialog closed" });
    assert.equal(body(readFileSync(path, "utf8")), DISK);

    await waitFor(async () => (await text("conflicts-open")).startsWith("2"), { timeout: STEP, what: "the save's copy counted" });
    // The project menu opens the list too.
    await app.click(await app.find('[data-testid="project-menu"]'));
    await app.click(await app.find('[data-testid="project-menu-conflicts"]', { timeout: STEP }));
    await app.find('[data-testid="conflict-item"]', { timeout: STEP });
    await pick("Lighthouse");
    await waitFor(async () => (await text("conflict-mine")).includes(TYPED), { timeout: STEP, what: "the typed text as the writer's side" });
    assert.ok((await text("conflict-theirs")).includes(DISK));
    assert.deepEqual(await marksWithin('[data-testid="conflict-compare"]'), CORE_MARKS, "the list marks the core's tokens");
    app.screenshot("conflict-list-04-own-copy.png");

    // The program starts again: the typed text, kept only in the recovery store, is still the
    // writer's side, read back by the core.
    await app.stop();
    app = await start({ env: home });
    await app.find('[data-testid="binder"]', { timeout: STEP });
    await app.click(await app.find('[data-testid="project-menu"]', { timeout: STEP }));
    await app.click(await app.find('[data-testid="project-menu-conflicts"]', { timeout: STEP }));
    await app.find('[data-testid="conflict-item"]', { timeout: STEP });
    await pick("Lighthouse");
    await waitFor(async () => (await text("conflict-mine")).includes(TYPED), { timeout: STEP, what: "the typed text as the writer's side after a restart" });
    assert.ok((await text("conflict-theirs")).includes(DISK));
    app.screenshot("conflict-list-05-own-copy-after-restart.png");
    await app.click(await app.find('[data-testid="conflict-keep-mine"]'));
    await waitFor(() => body(readFileSync(path, "utf8")) === TYPED, { timeout: STEP, what: "the typed text in the file" });
  });
});
