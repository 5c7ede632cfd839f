// Importing in the real window: from the start screen a Markdown folder becomes a new
// project; the sheet shows the report's counts and issues, and the new project opens.
// A refusal shows its sentence and changes nothing.

import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, coreOutline } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

describe("import sheet", { timeout: 180_000 }, () => {
  const home = freshHome();
  const place = mkdtempSync(join(tmpdir(), "vorin-e2e-import-"));
  const source = join(place, "notes");
  let app;

  before(async () => {
    mkdirSync(join(source, "Part One"), { recursive: true });
    writeFileSync(join(source, "Part One", "01 - Harbour.md"), "---\ntitle: Harbour\n---\n# Harbour\n\nThe boats came in.\n");
    writeFileSync(join(source, "Part One", "02 - Market.md"), "See [[Harbour]].\n");
    writeFileSync(join(source, "todo.txt"), "later");
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  const textOf = (testid) =>
    app.executeScript(`return document.querySelector('[data-testid="' + arguments[0] + '"]')?.textContent ?? null;`, [testid]);

  async function runImport(dest) {
    await app.click(await app.find('[data-testid="start-import"]', { timeout: STEP }));
    await app.click(await app.find('[data-testid="import-kind-markdown"]', { timeout: STEP }));
    await app.executeScript("window.__vorinTest.answerDialogs([arguments[0], arguments[1]])", [source, dest]);
    await app.click(await app.find('[data-testid="import-choose-source"]'));
    await waitFor(async () => (await textOf("import-source")) === source, { timeout: STEP, what: "the chosen source" });
    await app.click(await app.find('[data-testid="import-choose-dest"]'));
    await waitFor(async () => (await textOf("import-dest")) === dest, { timeout: STEP, what: "the chosen destination" });
    await app.click(await app.find('[data-testid="import-start"]'));
  }

  test("a refusal shows its sentence and writes nothing", async () => {
    const inside = join(source, "inside");
    await runImport(inside);
    await app.find('[data-testid="import-refusal"]', { timeout: STEP });
    assert.equal(await textOf("import-refusal"), "the new project can't go inside the source, or the source inside it");
    assert.equal(existsSync(inside), false);
    await app.click(await app.find('[data-testid="import-cancel"]'));
  });

  test("imports a Markdown folder, shows the report and opens the project", async () => {
    const dest = join(place, "Harbour Town");
    await runImport(dest);
    await app.find('[data-testid="import-done"]', { timeout: STEP });
    const counts = await textOf("import-counts");
    assert.match(counts, /2 scenes/);
    assert.match(counts, /1 folder/);
    const kinds = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid="import-issues"]')].map((s) => s.dataset.kind);`,
    );
    assert.deepEqual(kinds, ["skipped", "wiki_links"]);
    // A file left out is listed by its name, with the reason in words.
    const skipped = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid="import-issues"][data-kind="skipped"] li')].map((li) => li.textContent);`,
    );
    assert.deepEqual(skipped, ["todo.txt: not a Markdown file"]);
    assert.ok(existsSync(join(dest, ".vorin", "import-report.md")));
    app.screenshot("import-01-report.png");
    await app.click(await app.find('[data-testid="import-close"]'));
    await app.find('[data-testid="binder"]', { timeout: STEP });
    assert.deepEqual(await coreOutline(app), [{ "Part One": ["Harbour", "Market"] }]);
    // The scene's own title heading went with the import: the compile sets the title once.
    const harbour = (await app.invoke("binder_tree")).value.manuscript.children[0].children[0];
    const read = await app.invoke("doc_read", { id: harbour.id });
    assert.equal(read.value.body, "The boats came in.\n");
    // The project menu offers the import too, with a project open.
    await app.click(await app.find('[data-testid="project-menu"]'));
    await app.click(await app.find('[data-testid="row-menu"] [data-testid="project-menu-import"]', { timeout: STEP }));
    await app.find('[data-testid="import-sheet"]', { timeout: STEP });
    await app.click(await app.find('[data-testid="import-cancel"]', { timeout: STEP }));
  });
});
