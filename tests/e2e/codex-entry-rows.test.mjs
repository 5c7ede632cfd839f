// An entry's row in the codex, with real clicks and keys: renamed through its menu (the
// new title in the list and in the entry's file), moved to the trash with the menu opened
// by Shift+F10 (gone from the list, its file in the project's trash), and opened with a
// double click.

import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";

const F10 = "\uE03A";
const CHARACTERS = '[data-testid="codex-shelf"][data-kind="character"]';

describe("an entry's row in the codex", { timeout: 180_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-codex-rows-")), "Harbour");
  let app;

  const titles = () =>
    app.executeScript(`return [...document.querySelectorAll('${CHARACTERS} [data-testid="codex-entry"]')].map((e) => e.textContent.trim())`);
  const entryRow = (title) =>
    app.executeScript(
      `return [...document.querySelectorAll('${CHARACTERS} [data-testid="codex-entry"]')].find((e) => e.textContent.trim() === arguments[0])?.dataset.entryId ?? null`,
      [title],
    );
  const idOf = (file) => readFileSync(file, "utf8").match(/\nid: (\w+)\n/)[1];

  async function makeEntry(title) {
    await app.click(await app.find(`${CHARACTERS} [data-testid="codex-new-entry"]`, { timeout: STEP }));
    await app.type(await app.find('[data-testid="codex-new-title"]', { timeout: STEP }), title + Keys.enter);
    await waitFor(async () => (await titles()).includes(title), { timeout: STEP, what: `${title} in the list` });
  }

  before(async () => {
    app = await start({ env: home });
    await createProject(app, root, "Harbour");
    await makeEntry("Ann Vale");
    await makeEntry("Bo Lind");
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("renamed through its menu: the list and the file show the new title", async () => {
    const file = join(root, "codex", "characters", "Ann Vale.md");
    const id = idOf(file);
    await app.contextClick(await app.find(`[data-testid="codex-entry"][data-entry-id="${id}"]`, { timeout: STEP }));
    await app.click(await app.find('[data-testid="row-menu"] [data-testid="codex-menu-rename"]', { timeout: STEP }));
    const input = await app.find('[data-testid="codex-rename-input"]', { timeout: STEP });
    await app.executeScript(`document.querySelector('[data-testid="codex-rename-input"]').select()`);
    await app.type(input, "keeper ann" + Keys.enter);
    await waitFor(async () => JSON.stringify(await titles()) === '["Bo Lind","keeper ann"]', { timeout: STEP, what: "the new title in the list" });
    await waitFor(() => /\ntitle: keeper ann\n/.test(readFileSync(file, "utf8")), { timeout: STEP, what: "the new title in the file" });
    app.screenshot("codex-rows-01-renamed.png");
  });

  test("moved to the trash from the menu Shift+F10 opens: gone from the list, its file in the trash", async () => {
    const file = join(root, "codex", "characters", "Bo Lind.md");
    const id = idOf(file);
    await app.executeScript(`document.querySelector('[data-testid="codex-entry"][data-entry-id="' + arguments[0] + '"]').focus();`, [id]);
    await app.press(Keys.shift, F10);
    await app.find('[data-testid="row-menu"]', { timeout: STEP });
    const labels = await app.executeScript(`return [...document.querySelectorAll('[data-testid="row-menu"] button')].map((b) => b.dataset.testid)`);
    assert.deepEqual(labels, ["codex-menu-open", "codex-menu-rename", "codex-menu-trash"]);
    await app.click(await app.find('[data-testid="codex-menu-trash"]'));
    await waitFor(async () => JSON.stringify(await titles()) === '["keeper ann"]', { timeout: STEP, what: "the entry gone from the list" });
    await waitFor(() => !existsSync(file), { timeout: STEP, what: "the file gone from the codex folder" });
    const trashed = readdirSync(join(root, "trash"), { recursive: true }).filter((name) => String(name).endsWith(".md"));
    assert.ok(
      trashed.some((name) => readFileSync(join(root, "trash", String(name)), "utf8").includes(`\nid: ${id}\n`)),
      `the entry's file in the trash (found ${JSON.stringify(trashed)})`,
    );
    app.screenshot("codex-rows-02-trashed.png");
  });

  test("a double click opens the entry with its text taking the keyboard", async () => {
    const id = await entryRow("keeper ann");
    await app.doubleClick(await app.find(`[data-testid="codex-entry"][data-entry-id="${id}"]`, { timeout: STEP }));
    await app.find(`[data-testid="editor-host"][data-doc-id="${id}"]`, { timeout: STEP });
    await waitFor(async () => app.executeScript(`return !!document.activeElement?.closest('[data-testid="editor-text"]')`), {
      timeout: STEP,
      what: "the entry's text focused",
    });
  });
});
