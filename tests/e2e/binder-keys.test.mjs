// The binder from the keyboard alone: Tab reaches the rows in the order they are shown, even
// when the selected scene is folded away, and a row's menu opens with Shift+F10 or the Menu
// key, walks with the arrows and gives the focus back to its row on Escape.

import assert from "node:assert/strict";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, focused, newNode, row } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";

const F10 = "\uE03A";

describe("the binder by keyboard", { timeout: 180_000 }, () => {
  const home = freshHome();
  const base = mkdtempSync(join(tmpdir(), "vorin-e2e-binder-keys-"));
  const ids = {};
  let app;

  before(async () => {
    app = await start({ env: home });
    await createProject(app, join(base, "Quay"), "Quay");
    ids.part = await newNode(app, "folder", "Part One");
    ids.scene = await newNode(app, "doc", "Harbour");
  });

  after(async () => {
    if (app) await app.stop();
  });

  const menuShown = () => app.executeScript(`return !!document.querySelector('[data-testid="row-menu"]');`);
  const tabOrder = () =>
    app.executeScript(
      `return [...document.querySelectorAll('[data-testid="binder-row"]')].filter((r) => r.tabIndex === 0).map((r) => r.dataset.nodeId);`,
    );

  test("Tab goes from the binder's buttons to a row, also when the selected scene is folded away", async () => {
    const parent = await app.executeScript(
      `return document.querySelector('[data-testid="binder-row"][data-node-id="' + arguments[0] + '"]').style.paddingLeft;`,
      [ids.scene],
    );
    assert.notEqual(parent, "8px", "the scene went into the folder");
    await app.click(await row(app, ids.scene));
    await app.click(await app.find(`[data-testid="binder-row"][data-node-id="${ids.part}"] [data-testid="binder-toggle"]`));
    await waitFor(async () => (await app.findAll(`[data-testid="binder-row"][data-node-id="${ids.scene}"]`)).length === 0, {
      timeout: STEP,
      what: "the scene folded away",
    });
    assert.deepEqual(await tabOrder(), [ids.part], "one row stays in the tab order");
    await app.executeScript(`document.querySelector('[data-testid="binder-new-folder"]').focus();`);
    await app.press(Keys.tab);
    assert.equal(await focused(app), "row:" + ids.part);
  });

  test("Shift+F10 opens the row's menu, the arrows walk it, Escape gives the focus back", async () => {
    await app.executeScript(`document.querySelector('[data-testid="binder-row"][data-node-id="' + arguments[0] + '"]').focus();`, [
      ids.part,
    ]);
    await app.press(Keys.shift, F10);
    await app.find('[data-testid="row-menu"]', { timeout: STEP });
    await waitFor(async () => (await focused(app)) === "button#menu-new-doc", { timeout: STEP, what: "the menu's first entry focused" });
    await app.press(Keys.down);
    assert.equal(await focused(app), "button#menu-new-folder");
    await app.press(Keys.up);
    await app.press(Keys.up);
    assert.equal(await focused(app), "button#menu-trash", "the arrows wrap around");
    await app.press(Keys.escape);
    await waitFor(async () => !(await menuShown()), { timeout: STEP, what: "the menu to close" });
    await waitFor(async () => (await focused(app)) === "row:" + ids.part, { timeout: STEP, what: "the focus back on the row" });
  });

  test("the Menu key opens the same menu, and Enter on an entry runs it", async () => {
    // The driver has no Menu key: the key event is sent to the focused row as the window would.
    await app.executeScript(
      `document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key: "ContextMenu", code: "ContextMenu", bubbles: true, cancelable: true }));`,
    );
    await app.find('[data-testid="row-menu"]', { timeout: STEP });
    await waitFor(async () => (await focused(app)) === "button#menu-new-doc", { timeout: STEP, what: "the menu focused" });
    await app.press(Keys.escape);
    await waitFor(async () => (await focused(app)) === "row:" + ids.part, { timeout: STEP, what: "the focus back on the row" });
    await app.press(Keys.shift, F10);
    await app.find('[data-testid="row-menu"]', { timeout: STEP });
    for (let i = 0; i < 2; i++) await app.press(Keys.down);
    assert.equal(await focused(app), "button#menu-rename");
    await app.press(Keys.enter);
    await app.find('[data-testid="binder-rename-input"]', { timeout: STEP });
    await app.press(Keys.escape);
    await waitFor(async () => (await focused(app)) === "row:" + ids.part, { timeout: STEP, what: "the row after the rename was left" });
  });
});
