// The writing desk as a new writer meets it, with real keys and clicks: leaving and
// switching projects, building the binder from the keyboard, the row menu, the inspector
// following the binder, the status line, and a relaunch picking up where the writer left.

import assert from "node:assert/strict";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, shown } from "./desk-helpers.mjs";
import { Keys, freshHome, isRunning, sleep, start, waitFor } from "./harness.mjs";

describe("the desk for a new writer", { timeout: 240_000 }, () => {
  const home = freshHome();
  const base = mkdtempSync(join(tmpdir(), "vorin-e2e-use-"));
  const roots = { harbour: join(base, "Harbour"), lantern: join(base, "Lantern") };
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
});
