// The codex in the binder, with real clicks and keys: a character made from the
// binder's codex group, one of its fields changed on its sheet, and the change in the
// entry's file on disk.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";

const ONE_PIXEL_PNG = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

describe("codex entries from the binder", { timeout: 180_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-codex-")), "Harbour");
  let app;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("a character made in the binder, its summary edited on its sheet, is on disk", async () => {
    await createProject(app, root, "Harbour");
    await app.click(await app.find('[data-testid="codex-shelf"][data-kind="character"] [data-testid="codex-new-entry"]', { timeout: STEP }));
    await app.type(await app.find('[data-testid="codex-new-title"]', { timeout: STEP }), "Ann Vale" + Keys.enter);

    // The new entry is listed under its kind, and its sheet is open.
    const entries = () =>
      app.executeScript(`return [...document.querySelectorAll('[data-testid="codex-shelf"][data-kind="character"] [data-testid="codex-entry"]')].map((e) => e.textContent.trim())`);
    await waitFor(async () => JSON.stringify(await entries()) === '["Ann Vale"]', { timeout: STEP, what: "the entry under Characters" });
    app.screenshot("codex-01-new-entry.png");
    await app.find('[data-testid="codex-sheet"]', { timeout: STEP });
    await waitFor(async () => (await app.text(await app.find('[data-testid="codex-sheet-title"]'))) === "Ann Vale", {
      timeout: STEP,
      what: "the sheet's title",
    });
    const file = join(root, "codex", "characters", "Ann Vale.md");
    assert.match(readFileSync(file, "utf8"), /^---\nid: \w+\ntitle: Ann Vale\nkind: character\n/);

    await app.type(await app.find('[data-testid="codex-summary"]'), "A lighthouse keeper");
    await app.type(await app.find('[data-testid="codex-aliases"]'), "Annie");
    await app.click(await app.find('[data-testid="codex-save"]'));
    await app.find('[data-testid="codex-saved"]', { timeout: STEP });
    await waitFor(() => readFileSync(file, "utf8").includes("summary: A lighthouse keeper\n"), {
      timeout: STEP,
      what: "the summary in the entry's file",
    });
    const text = readFileSync(file, "utf8");
    assert.match(text, /kind: character\naliases: \[Annie\]\nsummary: A lighthouse keeper\n/);
    assert.match(text, /## Appearance/, "the body came from the character template");
    app.screenshot("codex-02-saved.png");
  });

  test("an entry opens as a document: its body in the editor, its fields written from the sheet beside it", async () => {
    const file = join(root, "codex", "characters", "Ann Vale.md");
    const id = readFileSync(file, "utf8").match(/\nid: (\w+)\n/)[1];
    // The body, the template's sections, is the writer's text in the editor.
    await app.find(`[data-testid="editor-host"][data-doc-id="${id}"]`, { timeout: STEP });
    await waitFor(async () => (await app.executeScript(`return document.querySelector('[data-testid="editor-text"]').textContent`)).includes("Appearance"), {
      timeout: STEP,
      what: "the template's sections in the editor",
    });
    await typeInEditor(app, Keys.enter + "She keeps the light.");
    await waitSaved(app, "the entry's body");
    await waitFor(() => readFileSync(file, "utf8").includes("She keeps the light."), { timeout: STEP, what: "the body in the file" });

    // The template's fields can be filled in on the sheet, which stands beside the text.
    const field = await app.find('[data-testid="codex-sheet"] [data-testid="codex-field-occupation"]', { timeout: STEP });
    await app.click(field);
    await app.type(field, "Keeper" + Keys.enter);
    await waitFor(() => /\nmeta:\n(?: {2}.*\n)* {2}occupation: Keeper\n/.test(readFileSync(file, "utf8")), { timeout: STEP, what: "the field in the front matter" });
    assert.match(readFileSync(file, "utf8"), /\n## Notes\n\nShe keeps the light\.$/, "the body stays, the new paragraph after a blank line");
    app.screenshot("codex-02b-entry-as-document.png");

    // The portrait is chosen with the file chooser; it joins the project's pictures.
    const picture = join(root, "..", "ann.png");
    writeFileSync(picture, Buffer.from(ONE_PIXEL_PNG, "base64"));
    await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [picture]);
    await app.click(await app.find('[data-testid="codex-portrait-choose"]'));
    await waitFor(async () => /^_assets\//.test(await app.executeScript(`return document.querySelector('[data-testid="codex-portrait"]').value`)), {
      timeout: STEP,
      what: "the chosen picture as the portrait",
    });
    await app.click(await app.find('[data-testid="codex-save"]'));
    await waitFor(() => /\nportrait: _assets\/[^\n]+\.png\n/.test(readFileSync(file, "utf8")), { timeout: STEP, what: "the portrait in the entry's file" });
    await app.find('[data-testid="codex-portrait-image"]', { timeout: STEP });
  });

  test("a kind of the writer's own, made from the codex's header, takes an entry in its own folder", async () => {
    await app.click(await app.find('[data-testid="codex-new-kind"]', { timeout: STEP }));
    await app.type(await app.find('[data-testid="codex-kind-name"]', { timeout: STEP }), "Secret Societies");
    await app.click(await app.find('[data-testid="ink-koke"]'));
    await app.click(await app.find('[data-testid="codex-kind-save"]'));
    const shelf = '[data-testid="codex-shelf"][data-kind="custom:secret-societies"]';
    await app.click(await app.find(`${shelf} [data-testid="codex-new-entry"]`, { timeout: STEP }));
    await app.type(await app.find(`${shelf} [data-testid="codex-new-title"]`, { timeout: STEP }), "The Lamp Guild" + Keys.enter);
    const file = join(root, "codex", "custom", "secret-societies", "The Lamp Guild.md");
    await waitFor(() => {
      try {
        return /kind: custom\n/.test(readFileSync(file, "utf8"));
      } catch {
        return false;
      }
    }, { timeout: STEP, what: "the entry in the kind's folder" });
    assert.match(readFileSync(join(root, "vorin.yaml"), "utf8"), /codex_kinds:\n  - \{ id: secret-societies, name: Secret Societies, color: koke \}\n/);
    app.screenshot("codex-03-own-kind.png");
  });
});
