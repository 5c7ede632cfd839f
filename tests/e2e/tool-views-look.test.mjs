// The tool views in the desk's own look: Plan, Plot, Boards, Names, Family and Timeline, each
// in the light and the dark theme at 1440 x 900 and at 800 px wide, with a screenshot of each
// in build/test-artifacts/. No button or list box keeps the toolkit's own look, and the beat
// ruler's labels stay apart and inside the ruler; an empty plot grid takes the chapters as columns.

import assert from "node:assert/strict";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, test } from "node:test";

import { STEP, createProject, newNode } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";

const VIEWS = [
  ["plan", "plan"],
  ["plot", "plot-grid"],
  ["boards", "boards"],
  ["names", "names"],
  ["family", "family"],
  ["timeline", "timeline"],
];

function resize(app, width, height) {
  return app.command("POST", "/window/rect", { width, height });
}

// Buttons and list boxes in the view whose look is still the toolkit's: the same background,
// border and font as a bare button or select the page never styled.
function nativeControls(app, testid) {
  return app.executeScript(`
    const view = document.querySelector('[data-testid="${testid}"]');
    if (!view) return ["no view ${testid}"];
    const look = (el) => { const s = getComputedStyle(el); return [s.backgroundColor, s.borderTopStyle, s.borderTopColor, s.fontFamily].join("|"); };
    const bare = {};
    for (const tag of ["button", "select"]) {
      const el = document.createElement(tag);
      el.style.all = "revert";
      document.body.append(el);
      bare[tag] = look(el);
      el.remove();
    }
    return [...view.querySelectorAll("button, select")]
      .filter((el) => el.getClientRects().length > 0)
      .filter((el) => look(el) === bare[el.tagName.toLowerCase()])
      .map((el) => el.tagName.toLowerCase() + ": " + (el.textContent.trim().slice(0, 30) || el.getAttribute("aria-label") || el.className));`);
}

// The beat labels that touch another label or leave the ruler.
function rulerClashes(app) {
  return app.executeScript(`
    const ruler = document.querySelector('[data-testid="plot-ruler"]');
    if (!ruler) return ["no ruler"];
    const box = ruler.getBoundingClientRect();
    const beats = [...ruler.querySelectorAll('[data-testid="plot-beat"]')].map((b) => ({ name: b.textContent.trim(), r: b.getBoundingClientRect() }));
    if (beats.length < 2) return ["only " + beats.length + " beats"];
    const out = [];
    for (const a of beats) {
      if (a.r.left < box.left - 0.5 || a.r.right > box.right + 0.5 || a.r.top < box.top - 0.5 || a.r.bottom > box.bottom + 0.5) out.push(a.name + " leaves the ruler");
      for (const b of beats)
        if (a !== b && a.r.left < b.r.right && b.r.left < a.r.right && a.r.top < b.r.bottom && b.r.top < a.r.bottom) out.push(a.name + " overlaps " + b.name);
    }
    return out;`);
}

async function showView(app, view, testid) {
  await app.click(await app.find(`[data-testid="open-${view}"]`, { timeout: STEP }));
  await app.find(`[data-testid="${testid}"]`, { timeout: STEP });
}

describe("the tool views' look", { timeout: 300_000 }, () => {
  let app;
  after(async () => {
    if (app) await app.stop();
  });

  for (const [theme, gtk] of [["light", "Adwaita"], ["dark", "Adwaita:dark"]]) {
    test(`${theme}: every tool view on the desk's controls, the beat labels apart`, async () => {
      if (app) await app.stop();
      app = await start({ env: { ...freshHome(), GTK_THEME: gtk } });
      await resize(app, 1440, 900).catch(() => {});
      const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-views-")), "Views");
      await createProject(app, root, "Views");
      await newNode(app, "folder", "Chapter one");
      await newNode(app, "doc", "The harbour at dawn");

      // A structure with beats close together, so the ruler has labels to keep apart.
      await showView(app, "plan", "plan");
      await app.executeScript(`
        const s = document.querySelector('[data-testid="plan-structure"]');
        s.value = "save-the-cat";
        s.dispatchEvent(new Event("change", { bubbles: true }));`);
      await showView(app, "plot", "plot-grid");
      await app.find('[data-testid="plot-beat"]', { timeout: STEP });
      // The empty grid offers the chapters as its columns.
      await app.click(await app.find('[data-testid="plot-use-chapters"]', { timeout: STEP }));
      await waitFor(
        () => app.executeScript(`return [...document.querySelectorAll('[data-testid="plot-grid"] thead th')].some((th) => th.textContent.includes("Chapter one"))`),
        { timeout: STEP, what: "the chapter as a column" },
      );

      for (const width of [1440, 800]) {
        await resize(app, width, 900);
        for (const [view, testid] of VIEWS) {
          await showView(app, view, testid);
          if (view === "names") await app.find('[data-testid="names-culture"]', { timeout: STEP });
          if (view === "plot") {
            const clashes = await waitFor(async () => {
              const got = await rulerClashes(app);
              return got.length === 0 ? got : null;
            }, { timeout: 5_000, what: "the beat labels laid out" }).catch(() => rulerClashes(app));
            assert.deepEqual(clashes, [], `${theme} ${width}: the beat ruler`);
          }
          assert.deepEqual(await nativeControls(app, testid), [], `${theme} ${width}: native controls in ${view}`);
          app.screenshot(`views-${view}-${theme}-${width}.png`);
        }
      }
    });
  }
});
