// Compiling in the real window: the sheet saves the open editor first, asks for the
// file, writes the Markdown book, keeps the format used as the last one, and "Show in
// folder" hands the file's folder to the desktop's opener (a recording stand-in here).

import assert from "node:assert/strict";
import { chmodSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, openScene, typeInEditor } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

describe("compile sheet", { timeout: 180_000 }, () => {
  const place = mkdtempSync(join(tmpdir(), "vorin-e2e-compile-"));
  const opened = join(place, "opened.txt");
  let app;

  before(async () => {
    const opener = join(place, "xdg-open");
    writeFileSync(opener, `#!/bin/sh\nprintf '%s\\n' "$@" > '${opened}'\n`);
    chmodSync(opener, 0o755);
    app = await start({ env: { ...freshHome(), PATH: `${place}:${process.env.PATH}` } });
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("compiles the manuscript to Markdown and shows the file's folder", async () => {
    const root = join(place, "My Book");
    await createProject(app, root, "My Book");
    const id = await newNode(app, "doc", "Opening");
    await openScene(app, id);
    await typeInEditor(app, "Hello world.");

    await app.click(await app.find('[data-testid="project-menu"]', { timeout: STEP }));
    await app.click(await app.find('[data-testid="row-menu"] [data-testid="project-menu-compile"]', { timeout: STEP }));
    await app.click(await app.find('[data-testid="compile-tab-docx"]', { timeout: STEP }));
    await app.find('[data-testid="compile-page"]', { timeout: STEP });
    app.screenshot("compile-00-docx.png");
    await app.click(await app.find('[data-testid="compile-tab-md"]'));
    const out = join(place, "book.md");
    await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [out]);
    await app.click(await app.find('[data-testid="compile-start"]'));
    await app.find('[data-testid="compile-done"]', { timeout: STEP });
    app.screenshot("compile-01-done.png");

    assert.equal(readFileSync(out, "utf8"), "# My Book\n\n# Opening\n\nHello world.\n");
    assert.match(readFileSync(join(root, "vorin.yaml"), "utf8"), /\n {2}last: md\r?\n/);

    await app.click(await app.find('[data-testid="compile-reveal"]'));
    await waitFor(() => existsSync(opened), { timeout: STEP, what: "the opener's start" });
    assert.equal(readFileSync(opened, "utf8"), place + "\n");
    await app.click(await app.find('[data-testid="compile-close"]'));
  });
});
