// The plan and the pin boards in the window: a logline and a plot line set in the plan
// reach "vorin.yaml" beside the writer's own comment, and a board made in the window is
// a JSON Canvas file whose card text, written by hand as markup, shows only as text; a
// file card shows a scene chosen by its name, and connections go by the cards' titles.

import assert from "node:assert/strict";
import { appendFileSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, focused, newNode, nodeOnDisk } from "./desk-helpers.mjs";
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

  test("a file card shows a chosen scene, and a connection has an arrow head and the cards' titles", async () => {
    const sceneId = await newNode(app, "doc", "Arrival at the harbour");
    const { node: scene } = await nodeOnDisk(app, root, sceneId);
    await app.click(await app.find('[data-testid="open-boards"]'));
    await app.type(await app.find('[data-testid="board-new-name"]', { timeout: STEP }), "Ties" + Keys.enter);
    const file = join(root, "codex", "boards", "Ties.canvas");
    await waitFor(() => existsSync(file), { timeout: STEP, what: "the board file" });

    // Rename moves the keyboard into the name field; Escape leaves the name as it was.
    await app.click(await app.find('[data-testid="boards"] li.open button[aria-label="Rename"]', { timeout: STEP }));
    await waitFor(async () => (await focused(app)) === "input#board-rename", { timeout: STEP, what: "the focus in the name field" });
    await app.press(Keys.escape);

    // The tools name what they add and the kinds of connection in words, not by their ids.
    assert.equal(await app.text(await app.find('[data-testid="board-add-text"]')), "Add a text card");
    assert.deepEqual(
      await app.executeScript(`return [...document.querySelectorAll('select[aria-label="Kind of connection"] option')].map((o) => o.textContent.trim())`),
      ["Ally", "Secret", "Tension", "Other"],
    );
    await app.click(await app.find('[data-testid="board-add-text"]'));
    await app.type(await app.find('[data-testid="boards"] .card.text textarea', { timeout: STEP }), "Ann the keeper");
    await app.click(await app.find('[data-testid="board-add-file"]'));
    const choice = await app.find(`[data-testid="board-file-picker"] button[data-path="${scene.path}"]`, { timeout: STEP });
    assert.equal(await app.text(choice), "Arrival at the harbour");
    await app.click(choice);
    const caption = await app.find('[data-testid="boards"] .card.file .caption', { timeout: STEP });
    assert.equal(await app.text(caption), "Arrival at the harbour");
    const overlap = await app.executeScript(`const [a, b] = [...document.querySelectorAll('[data-testid="boards"] .card')].map((c) => c.getBoundingClientRect());
      return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;`);
    assert.equal(overlap, false, "the new card covers the other");

    await app.click(caption);
    await app.click(await app.find('[data-testid="board-connect"]'));
    const hint = await app.find('[data-testid="board-connect-hint"]', { timeout: STEP });
    assert.equal(await app.text(hint), "Choose the card to connect to (Escape cancels)");
    await app.press(Keys.escape);
    await waitFor(async () => (await app.findAll('[data-testid="board-connect-hint"]')).length === 0, { timeout: STEP, what: "the hint gone" });
    await app.click(await app.find('[data-testid="board-connect"]'));
    await app.find('[data-testid="board-connect-hint"]', { timeout: STEP });
    await app.click(await app.find('[data-testid="boards"] .card.text'));

    const arrow = await waitFor(
      () =>
        app.executeScript(`const line = document.querySelector('[data-testid="boards"] line.edge');
          if (!line) return null;
          const id = (line.getAttribute("marker-end") ?? "").replace(/^url[(]#/, "").replace(/[)]$/, "");
          const head = id && document.getElementById(id)?.querySelector("path");
          return head ? { fill: getComputedStyle(head).fill, stroke: getComputedStyle(line).stroke } : { fill: null, marker: line.getAttribute("marker-end") };`),
      { timeout: STEP, what: "the connection's line" },
    );
    assert.ok(arrow.fill, "the line has an arrow head: " + JSON.stringify(arrow));
    assert.equal(arrow.fill, arrow.stroke, "the arrow head has the line's colour");
    const label = await app.find('[data-testid="board-edge-label"] span', { timeout: STEP });
    assert.equal(await app.text(label), "Arrival at the harbour → Ann the keeper");

    const saved = await waitFor(() => {
      const board = JSON.parse(readFileSync(file, "utf8"));
      return board.edges.length === 1 ? board : null;
    }, { timeout: STEP, what: "the connection saved" });
    const files = saved.nodes.filter((n) => n.type === "file");
    assert.deepEqual(files.map((n) => n.file), [scene.path]);
    app.screenshot("boards-connected.png");
  });
});
