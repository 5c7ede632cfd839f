// Names of codex entries in the editor: an entry placed as a file, its name typed in a
// scene, the name marked in the text, and its card (with the scene that mentions it) shown
// while the pointer rests on it, and the scene listed on the entry's sheet.

import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, openScene, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

describe("names of codex entries in the editor", { timeout: 180_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-mentions-")), "Harbour");
  let app;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("a name typed in a scene is marked, and its card lists the scene", async () => {
    await createProject(app, root, "Harbour");
    await app.press(Keys.control, "w");
    await app.find('[data-testid="start-screen"]', { timeout: STEP });
    mkdirSync(join(root, "codex", "characters"), { recursive: true });
    writeFileSync(
      join(root, "codex", "characters", "mira.md"),
      "---\nid: mira1\ntitle: Mira\nsummary: Keeps the light.\naliases: [the keeper]\ntint: koke\n---\n",
    );
    await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [root]);
    await app.click(await app.find('[data-testid="start-open"]', { timeout: STEP }));
    await app.find('[data-testid="binder"]', { timeout: STEP });

    const scene = await newNode(app, "doc", "Dawn");
    await openScene(app, scene);
    await typeInEditor(app, "Mira climbed the stairs. Miranda slept.");
    const mark = await app.find(".cm-mention", { timeout: STEP });
    assert.equal(await app.text(mark), "Mira");
    assert.equal((await app.findAll(".cm-mention")).length, 1, "Miranda is another name");
    // Underlined, dotted, in the entry's own colour, as the engine computes it.
    const look = await app.executeScript(
      `const mark = document.querySelector(".cm-mention");
       const style = getComputedStyle(mark);
       const probe = document.createElement("span");
       probe.style.color = "var(--ink-koke)";
       document.body.append(probe);
       const ink = getComputedStyle(probe).color;
       probe.remove();
       return { line: style.textDecorationLine, style: style.textDecorationStyle, color: style.textDecorationColor, ink };`,
    );
    assert.equal(look.line, "underline");
    assert.equal(look.style, "dotted");
    assert.equal(look.color, look.ink, "the mark takes the entry's tint");
    await waitSaved(app, "the scene");
    app.screenshot("mentions-01-marked.png");

    // The pointer rests on the name: the entry's card, with the scene that mentions it.
    await app.command("POST", "/actions", {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions: [
            { type: "pointerMove", duration: 0, origin: { [ELEMENT]: mark }, x: 0, y: 0 },
            { type: "pointerMove", duration: 200, origin: { [ELEMENT]: mark }, x: 2, y: 0 },
          ],
        },
      ],
    });
    const card = await app.find('[data-testid="mention-card"]', { timeout: STEP });
    await waitFor(async () => /Dawn/.test(await app.text(card)), { timeout: STEP, what: "the scene in the card" });
    assert.match(await app.text(card), /Keeps the light\./);
    app.screenshot("mentions-02-card.png");

    // The entry's sheet lists the scene among the places that mention it.
    const shelf = '[data-testid="codex-shelf"][data-kind="character"]';
    await app.click(await app.find(`${shelf} [data-testid="codex-shelf-toggle"]`, { timeout: STEP }));
    await app.click(await app.find(`${shelf} [data-testid="codex-entry"]`, { timeout: STEP }));
    await app.find('[data-testid="codex-sheet"]', { timeout: STEP });
    await waitFor(async () => (await app.findAll('[data-testid="mentioned-in-doc"]')).length === 1, {
      timeout: STEP,
      what: "the scene in the sheet's mentions",
    });
    assert.match(await app.text(await app.find('[data-testid="mentioned-in-doc"]')), /Dawn/);
    app.screenshot("mentions-03-sheet.png");
  });
});
