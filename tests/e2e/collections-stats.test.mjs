// Collections in the binder and the statistics view in the window: a smart collection
// made with the query editor lists the documents it finds, a hand-made list takes the
// chosen document, both stand in collections.yaml; the statistics view shows the chart
// and streaks, and goals set there are written to vorin.yaml.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, retype, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

function textOf(app, testid) {
  return app.executeScript(`return document.querySelector('[data-testid="${testid}"]')?.textContent?.trim() ?? ""`);
}

function memberTitles(app) {
  return app.executeScript(
    `return [...document.querySelectorAll('[data-testid="collection-members"] li')].map((li) => li.textContent.replace(/[↑↓−]/g, "").trim());`,
  );
}

describe("collections and statistics", { timeout: 180_000 }, () => {
  const home = freshHome();
  const base = mkdtempSync(join(tmpdir(), "vorin-e2e-collections-"));
  const root = join(base, "Harbour");
  let app;

  before(async () => {
    app = await start({ env: home });
    await createProject(app, root, "Harbour");
    await newNode(app, "doc", "Storm");
    await typeInEditor(app, "The storm broke.");
    await waitSaved(app, "the storm scene");
    await newNode(app, "doc", "Calm");
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("a smart collection finds the documents holding its text", async () => {
    await app.click(await app.find('[data-testid="collection-new-smart"]', { timeout: STEP }));
    await retype(app, await app.find('[data-testid="collection-name"]', { timeout: STEP }), "Storms");
    await retype(app, await app.find('[data-testid="collection-text"]'), "storm");
    await app.click(await app.find('[data-testid="collection-preview"]'));
    await waitFor(async () => /^1 document$/.test(await textOf(app, "collection-preview-result")), {
      timeout: STEP,
      what: "the preview's count",
    });
    await app.click(await app.find('[data-testid="collection-save"]'));
    const item = await app.find('[data-testid="collection-item"]', { timeout: STEP });
    await app.click(item);
    await waitFor(async () => JSON.stringify(await memberTitles(app)) === JSON.stringify(["Storm"]), {
      timeout: STEP,
      what: "the smart collection's documents",
    });
    const text = readFileSync(join(root, "collections.yaml"), "utf8");
    assert.match(text, /^- \{ id: [a-z0-9]{8}, name: Storms, kind: smart, query: \{ text: storm \} \}\n$/);
  });

  test("a hand-made list takes the chosen document", async () => {
    await app.click(await app.find('[data-testid="collection-new-list"]'));
    // The proposed name is selected in its field: what the writer types replaces it.
    await app.find('[data-testid="collection-name"]', { timeout: STEP });
    await waitFor(() => app.executeScript(`return document.activeElement?.dataset.testid === "collection-name"`), { timeout: STEP, what: "the name field to take the keys" });
    await app.keystrokes("Picks");
    assert.equal(await app.executeScript(`return document.querySelector('[data-testid="collection-name"]').value`), "Picks");
    await app.click(await app.find('[data-testid="collection-save"]'));
    await waitFor(async () => (await app.findAll('[data-testid="collection-item"]')).length === 2, {
      timeout: STEP,
      what: "the second collection",
    });
    // "Calm" is the chosen document: the list's add button takes it.
    await app.executeScript(
      `const items = [...document.querySelectorAll('[data-testid="collection-item"]')];
       items[1].closest('li').querySelector('button[aria-label="Add the chosen document"]').click();`,
    );
    await waitFor(() => /name: Picks, kind: manual, items: \[[a-z0-9]{8}\]/.test(readFileSync(join(root, "collections.yaml"), "utf8")), {
      timeout: STEP,
      what: "the document in the saved list",
    });
  });

  test("the statistics view shows the chart and keeps the goals", async () => {
    await app.click(await app.find('[data-testid="stats-open"]', { timeout: STEP }));
    await app.find('[data-testid="stats-chart"]', { timeout: STEP });
    await waitFor(async () => /Writing streak: (?:1 day|(?!1 )\d+ days) /.test(await textOf(app, "stats-streaks")), {
      timeout: STEP,
      what: "the streaks",
    });
    await retype(app, await app.find('[data-testid="target-project"]'), "80000");
    await retype(app, await app.find('[data-testid="target-session"]'), "500");
    await app.click(await app.find('[data-testid="targets-save"]'));
    await waitFor(() => /project: 80000/.test(readFileSync(join(root, "vorin.yaml"), "utf8")), {
      timeout: STEP,
      what: "the goals in vorin.yaml",
    });
    assert.match(readFileSync(join(root, "vorin.yaml"), "utf8"), /session: 500/);
    await app.find('[data-testid="stats-progress-session"]', { timeout: STEP });
  });
});
