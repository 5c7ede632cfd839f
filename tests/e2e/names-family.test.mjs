// Names and families with real clicks: names drawn for a culture, one made a
// character; a father suggested for it, picked into a plan and made in one step;
// the tree showing both, and a node opening its entry.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";

/** Sets a <select> by its test id and lets the page hear the change. */
function choose(app, testid, value) {
  return app.executeScript(
    `const s = document.querySelector('[data-testid="${testid}"]'); s.value = arguments[0]; s.dispatchEvent(new Event("change", { bubbles: true }));`,
    [value],
  );
}

describe("names and families", { timeout: 240_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-family-")), "Kin");
  const characters = join(root, "codex", "characters");
  let app;

  before(async () => {
    app = await start({ env: home });
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("a drawn name becomes a character, and its father is made from a suggestion", async () => {
    await createProject(app, root, "Kin");
    await app.click(await app.find('[data-testid="open-names"]', { timeout: STEP }));
    await app.find('[data-testid="names-culture"][data-code="ja"]', { timeout: STEP });
    // Only Japanese: names come with their native script.
    await app.executeScript(
      `for (const box of document.querySelectorAll('[data-testid="names-culture"]')) if (box.checked !== (box.dataset.code === "ja")) box.click();`,
    );
    await app.click(await app.find('[data-testid="names-draw"]'));
    await waitFor(async () => (await app.executeScript(`return document.querySelectorAll('[data-testid="names-result"]').length`)) > 0, {
      timeout: STEP,
      what: "the names drawn",
    });
    assert.equal(await app.executeScript(`return document.querySelector('[data-testid="names-result"] .native')?.getAttribute("dir")`), "auto");
    app.screenshot("family-01-names.png");
    await app.click(await app.find('[data-testid="names-result"] [data-testid="names-make"]'));
    await waitFor(() => readdirSync(characters).length === 1, { timeout: STEP, what: "the character's file" });

    await app.click(await app.find('[data-testid="open-family"]', { timeout: STEP }));
    const person = await app.executeScript(`return document.querySelector('[data-testid="family-person"] option:nth-child(2)').value`);
    await choose(app, "family-person", person);
    await app.find('[data-testid="family-role"]', { timeout: STEP });
    await choose(app, "family-role", "father");
    await app.click(await app.find('[data-testid="family-suggest"]'));
    await app.click(await app.find('[data-testid="family-pick"]', { timeout: STEP }));
    await app.find('[data-testid="family-plan"]', { timeout: STEP });
    app.screenshot("family-02-plan.png");
    await app.click(await app.find('[data-testid="family-create"]'));
    const read = () => readdirSync(characters).map((f) => readFileSync(join(characters, f), "utf8"));
    // The person's own file is written after the new entries.
    await waitFor(() => read().length === 2 && read().every((t) => t.includes("\nfamily: ")), {
      timeout: STEP,
      what: "both files with their family lines",
    });

    const texts = read();
    const child = texts.find((t) => t.includes(`id: ${person}\n`));
    assert.match(child, /\nfamily: \[\{ relation: child, of: \w+ \}\]\n/);
    const father = texts.find((t) => t !== child);
    assert.match(father, new RegExp(`\\nfamily: \\[\\{ relation: father, of: ${person} \\}\\]\\n`));

    // The tree: the father above the child; the child's node opens its entry.
    await waitFor(async () => (await app.executeScript(`return document.querySelectorAll('[data-testid="family-node"]').length`)) === 2, {
      timeout: STEP,
      what: "two nodes in the tree",
    });
    const tops = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid="family-node"]')].map((n) => [n.dataset.entryId, parseFloat(n.style.top)])`,
    );
    const top = Object.fromEntries(tops);
    assert.ok(top[person] > Math.min(...Object.values(top)), "the child stands below its father");
    app.screenshot("family-03-tree.png");
    await app.click(await app.find(`[data-testid="family-node"][data-entry-id="${person}"]`));
    await app.find('[data-testid="codex-sheet"]', { timeout: STEP });
  });

  test("a family grows around a character made by hand: its name parts come from its title", async () => {
    await app.click(await app.find('[data-testid="codex-shelf"][data-kind="character"] [data-testid="codex-new-entry"]', { timeout: STEP }));
    await app.type(await app.find('[data-testid="codex-new-title"]', { timeout: STEP }), "Ann Vale" + Keys.enter);
    const person = await waitFor(
      () => app.executeScript(`return [...document.querySelectorAll('[data-testid="codex-entry"]')].find((e) => e.textContent.trim() === "Ann Vale")?.dataset.entryId ?? null`),
      { timeout: STEP, what: "the hand-made character" },
    );
    if (!(await app.executeScript(`return document.querySelector('[data-testid="family-panel"]') !== null`))) {
      await app.click(await app.find('[data-testid="open-family"]', { timeout: STEP }));
    }
    await app.find('[data-testid="family-person"]', { timeout: STEP });
    await choose(app, "family-person", person);
    await app.find('[data-testid="family-from-title"]', { timeout: STEP });
    await waitFor(() => app.executeScript(`return document.querySelector('[data-testid="family-culture"]')?.options.length > 0`), {
      timeout: STEP,
      what: "the cultures to choose from",
    });
    await choose(app, "family-role", "sibling");
    await app.click(await app.find('[data-testid="family-suggest"]'));
    await app.find('[data-testid="family-pick"]', { timeout: STEP });
    const errors = await app.executeScript(`return [...document.querySelectorAll('[data-testid="notice"][data-tone="error"]')].map((n) => n.textContent).join("|")`);
    assert.equal(errors, "", "no refusal for a missing name");
    app.screenshot("family-04-hand-made.png");
  });
});
