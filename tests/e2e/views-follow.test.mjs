// Views follow what the writer chooses: a document chosen in the binder while a tool view
// (Plan, Plot, Boards, Timeline, Names, Family, AI) fills the centre takes its place, also when
// it was the document chosen before the view opened.

import assert from "node:assert/strict";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, openScene, row } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

const VIEWS = ["plan", "plot", "boards", "timeline", "names", "family", "assistant"];

describe("views follow the writer's choice", { timeout: 180_000 }, () => {
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-views-")), "Harbour");
  let app;
  let first;
  let second;

  before(async () => {
    app = await start({ env: freshHome() });
    await createProject(app, root, "Harbour");
    first = await newNode(app, "doc", "Dawn");
    second = await newNode(app, "doc", "Dusk");
  });

  after(async () => {
    if (app) await app.stop();
  });

  const editorShows = (id) => app.find(`[data-testid="editor-host"][data-doc-id="${id}"]`, { timeout: STEP });

  for (const view of VIEWS) {
    test(`a document chosen in the binder takes the place of ${view}`, async () => {
      await openScene(app, first);
      await app.click(await app.find(`[data-testid="open-${view}"]`, { timeout: STEP }));
      await waitFor(async () => (await app.findAll('[data-testid="editor-host"]')).length === 0, {
        timeout: STEP,
        what: `the ${view} view in the centre`,
      });
      // Another document, then the one chosen before the view opened.
      await app.click(await row(app, second));
      await editorShows(second);
      await app.click(await app.find(`[data-testid="open-${view}"]`));
      await waitFor(async () => (await app.findAll('[data-testid="editor-host"]')).length === 0, { timeout: STEP, what: `${view} again` });
      await app.click(await row(app, second));
      await editorShows(second);
      assert.equal(await app.executeScript(`return document.querySelector('[data-testid="open-${view}"]').classList.contains("on")`), false);
    });
  }
});
