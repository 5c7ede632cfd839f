// The plan and the pin boards in the window: a logline and a plot line set in the plan
// reach "vorin.yaml" beside the writer's own comment, and a board made in the window is
// a JSON Canvas file whose card text, written by hand as markup, shows only as text.

import assert from "node:assert/strict";
import { appendFileSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";

describe("the plan and the pin boards", { timeout: 180_000 }, () => {
  const home = freshHome();
  const base = mkdtempSync(join(tmpdir(), "vorin-e2e-plot-"));
  const root = join(base, "Harbour");
  let app;

  before(async () => {
    app = await start({ env: home });
    await createProject(app, root, "Harbour");
    appendFileSync(join(root, "vorin.yaml"), "# my own note\n");
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("the plan writes the logline and a plot line and keeps the writer's comment", async () => {
    await app.click(await app.find('[data-testid="open-plan"]', { timeout: STEP }));
    await app.type(await app.find('[data-testid="plan-logline"]', { timeout: STEP }), "A keeper finds a ship" + Keys.enter);
    await waitFor(() => readFileSync(join(root, "vorin.yaml"), "utf8").includes("logline: A keeper finds a ship"), {
      timeout: STEP,
      what: "the logline in vorin.yaml",
    });
    await app.type(await app.find('[data-testid="plan-new-plotline"]'), "Main line" + Keys.enter);
    const yaml = await waitFor(() => {
      const text = readFileSync(join(root, "vorin.yaml"), "utf8");
      return text.includes("id: main-line") ? text : null;
    }, { timeout: STEP, what: "the plot line in vorin.yaml" });
    assert.match(yaml, /# my own note/);
  });

  test("a board made in the window is a JSON Canvas file, and card markup shows as text", async () => {
    await app.click(await app.find('[data-testid="open-boards"]'));
    await app.type(await app.find('[data-testid="board-new-name"]', { timeout: STEP }), "Web" + Keys.enter);
    const file = join(root, "codex", "boards", "Web.canvas");
    await waitFor(() => existsSync(file), { timeout: STEP, what: "the board file" });
    assert.equal(readFileSync(file, "utf8"), '{\n  "nodes": [],\n  "edges": []\n}\n');

    writeFileSync(
      join(root, "codex", "boards", "Hand.canvas"),
      JSON.stringify({ nodes: [{ id: "n", type: "file", x: 0, y: 0, width: 200, height: 80, file: '<img src=x onerror="window.__pwned=1">' }] }),
    );
    await app.click(await app.find('[data-testid="open-plot"]'));
    await app.click(await app.find('[data-testid="open-boards"]'));
    await waitFor(
      () =>
        app.executeScript(`const b = [...document.querySelectorAll('[data-testid="boards"] .name')].find((b) => b.textContent.trim() === "Hand");
          if (!b) return false;
          b.click();
          return true;`),
      { timeout: STEP, what: "the hand-made board in the list" },
    );
    const caption = await waitFor(
      () => app.executeScript(`return document.querySelector('[data-testid="boards"] .caption')?.textContent ?? null`),
      { timeout: STEP, what: "the card's caption" },
    );
    assert.equal(caption, '<img src=x onerror="window.__pwned=1">');
    assert.equal(await app.executeScript(`return document.querySelectorAll('[data-testid="boards"] img').length`), 0);
    assert.equal(await app.executeScript("return window.__pwned ?? null"), null);
  });
});
