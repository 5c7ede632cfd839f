// The writing desk in the real window, step after step on one project: create it from the
// start screen, build a chapter with two scenes, type and save, drag a scene, trash and
// restore it, rename it from the inspector, meet a file changed on disk while a save waited,
// then quit and start again. Each step leaves a screenshot in build/test-artifacts/.

import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import {
  STEP,
  binderRows,
  dragRow,
  filesContaining,
  newNode,
  nodeOnDisk,
  openScene,
  replaceBodyElsewhere,
  retype,
  row,
  rowId,
  rowMenu,
  saveState,
  typeInEditor,
  waitSaved,
} from "./desk-helpers.mjs";
import { Keys, freshHome, isRunning, sleep, start, waitFor } from "./harness.mjs";

const TEXT_ARRIVAL = "The tide came in at dawn and nobody was watching.";
const TEXT_MINE = "She left without a word, and the door stayed open.";
const TEXT_THEIRS = "He wrote this on the train, far from the desk.";

describe("writing desk", { timeout: 180_000 }, () => {
  const home = freshHome();
  const projectRoot = join(mkdtempSync(join(tmpdir(), "vorin-e2e-desk-")), "Salt Road");
  const ids = {};
  let app;

  // The steps build on each other: a step whose ground is missing says so at once.
  const need = (...names) => {
    assert.ok(app, "the program runs");
    for (const name of names) assert.ok(ids[name], `an earlier step made the ${name} node`);
  };

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("creates a project from the start screen", async () => {
    await app.click(await app.find('[data-testid="start-new"]', { timeout: STEP }));
    const title = await app.find('[data-testid="new-title-input"]', { timeout: STEP });
    await app.type(title, "Salt Road");
    await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [projectRoot]);
    await app.click(await app.find('[data-testid="new-create"]'));
    await app.find('[data-testid="binder"]', { timeout: STEP });
    const windowTitle = await app.text(await app.find('[data-testid="window-title"]'));
    assert.match(windowTitle, /Salt Road/);
    assert.ok(existsSync(projectRoot), "the project folder was made");
    assert.ok(readdirSync(projectRoot).length > 0, "the project folder holds the project's files");
    app.screenshot("desk-01-created.png");
  });

  test("adds a chapter folder and two scenes, and saves typed text to the file", async () => {
    ids.chapter = await newNode(app, "folder", "Chapter One");

    // With the chapter selected, a new scene goes inside it.
    await app.click(await row(app, ids.chapter));
    ids.arrival = await newNode(app, "doc", "Arrival");

    // With a scene selected, the next one goes after it.
    ids.departure = await newNode(app, "doc", "Departure");

    const rows = await binderRows(app);
    const names = rows.filter((r) => !r.trash).map((r) => r.title);
    assert.deepEqual(names.slice(names.indexOf("Chapter One")), ["Chapter One", "Arrival", "Departure"]);
    const indent = Object.fromEntries(rows.map((r) => [r.title, r.indent]));
    assert.ok(indent.Arrival > indent["Chapter One"] && indent.Departure === indent.Arrival, "both scenes sit in the chapter");

    await openScene(app, ids.arrival);
    await typeInEditor(app, TEXT_ARRIVAL);
    await waitFor(async () => (await saveState(app)) !== "saved", { timeout: STEP, what: "the edit to register" });
    await waitSaved(app, "the typed text");
    const { file } = await nodeOnDisk(app, projectRoot, ids.arrival);
    assert.ok(readFileSync(file, "utf8").includes(TEXT_ARRIVAL), `${file} holds the typed text`);
    const words = await app.text(await app.find('[data-testid="count-words"]'));
    assert.match(words, /\b10\b/);
    app.screenshot("desk-02-scenes-typed.png");
  });

  test("moves a scene by dragging it in the binder", async () => {
    need("chapter", "arrival", "departure");
    assert.equal(await dragRow(app, ids.departure, ids.arrival, "before"), "dropped");
    await waitFor(
      async () => {
        const names = (await binderRows(app)).map((r) => r.title);
        return names.indexOf("Departure") >= 0 && names.indexOf("Departure") < names.indexOf("Arrival");
      },
      { timeout: STEP, what: "Departure to come before Arrival" },
    );
    const tree = await app.invoke("binder_tree");
    const chapter = tree.value.manuscript.children.find((n) => n.id === ids.chapter);
    assert.deepEqual(
      chapter.children.map((n) => n.id),
      [ids.departure, ids.arrival],
      "the core holds the new order",
    );
    // A scene is no folder: nothing can be dropped into it.
    assert.equal(await dragRow(app, ids.chapter, ids.arrival, "inside"), "drop refused");
    app.screenshot("desk-03-dragged.png");
  });

  test("moves a scene to the trash and restores it, its text kept", async () => {
    need("chapter", "arrival");
    await rowMenu(app, ids.arrival, "menu-trash");
    await waitFor(async () => (await rowId(app, "Arrival")) === null, { timeout: STEP, what: "Arrival to leave the manuscript" });
    await app.click(await app.find('[data-testid="binder-trash"]'));
    await waitFor(() => rowId(app, "Arrival", { inTrash: true }), { timeout: STEP, what: "Arrival in the trash" });
    const trashed = await nodeOnDisk(app, projectRoot, ids.arrival);
    assert.ok(readFileSync(trashed.file, "utf8").includes(TEXT_ARRIVAL), "the trashed scene's file keeps its text");
    app.screenshot("desk-04-trashed.png");

    await rowMenu(app, ids.arrival, "menu-restore");
    await waitFor(async () => (await rowId(app, "Arrival")) === ids.arrival, { timeout: STEP, what: "Arrival restored" });
    const tree = await app.invoke("binder_tree");
    assert.deepEqual(tree.value.trash, []);
    const chapter = tree.value.manuscript.children.find((n) => n.id === ids.chapter);
    assert.ok(chapter.children.some((n) => n.id === ids.arrival), "restored into the chapter it came from");
    const restored = await nodeOnDisk(app, projectRoot, ids.arrival);
    assert.ok(readFileSync(restored.file, "utf8").includes(TEXT_ARRIVAL));
    app.screenshot("desk-05-restored.png");
  });

  test("renames a scene from the inspector", async () => {
    need("arrival");
    await app.click(await row(app, ids.arrival));
    const field = await app.find('[data-testid="inspector-title"]', { timeout: STEP });
    await waitFor(async () => (await app.executeScript("return document.querySelector('[data-testid=\"inspector-title\"]').value")) === "Arrival", {
      timeout: STEP,
      what: "the inspector to show the scene",
    });
    await retype(app, field, "The Arrival" + Keys.enter);
    await waitFor(async () => (await rowId(app, "The Arrival")) === ids.arrival, { timeout: STEP, what: "the new title in the binder" });
    const { node, file } = await nodeOnDisk(app, projectRoot, ids.arrival);
    assert.equal(node.title, "The Arrival");
    const text = readFileSync(file, "utf8");
    assert.match(text, /The Arrival/, "the file carries the new title");
    assert.ok(text.includes(TEXT_ARRIVAL), "and still the scene's text");
    app.screenshot("desk-06-renamed.png");
  });

  test("a file changed on disk while a save waited: the conflict dialog, both texts kept", async () => {
    need("departure");
    await openScene(app, ids.departure);
    const { file } = await nodeOnDisk(app, projectRoot, ids.departure);

    await app.executeScript("window.__vorinTest.holdAutosave(true)");
    await typeInEditor(app, TEXT_MINE);
    await waitFor(async () => (await saveState(app)) === "dirty", { timeout: STEP, what: "unsaved text" });
    await sleep(1_500); // longer than the autosave pause: the hold keeps it unsaved
    assert.equal(await saveState(app), "dirty");
    assert.ok(!readFileSync(file, "utf8").includes(TEXT_MINE));

    replaceBodyElsewhere(file, TEXT_THEIRS + "\n");

    await app.executeAsyncScript(
      "const done = arguments[arguments.length - 1]; window.__vorinTest.release().then(() => done(true), (e) => done(String(e)))",
    );
    await app.find('[data-testid="conflict-dialog"]', { timeout: STEP });
    await waitFor(async () => (await app.findAll('[data-testid="conflict-theirs"]')).length === 1, {
      timeout: STEP,
      what: "the disk text in the dialog",
    });
    assert.match(await app.text(await app.find('[data-testid="conflict-mine"]')), new RegExp(TEXT_MINE));
    assert.match(await app.text(await app.find('[data-testid="conflict-theirs"]')), new RegExp(TEXT_THEIRS));
    assert.equal(await saveState(app), "conflict");
    // The dialog is the one word on this conflict: no notice of a sync conflict copy beside it.
    await sleep(1_500);
    const notices = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid="notice"]')].map((n) => n.textContent.trim());`,
    );
    assert.deepEqual(notices.filter((n) => /conflict/i.test(n)), [], "no second word on the same conflict");

    // Nothing was overwritten: the file keeps the other text, the writer's text went to the
    // recovery copies and the text found on disk to a conflict copy.
    const onDisk = readFileSync(file, "utf8");
    assert.ok(onDisk.includes(TEXT_THEIRS) && !onDisk.includes(TEXT_MINE), "the file still holds the other text");
    assert.ok(filesContaining(join(projectRoot, ".vorin", "recovery"), TEXT_MINE).length > 0, "the submitted text is kept");
    assert.ok(filesContaining(join(projectRoot, ".vorin", "conflicts"), TEXT_THEIRS).length > 0, "the disk text is kept");
    app.screenshot("desk-07-conflict.png");

    await app.click(await app.find('[data-testid="conflict-keep-both"]'));
    await waitFor(async () => (await app.findAll('[data-testid="conflict-dialog"]')).length === 0, {
      timeout: STEP,
      what: "the dialog to close",
    });
    await waitSaved(app, "both texts");
    const merged = readFileSync(file, "utf8");
    assert.ok(merged.includes(TEXT_MINE) && merged.includes(TEXT_THEIRS), "the file holds both texts");
    await app.executeScript("window.__vorinTest.holdAutosave(false)");
    app.screenshot("desk-08-kept-both.png");
  });

  test("quitting and starting again reopens the project as it was", async () => {
    need("arrival");
    const pid = app.pid;
    assert.ok(pid, "the program's process was found");
    await app.click(await app.find('[data-testid="window-close"]'));
    await waitFor(() => !isRunning(pid), { timeout: STEP, what: "the program to quit" });
    await app.stop();
    app = null;

    app = await start({ env: home });
    await app.find('[data-testid="binder"]', { timeout: STEP });
    assert.match(await app.text(await app.find('[data-testid="window-title"]')), /Salt Road/);
    await waitFor(() => rowId(app, "The Arrival"), { timeout: STEP, what: "the scenes after reopening" });
    const names = (await binderRows(app)).filter((r) => !r.trash).map((r) => r.title);
    assert.deepEqual(names.slice(names.indexOf("Chapter One")), ["Chapter One", "Departure", "The Arrival"]);

    await openScene(app, ids.arrival);
    const shown = await app.text(await app.find('[data-testid="editor-text"]'));
    assert.ok(shown.includes(TEXT_ARRIVAL), "the scene's text is back in the editor");
    app.screenshot("desk-09-reopened.png");
  });

  test("a scene changed on disk while open and saved is reloaded, all of its text shown", async () => {
    need("departure");
    await openScene(app, ids.departure);
    await waitSaved(app, "the open scene");
    // A rule, a line, a rule, then more text.
    const { file } = await nodeOnDisk(app, projectRoot, ids.departure);
    replaceBodyElsewhere(file, "---\nA rule opens this scene.\n---\nAnd the text goes on.\n");

    const shown = await waitFor(
      async () => {
        const text = await app.executeScript("return document.querySelector('[data-testid=\"editor-text\"]').innerText");
        return text.includes("And the text goes on.") ? text : null;
      },
      { timeout: STEP, what: "the new text in the editor" },
    );
    assert.ok(shown.includes("A rule opens this scene."), `the editor shows the lines between the rules: ${JSON.stringify(shown)}`);
    assert.ok(!shown.includes(TEXT_MINE), "the old text is gone from the editor");
    const words = await app.text(await app.find('[data-testid="count-words"]'));
    assert.match(words, /\b10\b/, "and counts them");
    assert.equal(await saveState(app), "saved");
    const binderCount = () =>
      app.executeScript(
        `return document.querySelector('[data-testid="binder-row"][data-node-id="' + arguments[0] + '"] [data-testid="binder-row-count"]').textContent.trim()`,
        [ids.departure],
      );
    await waitFor(async () => (await binderCount()) === "10", { timeout: STEP, what: "the binder to count the new text" }).catch(
      async (e) => assert.fail(`${e.message}: the binder shows ${await binderCount()}`),
    );
    app.screenshot("desk-10-reloaded.png");
  });
});
