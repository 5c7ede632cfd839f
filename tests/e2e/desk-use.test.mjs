// The writing desk as a new writer meets it, with real keys and clicks: leaving and
// switching projects, building the binder from the keyboard, the row menu, the inspector
// following the binder, the status line, and a relaunch picking up where the writer left.

import assert from "node:assert/strict";
import { mkdtempSync, unlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, binderRows, coreOutline, createProject, focused, newNode, nodeOnDisk, openScene, row, rowId, onTop, retype, rowMenu, shown, waitSaved } from "./desk-helpers.mjs";
import { Keys, freshHome, isRunning, sleep, start, waitFor } from "./harness.mjs";

describe("the desk for a new writer", { timeout: 240_000 }, () => {
  const home = freshHome();
  const base = mkdtempSync(join(tmpdir(), "vorin-e2e-use-"));
  const roots = { harbour: join(base, "Harbour"), lantern: join(base, "Lantern") };
  const ids = {};
  let app;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  const waitStart = () => app.find('[data-testid="start-screen"]', { timeout: STEP });
  const title = async () => app.text(await app.find('[data-testid="window-title"]'));

  test("the project menu and Ctrl+O, Ctrl+W, Ctrl+Q; a closed project stays closed at the next start", async () => {
    await createProject(app, roots.lantern, "Lantern");
    await app.press(Keys.control, "w");
    await waitStart();
    assert.equal(await shown(app, "binder"), false, "the desk is gone");

    await createProject(app, roots.harbour, "Harbour");
    // Ctrl+O opens another project in place of this one.
    await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [roots.lantern]);
    await app.press(Keys.control, "o");
    await waitFor(async () => /Lantern/.test(await title()), { timeout: STEP, what: "Lantern to open" });

    // The menu: a recent project, then closing.
    await app.click(await app.find('[data-testid="project-menu"]'));
    await app.click(await app.find('[data-testid="project-menu-recent"]', { timeout: STEP }));
    await waitFor(async () => /Harbour/.test(await title()), { timeout: STEP, what: "Harbour to open from the menu" });
    await app.click(await app.find('[data-testid="project-menu"]'));
    await app.click(await app.find('[data-testid="project-menu-close"]', { timeout: STEP }));
    await waitStart();
    app.screenshot("use-01-start-screen.png");

    // Quit by the key, start again: the start screen, not the project closed before.
    const pid = app.pid;
    // The window may go before the driver answers the key press.
    await app.press(Keys.control, "q").catch(() => {});
    await waitFor(() => !isRunning(pid), { timeout: STEP, what: "the program to quit on Ctrl+Q" });
    await app.stop();
    app = await start({ env: home });
    await waitStart();
    await sleep(1_500);
    assert.equal(await shown(app, "binder"), false, "the closed project is not reopened");
  });

  test("a click on a scene keeps the keyboard in the binder; Enter and a double-click go to the text", async () => {
    await app.click(await app.find('[data-testid="recent-project"]', { timeout: STEP }));
    await app.find('[data-testid="binder"]', { timeout: STEP });
    ids.one = await newNode(app, "folder", "One");
    await app.click(await row(app, ids.one));
    ids.a = await newNode(app, "doc", "A");
    ids.b = await newNode(app, "doc", "B");

    await openScene(app, ids.a);
    await sleep(300); // past the frame in which an editor would take the focus
    assert.equal(await focused(app), `row:${ids.a}`);
    await app.press(Keys.f2);
    await app.find('[data-testid="binder-rename-input"]', { timeout: STEP });
    await app.press(Keys.escape);
    await app.press(Keys.down);
    await app.find(`[data-testid="editor-host"][data-doc-id="${ids.b}"]`, { timeout: STEP });
    await sleep(300);
    assert.equal(await focused(app), `row:${ids.b}`, "the arrow moved the selection, not the caret");
    await app.press(Keys.enter);
    await waitFor(async () => (await focused(app)) === "editor", { timeout: STEP, what: "Enter to reach the editor" });

    await app.doubleClick(await row(app, ids.a));
    await app.find(`[data-testid="editor-host"][data-doc-id="${ids.a}"]`, { timeout: STEP });
    await waitFor(async () => (await focused(app)) === "editor", { timeout: STEP, what: "a double-click to reach the editor" });
  });

  test("a second top-level chapter, and keys that move a scene out of and into folders", async () => {
    assert.ok(ids.one && ids.a && ids.b, "the previous step made the chapter and its scenes");
    // With a scene of chapter One selected, Ctrl+Shift+N makes the next chapter beside One.
    await app.click(await row(app, ids.a));
    await app.press(Keys.control, Keys.shift, "n");
    await app.type(await app.find('[data-testid="binder-rename-input"]', { timeout: STEP }), "Two" + Keys.enter);
    ids.two = await waitFor(() => rowId(app, "Two"), { timeout: STEP, what: "chapter Two" });
    assert.deepEqual(await coreOutline(app), [{ One: ["A", "B"] }, { Two: [] }]);

    // A click on the binder's empty space clears the selection: the next folder goes to the end.
    await app.click(await app.find('[data-testid="binder-space"] .tail'));
    assert.equal(await app.findAll('[data-testid="binder-row"][aria-selected="true"]').then((r) => r.length), 0);
    await newNode(app, "folder", "Three");
    assert.deepEqual(await coreOutline(app), [{ One: ["A", "B"] }, { Two: [] }, { Three: [] }]);

    // Alt+Left takes B out of One, Alt+Right puts it into the folder above (One), at its end.
    await app.click(await row(app, ids.b));
    await app.press(Keys.alt, Keys.left);
    await waitFor(async () => JSON.stringify(await coreOutline(app)) === JSON.stringify([{ One: ["A"] }, "B", { Two: [] }, { Three: [] }]), {
      timeout: STEP,
      what: "B out of One",
    });
    await app.press(Keys.alt, Keys.right);
    await waitFor(async () => JSON.stringify(await coreOutline(app)) === JSON.stringify([{ One: ["A", "B"] }, { Two: [] }, { Three: [] }]), {
      timeout: STEP,
      what: "B back into One",
    });
    assert.equal(await focused(app), `row:${ids.b}`, "the keyboard stays on the moved row");
  });

  test("the row menu closes on Escape, on a click elsewhere, and with its row", async () => {
    assert.ok(ids.a && ids.b, "an earlier step made the scenes");
    const menuShown = () => shown(app, "row-menu");
    const menuGone = (what) => waitFor(async () => !(await menuShown()), { timeout: STEP, what: `the menu to close ${what}` });
    await openScene(app, ids.b);
    ids.c = await newNode(app, "doc", "C");
    await openScene(app, ids.b);

    // On a scene that isn't open: the right-click opens the scene too.
    await app.contextClick(await row(app, ids.a));
    await app.find('[data-testid="row-menu"]', { timeout: STEP });
    await app.find(`[data-testid="editor-host"][data-doc-id="${ids.a}"]`, { timeout: STEP });
    await sleep(300);
    await app.press(Keys.escape);
    await menuGone("on Escape");

    await app.contextClick(await row(app, ids.b));
    await app.find('[data-testid="row-menu"]', { timeout: STEP });
    await app.click(await app.find('[data-testid="status-line"]'));
    await menuGone("on a click elsewhere");

    // Another row's menu (a row above, which the menu doesn't cover) replaces it where that row is.
    await app.contextClick(await row(app, ids.c));
    await app.contextClick(await row(app, ids.a));
    const place = await app.executeScript(
      `const m = document.querySelector('[data-testid="row-menu"]').getBoundingClientRect();
       const r = document.querySelector('[data-testid="binder-row"][data-node-id="' + arguments[0] + '"]').getBoundingClientRect();
       return { count: document.querySelectorAll('[data-testid="row-menu"]').length, gap: Math.abs(m.top - r.bottom) };`,
      [ids.a],
    );
    assert.equal(place.count, 1);
    assert.ok(place.gap < 30, `the menu sits at the row it belongs to (${place.gap} px away)`);

    // Its row leaves the binder (the file went elsewhere): the menu goes with it.
    await app.press(Keys.escape);
    await app.contextClick(await row(app, ids.c));
    const { file } = await nodeOnDisk(app, roots.harbour, ids.c);
    unlinkSync(file);
    await waitFor(async () => (await rowId(app, "C")) === null, { timeout: STEP, what: "C to leave the binder" });
    await menuGone("with its row");
  });

  test("a trashed scene leaves the inspector", async () => {
    await openScene(app, ids.a);
    await app.find('[data-testid="inspector-title"]', { timeout: STEP });
    await app.press(Keys.delete);
    await waitFor(async () => (await rowId(app, "A")) === null, { timeout: STEP, what: "A to go to the trash" });
    await waitFor(async () => (await app.findAll('[data-testid="inspector-title"]')).length === 0, {
      timeout: STEP,
      what: "the inspector to let the trashed scene go",
    });
  });

  test("a restored scene opens; after a restart the last open scene is back", async () => {
    assert.ok(ids.a && ids.b, "an earlier step made the scenes");
    await app.click(await app.find('[data-testid="binder-trash"]'));
    await waitFor(() => rowId(app, "A", { inTrash: true }), { timeout: STEP, what: "A in the trash" });
    await rowMenu(app, ids.a, "menu-restore");
    await waitFor(async () => (await rowId(app, "A")) === ids.a, { timeout: STEP, what: "A restored" });
    await app.find(`[data-testid="editor-host"][data-doc-id="${ids.a}"]`, { timeout: STEP });

    await openScene(app, ids.b);
    const pid = app.pid;
    await app.press(Keys.control, "q").catch(() => {});
    await waitFor(() => !isRunning(pid), { timeout: STEP, what: "the program to quit" });
    await app.stop();
    app = await start({ env: home });
    await app.find(`[data-testid="editor-host"][data-doc-id="${ids.b}"]`, { timeout: STEP });
    const selected = await app.findAll(`[data-testid="binder-row"][data-node-id="${ids.b}"][aria-selected="true"]`);
    assert.equal(selected.length, 1, "and selected in the binder");
  });

  test("an emptied title in the inspector comes back, with the reason", async () => {
    await openScene(app, ids.b);
    const field = await app.find('[data-testid="inspector-title"]', { timeout: STEP });
    await retype(app, field, Keys.enter);
    await waitFor(async () => (await app.executeScript(`return document.querySelector('[data-testid="inspector-title"]').value`)) === "B", {
      timeout: STEP,
      what: "the title back in the field",
    });
    assert.equal(await rowId(app, "B"), ids.b, "the binder keeps the title");
    const notices = await app.executeScript(`return [...document.querySelectorAll('[data-testid="notice"]')].map((n) => n.textContent)`);
    assert.ok(notices.some((n) => /empty/i.test(n)), `a notice says why: ${JSON.stringify(notices)}`);
  });

  test("the trash lists titles in natural order", async () => {
    const trashHead = await app.find('[data-testid="binder-trash"]');
    if ((await app.attribute(trashHead, "aria-expanded")) !== "true") await app.click(trashHead);
    await app.click(await row(app, ids.b));
    for (const title of ["Rapid 1", "Rapid 11", "Rapid 2"]) {
      const id = await newNode(app, "doc", title);
      await app.click(await row(app, id));
      await app.press(Keys.delete);
      await waitFor(() => rowId(app, title, { inTrash: true }), { timeout: STEP, what: `${title} in the trash` });
    }
    const trash = (await binderRows(app)).filter((r) => r.trash && r.title.startsWith("Rapid")).map((r) => r.title);
    assert.deepEqual(trash, ["Rapid 1", "Rapid 2", "Rapid 11"]);
  });

  test("the open scene's file removed elsewhere: the status no longer says saved", async () => {
    const id = await newNode(app, "doc", "Gone");
    await openScene(app, id);
    await waitSaved(app, "the new scene");
    const { file } = await nodeOnDisk(app, roots.harbour, id);
    unlinkSync(file);
    await app.find('[data-testid="editor-removed"]', { timeout: STEP });
    const state = await app.find('[data-testid="save-state"]');
    assert.equal(await app.attribute(state, "data-state"), "removed");
    assert.doesNotMatch(await app.text(state), /^Saved/);
  });

  test("deleting for good says only what happens", async () => {
    const id = await waitFor(() => rowId(app, "Rapid 1", { inTrash: true }), { timeout: STEP, what: "a scene in the trash" });
    await rowMenu(app, id, "menu-delete");
    const dialog = await app.find('[data-testid="confirm-dialog"]', { timeout: STEP });
    // The dialog fades in; WebDriver reads no text while it is still transparent.
    const text = await waitFor(
      async () => {
        const shown = await app.text(dialog);
        return /can.t be undone/i.test(shown) ? shown : null;
      },
      { timeout: STEP, what: "the question's text" },
    );
    assert.doesNotMatch(text, /version|history/i, text);
    assert.match(text, /can.t be undone/i, text);
    await app.click(await app.find('[data-testid="confirm-cancel"]'));
  });

  test("a long title ellipsizes and leaves the title bar's buttons to be clicked", async () => {
    const id = await newNode(app, "doc", "Long");
    await openScene(app, id);
    const field = await app.find('[data-testid="inspector-title"]', { timeout: STEP });
    const long = "A very long title ".repeat(17).slice(0, 300);
    await retype(app, field, long + Keys.enter);
    await waitFor(async () => (await app.executeScript(`return document.querySelector('[data-testid="window-title"] .doc')?.textContent`)) === long.trim(), {
      timeout: STEP,
      what: "the long title in the title bar",
    });
    for (const button of ["project-menu", "toggle-binder", "toggle-focus", "toggle-inspector", "window-minimize", "window-maximize", "window-close"])
      assert.ok(await onTop(app, button), `${button} can be clicked`);
    const cut = await app.executeScript(`const t = document.querySelector('[data-testid="window-title"]'); return t.scrollWidth <= t.clientWidth + 1 && t.getBoundingClientRect().right <= document.querySelector('[data-testid="toggle-inspector"]').getBoundingClientRect().left;`);
    assert.ok(cut, "the title stays within its space");
    assert.match(await app.executeScript("return document.title"), /^A very long.* — Harbour — Vorin$/, "the window's title names the scene and the project");
    app.screenshot("use-02-long-title.png");
  });

  test("keys typed right after Ctrl+N name the new scene", async () => {
    await app.click(await row(app, ids.b));
    await app.keystrokes([Keys.control, "n"], "Quick start", Keys.enter);
    const id = await waitFor(() => rowId(app, "Quick start"), { timeout: STEP, what: "the scene named by the early keys" });
    assert.equal((await nodeOnDisk(app, roots.harbour, id)).node.title, "Quick start");
  });

  test("Enter starts a plain paragraph after a blank line, Tab leaves the text, and nests only list items", async () => {
    await openScene(app, ids.b);
    const text = await app.find('[data-testid="editor-text"]');
    await app.click(text);
    await app.keystrokes([Keys.control, "a"], Keys.backspace, "  Indented by hand", Keys.enter, "Next");
    const lines = () => app.executeScript(`return [...document.querySelectorAll('[data-testid="editor-text"] .cm-line')].map((l) => l.textContent)`);
    await waitFor(async () => (await lines()).at(-1) === "Next", { timeout: STEP, what: "the typed lines" });
    assert.deepEqual(await lines(), ["  Indented by hand", "", "Next"], "the indent isn't carried");
    await app.press(Keys.tab);
    assert.notEqual(await focused(app), "editor", "Tab moves on from the text");

    await app.click(text);
    await app.keystrokes([Keys.control, Keys.end], Keys.enter, "- one", Keys.enter, "two", Keys.tab);
    assert.equal(await focused(app), "editor", "Tab nests a list item");
    await waitFor(async () => /^\s+- two$/.test((await lines()).at(-1)), { timeout: STEP, what: "the nested list item" });
    await app.keystrokes(Keys.escape, Keys.tab);
    assert.notEqual(await focused(app), "editor", "Escape, then Tab, leaves even in a list");
  });

  test("a new scene is named first and its file takes the title; an untitled file is offered its title's name", async () => {
    await app.click(await row(app, ids.b));
    await app.keystrokes([Keys.control, "n"], "Harbour Night", Keys.enter);
    const named = await waitFor(() => rowId(app, "Harbour Night"), { timeout: STEP, what: "the named scene" });
    assert.equal(basename((await nodeOnDisk(app, roots.harbour, named)).file), "Harbour Night.md");

    // Named nothing: the placeholder title and file; the first real title offers the file's rename.
    await app.click(await row(app, named));
    await app.keystrokes([Keys.control, "n"], Keys.enter);
    const untitled = await waitFor(() => rowId(app, "Untitled scene"), { timeout: STEP, what: "the untitled scene" });
    assert.match(basename((await nodeOnDisk(app, roots.harbour, untitled)).file), /^Untitled scene/);
    await retype(app, await app.find('[data-testid="inspector-title"]', { timeout: STEP }), "Low Tide" + Keys.enter);
    await app.click(await app.find('[data-testid="notice-action"]', { timeout: STEP }));
    await waitFor(async () => basename((await nodeOnDisk(app, roots.harbour, untitled)).file) === "Low Tide.md", {
      timeout: STEP,
      what: "the file to take the title",
    });
  });
});
