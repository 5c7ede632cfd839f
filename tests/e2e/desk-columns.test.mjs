// The desk in a 1440 x 900 window: a query is edited in a sheet whose Save stays inside the
// window, the statistics open as a view of their own in the centre with the goals in reach,
// and the right column holds the inspector alone (research and collections sit in the left one).

import assert from "node:assert/strict";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, onTop, row, rowMenu } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

// Where the element with this test id lies, and the window's own size.
function placeOf(app, testid) {
  return app.executeScript(
    `const el = document.querySelector('[data-testid="' + arguments[0] + '"]');
     if (!el) return null;
     const b = el.getBoundingClientRect();
     return { top: b.top, bottom: b.bottom, left: b.left, right: b.right, width: innerWidth, height: innerHeight };`,
    [testid],
  );
}

describe("the desk's columns at 1440 x 900", { timeout: 120_000 }, () => {
  const home = freshHome();
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-columns-")), "Harbour");
  let app;

  before(async () => {
    app = await start({ env: home });
    await app.command("POST", "/window/rect", { width: 1440, height: 900 });
    await createProject(app, root, "Harbour");
    await newNode(app, "doc", "Storm");
    await waitFor(async () => (await app.executeScript("return innerHeight")) >= 850, { timeout: STEP, what: "the window at 900 high" });
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("a new query's sheet keeps its Save inside the window, and Save saves", async () => {
    await app.click(await app.find('[data-testid="collection-new-smart"]', { timeout: STEP }));
    await app.find('[data-testid="collection-sheet"]', { timeout: STEP });
    // A few filter rows make the form taller than the window would hold.
    for (let i = 0; i < 8; i++) await app.click(await app.find('[data-testid="collection-sheet"] .link'));
    const save = await placeOf(app, "collection-save");
    assert.ok(save.top >= 0 && save.bottom <= save.height, `Save lies at ${save.top}..${save.bottom} of ${save.height}`);
    assert.ok(await onTop(app, "collection-save"), "nothing covers Save");
    await app.click(await app.find('[data-testid="collection-save"]'));
    await waitFor(async () => (await app.findAll('[data-testid="collection-sheet"]')).length === 0, { timeout: STEP, what: "the sheet to close" });
    await app.find('[data-testid="collection-item"]', { timeout: STEP });
  });

  test("the statistics open in the centre and show the goals", async () => {
    await app.click(await app.find('[data-testid="stats-open"]', { timeout: STEP }));
    await app.find('[data-testid="stats"]', { timeout: STEP });
    const inCentre = await app.executeScript(`return !!document.querySelector('[data-testid="stats"]').closest('.centre')`);
    assert.ok(inCentre, "the statistics are a view in the centre");
    for (const goal of ["target-project", "target-session", "targets-save"]) {
      const place = await placeOf(app, goal);
      assert.ok(place && place.bottom <= place.height, `${goal} lies inside the window`);
      assert.ok(await onTop(app, goal), `nothing covers ${goal}`);
    }
  });

  test("the right column holds the inspector alone; research and collections are in the left", async () => {
    const column = await app.executeScript(
      `const aside = document.querySelector('[data-testid="inspector-column"]');
       return aside ? [...aside.children].map((c) => c.dataset.testid ?? c.tagName) : null;`,
    );
    assert.deepEqual(column, ["inspector"]);
    const left = await app.executeScript(
      `const aside = document.querySelector('aside.binder');
       return ["research", "collections", "rounds"].filter((id) => aside?.querySelector('[data-testid="' + id + '"]'));`,
    );
    assert.deepEqual(left, ["research", "collections", "rounds"]);
  });

  test("a binder longer than its room scrolls, and every row's menu button can still be pressed", async () => {
    let last;
    for (let i = 1; i <= 22; i++) last = await newNode(app, "doc", `Tide ${i}`);
    const overflows = await app.executeScript(`const s = document.querySelector('aside.binder .scroll'); return s.scrollHeight > s.clientHeight;`);
    assert.ok(overflows, "the tree is longer than the binder's room");
    await app.click(await row(app, last));
    const covered = await app.executeScript(
      `const scroll = document.querySelector('aside.binder .scroll');
       const box = scroll.getBoundingClientRect();
       return [...scroll.querySelectorAll('[data-testid="binder-row"]')]
         .filter((r) => { const b = r.getBoundingClientRect(); return b.top >= box.top && b.bottom <= box.bottom; })
         .filter((r) => { const m = r.querySelector('[data-testid="binder-row-menu"]').getBoundingClientRect();
                          const hit = document.elementFromPoint(m.left + m.width / 2, m.top + m.height / 2);
                          return !hit || !r.contains(hit); })
         .map((r) => r.textContent.trim());`,
    );
    assert.deepEqual(covered, [], "no row's menu button lies under the scroll bar");
    await rowMenu(app, last, "menu-rename");
    await app.find('[data-testid="binder-rename-input"]', { timeout: STEP });
  });
});
