// How the desk looks and reads, in English on a light desktop and in Indonesian on a dark
// one: the contrast of the secondary texts measured from the computed colours, placeholders
// weaker than text, the panes folding in a narrow window, the counts following the editor,
// the row menu in Indonesian, and screenshots of each state in build/test-artifacts/.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, test } from "node:test";

import { STEP, createProject, indonesianLocale, newNode, nodeOnDisk, openScene, replaceBodyElsewhere, retype, row, saveState, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { Keys, sleep, start, waitFor } from "./harness.mjs";

// The secondary texts of the desk and the contrast of each against what lies behind it
// (backgrounds with alpha composited up to the page), by WCAG's formula.
function secondaryContrasts(app) {
  return app.executeScript(`
    const parse = (c) => { const m = c.match(/[\\d.]+/g).map(Number); return { r: m[0], g: m[1], b: m[2], a: m.length > 3 ? m[3] : 1 }; };
    const over = (top, under) => ({ r: top.r * top.a + under.r * (1 - top.a), g: top.g * top.a + under.g * (1 - top.a), b: top.b * top.a + under.b * (1 - top.a), a: 1 });
    const lum = (c) => { const f = (v) => { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; }; return 0.2126 * f(c.r) + 0.7152 * f(c.g) + 0.0722 * f(c.b); };
    const contrast = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
    const behind = (el) => {
      const layers = [];
      for (let e = el; e; e = e.parentElement) layers.push(parse(getComputedStyle(e).backgroundColor));
      let bg = { r: 255, g: 255, b: 255, a: 1 };
      const page = parse(getComputedStyle(document.documentElement).backgroundColor);
      if (page.a > 0) bg = page;
      for (const layer of layers.reverse()) if (layer.a > 0) bg = over(layer, bg);
      return bg;
    };
    const texts = {
      "status line": '[data-testid="status-line"] [data-testid="count-words"]',
      "save state": '[data-testid="save-state"]',
      "binder count": '[data-testid="binder-row-count"]',
      "binder section header": '.binder .caption',
      "trash header": '[data-testid="binder-trash"]',
      "inspector label": '[data-testid="inspector"] .cap',
      "inspector counts": '[data-testid="inspector"] .counts',
      "target progress": '[data-testid="inspector-target-progress"]',
    };
    const out = {};
    for (const [name, css] of Object.entries(texts)) {
      const el = [...document.querySelectorAll(css)].find((e) => e.textContent.trim() !== "");
      if (!el) { out[name] = null; continue; }
      const bg = behind(el);
      out[name] = contrast(over(parse(getComputedStyle(el).color), bg), bg);
    }
    const root = getComputedStyle(document.documentElement);
    const page = parse(root.backgroundColor);
    const token = (name) => { const probe = document.createElement("span"); probe.style.color = "var(" + name + ")"; document.body.append(probe); const c = parse(getComputedStyle(probe).color); probe.remove(); return c; };
    out.text = contrast(over(token("--fg"), page), page);
    out.placeholder = contrast(over(token("--fg-placeholder"), page), page);
    return out;`);
}

async function checkContrast(app, theme) {
  const got = await secondaryContrasts(app);
  for (const [name, ratio] of Object.entries(got)) {
    if (name === "placeholder" || name === "text") continue;
    assert.ok(ratio !== null, `${theme}: the ${name} is on the desk`);
    assert.ok(ratio >= 4.5, `${theme}: the ${name} has ${ratio.toFixed(2)}:1, below 4.5:1`);
  }
  assert.ok(got.text >= 10 && got.text <= 14.5, `${theme}: text at ${got.text.toFixed(2)}:1`);
  assert.ok(got.placeholder < got.text * 0.5, `${theme}: placeholders (${got.placeholder.toFixed(2)}:1) clearly weaker than text`);
}

function resize(app, width, height) {
  return app.command("POST", "/window/rect", { width, height });
}

// Another program rewrites `file` while the writer's text waits unsaved (the autosave held):
// the save that follows meets the change and the conflict dialog opens with both texts.
async function meetConflict(app, file, theirs) {
  replaceBodyElsewhere(file, theirs);
  await app.executeAsyncScript("const done = arguments[arguments.length - 1]; window.__vorinTest.release().then(() => done(true), (e) => done(String(e)))");
  await app.find('[data-testid="conflict-dialog"]', { timeout: STEP });
  await waitFor(async () => (await app.findAll('[data-testid="conflict-theirs"]')).length === 1, { timeout: STEP, what: "the disk text in the dialog" });
}

// The conflict dialog's headings and buttons as the writer reads them.
function conflictWords(app) {
  return app.executeScript(`
    const d = document.querySelector('[data-testid="conflict-dialog"]');
    return {
      headings: [...d.querySelectorAll("h3")].map((h) => h.textContent.trim()),
      buttons: ["keep-mine", "keep-theirs", "keep-both"].map((b) => d.querySelector('[data-testid="conflict-' + b + '"]').textContent.trim()),
    };`);
}

async function deskWithScene(app, root, { target = false } = {}) {
  await createProject(app, root, "Look");
  const chapter = await newNode(app, "folder", "Chapter");
  await app.click(await row(app, chapter));
  const scene = await newNode(app, "doc", "Scene");
  await openScene(app, scene);
  if (target) {
    const field = await app.find('[data-testid="inspector-target"]', { timeout: STEP });
    await app.type(field, "1500\uE007");
  }
  return scene;
}

describe("the desk's look", { timeout: 240_000 }, () => {
  let app;
  after(async () => {
    if (app) await app.stop();
  });

  // A fresh program on a light desktop in a 1440 x 900 window, in place of the one before.
  const startLight = async () => {
    if (app) await app.stop();
    app = await start({ env: { GTK_THEME: "Adwaita" } });
    await resize(app, 1440, 900).catch(() => {});
  };

  test("light, in English: contrast, the target beside its bar, counts following the editor, narrow panes", async () => {
    app = await start({ env: { GTK_THEME: "Adwaita" } });
    await resize(app, 1440, 900).catch(() => {});
    await app.find('[data-testid="start-screen"]', { timeout: STEP });
    await sleep(300);
    app.screenshot("look-01-start-light.png");

    const scene = await deskWithScene(app, join(mkdtempSync(join(tmpdir(), "vorin-e2e-look-")), "Look"), { target: true });
    // An empty scene shows a quiet hint where the text goes.
    await app.find('[data-testid="editor-text"] .cm-placeholder', { timeout: STEP });
    await app.executeScript("window.__vorinTest.holdAutosave(true)");
    await typeInEditor(app, "one two three four five six seven");
    // Unsaved, and the binder and the inspector count with the status line.
    const counts = () =>
      app.executeScript(
        `return [document.querySelector('[data-testid="count-words"]').textContent, document.querySelector('[data-testid="binder-row"][data-node-id="' + arguments[0] + '"] [data-testid="binder-row-count"]').textContent.trim(), document.querySelector('[data-testid="inspector-target-progress"]')?.textContent.trim()]`,
        [scene],
      );
    await waitFor(async () => (await counts())[1] === "7", { timeout: STEP, what: "the binder to count the unsaved text" });
    const [status, , progress] = await counts();
    assert.match(status, /\b7\b/);
    assert.equal(progress, "7 / 1,500", "the target reads beside its bar");
    assert.equal(await app.executeScript("return window.__vorinTest.saveState()"), "dirty", "still unsaved meanwhile");
    await app.executeAsyncScript("const done = arguments[arguments.length - 1]; window.__vorinTest.release().then(() => done(true))");
    await checkContrast(app, "light");
    app.screenshot("look-02-desk-light-1440.png");

    // Narrow: the inspector folds away, the binder stays; the toggle brings the inspector back.
    await resize(app, 800, 900);
    await waitFor(async () => (await app.findAll('[data-testid="inspector"]')).length === 0, { timeout: STEP, what: "the inspector to fold" });
    assert.equal((await app.findAll('[data-testid="binder"]')).length, 1, "the binder stays at 800 px");
    const column = await app.executeScript(`return document.querySelector('[data-testid="editor"]').getBoundingClientRect().width`);
    assert.ok(column >= 480, `the writing column keeps ${column} px`);
    app.screenshot("look-03-desk-light-800.png");
    await app.click(await app.find('[data-testid="toggle-inspector"]'));
    await app.find('[data-testid="inspector"]', { timeout: STEP });
    assert.equal((await app.findAll('[data-testid="binder"]')).length, 0, "the binder folds for the inspector asked for");
    await app.click(await app.find('[data-testid="toggle-binder"]'));
    await app.find('[data-testid="binder"]', { timeout: STEP });
    await app.stop();
    app = null;
  });

  test("dark, in Indonesian: the page's language, the row menu, contrast", async () => {
    const locales = mkdtempSync(join(tmpdir(), "vorin-e2e-locale-"));
    app = await start({ env: { GTK_THEME: "Adwaita:dark", ...indonesianLocale(locales) } });
    await resize(app, 1440, 900).catch(() => {});
    await app.find('[data-testid="start-screen"]', { timeout: STEP });
    assert.equal(await app.executeScript("return document.documentElement.lang"), "id");
    app.screenshot("look-04-start-dark.png");
    const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-look-")), "Look");
    const scene = await deskWithScene(app, root, { target: true });
    await typeInEditor(app, "satu dua tiga");
    await waitFor(
      () => app.executeScript(`return document.querySelector('[data-testid="binder-row"][data-node-id="' + arguments[0] + '"] [data-testid="binder-row-count"]').textContent.trim() === "3"`, [scene]),
      { timeout: STEP, what: "the binder to count the text" },
    );
    await checkContrast(app, "dark");
    app.screenshot("look-05-desk-dark-1440.png");

    // The find panel speaks Indonesian, counts one selected word as one, and fits the desk.
    await app.keystrokes([Keys.shift, Keys.control, Keys.left], [Keys.control, "f"]);
    const find = await app.find('.cm-search input[name="search"]', { timeout: STEP });
    assert.equal(await app.attribute(find, "placeholder"), "Cari");
    assert.equal(await app.text(await app.find('.cm-search button[name="next"]')), "Berikutnya");
    assert.equal(await app.text(await app.find('[data-testid="count-selection"]')), "1 kata, 4 karakter dipilih");
    const overflow = await app.executeScript(
      `return [document.documentElement, document.body, ...document.querySelectorAll('.frame, .desk, .centre, [data-testid="editor"]')]
         .filter((e) => e.scrollHeight > e.clientHeight + 1 || e.scrollWidth > e.clientWidth + 1).map((e) => e.className || e.tagName);`,
    );
    assert.deepEqual(overflow, [], "the panel adds no overflow");
    app.screenshot("look-06-find-id.png");
    await app.press(Keys.escape);

    await app.click(await app.find(`[data-testid="binder-row"][data-node-id="${scene}"] [data-testid="binder-row-menu"]`));
    await app.find('[data-testid="row-menu"]', { timeout: STEP });
    const clashes = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid="row-menu"] button')].filter((b) => {
         const label = b.querySelector('.label'), kbd = b.querySelector('.kbd');
         if (label.scrollWidth > label.clientWidth + 1) return true;
         return kbd && label.getBoundingClientRect().right + 8 > kbd.getBoundingClientRect().left;
       }).map((b) => b.textContent.trim());`,
    );
    assert.deepEqual(clashes, [], "every label stands clear of its shortcut");
    app.screenshot("look-07-row-menu-id.png");
    await app.press(Keys.escape);
    await resize(app, 800, 900);
    await waitFor(async () => (await app.findAll('[data-testid="inspector"]')).length === 0, { timeout: STEP, what: "the inspector to fold" });
    app.screenshot("look-08-desk-dark-800.png");

    // The conflict dialog in Indonesian: each button names the text it keeps, as the headings do.
    await resize(app, 1440, 900);
    const { file } = await nodeOnDisk(app, root, scene);
    await waitSaved(app, "the Indonesian text");
    await app.executeScript("window.__vorinTest.holdAutosave(true)");
    await typeInEditor(app, " empat");
    await waitFor(async () => (await saveState(app)) === "dirty", { timeout: STEP, what: "unsaved text" });
    await meetConflict(app, file, "satu dua lima\n");
    assert.deepEqual(await conflictWords(app), {
      headings: ["Teks Anda", "Teks di disk"],
      buttons: ["Simpan teks Anda", "Simpan teks di disk", "Simpan keduanya"],
    });
    app.screenshot("look-16-conflict-id.png");
    await app.click(await app.find('[data-testid="conflict-keep-mine"]'));
    await waitSaved(app, "the writer's text");
    await app.executeScript("window.__vorinTest.holdAutosave(false)");
  });
  test("the conflict dialog: the differences marked, buttons named as the texts, the cursor kept by Keep both", async () => {
    await startLight();
    const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-look-")), "Look");
    const scene = await deskWithScene(app, root);
    const { file } = await nodeOnDisk(app, root, scene);
    await typeInEditor(app, "The door stayed open all night.");
    await waitSaved(app, "the first text");

    // The writer adds a word at the start while another program changes a word further on.
    await app.executeScript("window.__vorinTest.holdAutosave(true)");
    await app.keystrokes([Keys.control, Keys.home], "Still, ");
    await waitFor(async () => (await saveState(app)) === "dirty", { timeout: STEP, what: "unsaved text" });
    await meetConflict(app, file, "The gate stayed open all night.\n");

    // The marks come with the core's comparison; a line end the disk's text adds is marked too,
    // but shows no word.
    const dialog = await waitFor(async () => {
      const seen = await app.executeScript(`
        const d = document.querySelector('[data-testid="conflict-dialog"]');
        const marks = (id) => [...d.querySelectorAll('[data-testid="' + id + '"] mark')].map((m) => m.textContent.trim()).filter((w) => w);
        const mark = d.querySelector('mark');
        return {
          mine: marks("conflict-mine"),
          theirs: marks("conflict-theirs"),
          markBackground: mark ? getComputedStyle(mark).backgroundColor : null,
        };`);
      return seen.mine.length && seen.theirs.length ? seen : null;
    }, { timeout: STEP, what: "the marked differences" });
    const words = await conflictWords(app);
    assert.deepEqual(dialog.mine, ["Still,", "door"], "the writer's differing words are marked");
    assert.deepEqual(dialog.theirs, ["gate"], "the disk's differing word is marked");
    assert.ok(dialog.markBackground && !/rgba\(0, 0, 0, 0\)|transparent/.test(dialog.markBackground), `a mark shows (${dialog.markBackground})`);
    assert.deepEqual(words.headings, ["Your text", "Text on disk"]);
    assert.deepEqual(words.buttons, ["Keep my text", "Keep the text on disk", "Keep both"], "each button names the text it keeps");
    app.screenshot("look-09-conflict-marked.png");

    await app.click(await app.find('[data-testid="conflict-keep-both"]'));
    await waitFor(async () => (await app.findAll('[data-testid="conflict-dialog"]')).length === 0, { timeout: STEP, what: "the dialog to close" });
    await waitSaved(app, "both texts");
    await app.executeScript("window.__vorinTest.holdAutosave(false)");
    // Typing on goes where the cursor was, not at the top.
    await app.keystrokes("then ");
    await waitFor(() => readFileSync(file, "utf8").includes("Still, then The door"), { timeout: STEP, what: "the typing after Keep both at the cursor" }).catch(async (e) => {
      const where = await app.executeScript("return document.activeElement?.className + ' / ' + window.__vorinTest.saveState()");
      throw new Error(`${e.message}: focus on ${where}; the file holds ${JSON.stringify(readFileSync(file, "utf8"))}`);
    });
    assert.ok(readFileSync(file, "utf8").includes("The gate stayed open"), "the disk text is kept too");
    app.screenshot("look-10-kept-both-cursor.png");
    await app.stop();
    app = null;
  });
  test("the binder: a label's dot and the status in the row, folders above scenes, names as the project writes them", async () => {
    await startLight();
    const scene = await deskWithScene(app, join(mkdtempSync(join(tmpdir(), "vorin-e2e-look-")), "Look"));
    const pick = async (testid, value) => {
      await app.click(await app.find(`[data-testid="${testid}"]`, { timeout: STEP }));
      const names = await app.executeScript(`return [...document.querySelectorAll('[data-testid="${testid}-option"]')].map((o) => o.textContent.trim())`);
      await app.click(await app.find(`[data-testid="${testid}-option"][data-value="${value}"]`, { timeout: STEP }));
      return names;
    };
    const labelNames = await pick("inspector-label", "chapter");
    const statusNames = await pick("inspector-status", "draft");
    for (const name of [...labelNames, ...statusNames]) assert.match(name, /^\p{Lu}/u, `"${name}" reads as a name beside "None"`);
    assert.ok(statusNames.includes("Draft") && labelNames.includes("Chapter"), `names: ${labelNames} / ${statusNames}`);

    const rowSel = `[data-testid="binder-row"][data-node-id="${scene}"]`;
    await app.find(`${rowSel} [data-testid="binder-row-label"]`, { timeout: STEP });
    const look = await app.executeScript(`
      const row = document.querySelector(arguments[0]);
      const dot = row.querySelector('[data-testid="binder-row-label"]');
      const inspectorDot = document.querySelector('[data-testid="inspector-label"] .ink-dot');
      const box = dot.getBoundingClientRect();
      const weight = (kind) => Number(getComputedStyle(document.querySelector('[data-testid="binder-row"][data-kind="' + kind + '"] [data-testid="binder-row-title"]')).fontWeight);
      return {
        dot: getComputedStyle(dot).backgroundColor,
        ink: getComputedStyle(inspectorDot).backgroundColor,
        size: [box.width, box.height],
        inRow: box.top >= row.getBoundingClientRect().top && box.bottom <= row.getBoundingClientRect().bottom,
        status: row.querySelector('[data-testid="binder-row-status"]')?.textContent.trim(),
        folder: weight("folder"),
        doc: weight("doc"),
      };`, [rowSel]);
    assert.equal(look.dot, look.ink, "the row's dot has the label's colour");
    assert.ok(!/rgba\(0, 0, 0, 0\)/.test(look.dot), `the dot shows (${look.dot})`);
    assert.ok(look.size[0] >= 6 && look.size[0] <= 12 && look.size[0] === look.size[1], `a small round dot (${look.size})`);
    assert.ok(look.inRow, "the dot sits in its row");
    assert.equal(look.status, "Draft", "the row shows its status");
    assert.ok(look.folder >= 600 && look.doc <= 400, `folders ${look.folder}, scenes ${look.doc}`);
    app.screenshot("look-11-binder-label-status.png");
    await app.stop();
    app = null;
  });
  test("a notice shows at the top of the writing column, clear of the panes' borders", async () => {
    await startLight();
    await deskWithScene(app, join(mkdtempSync(join(tmpdir(), "vorin-e2e-look-")), "Look"));
    await typeInEditor(app, "A line the notice may sit over for a moment.");
    // An emptied title is refused with a notice.
    await retype(app, await app.find('[data-testid="inspector-title"]', { timeout: STEP }), Keys.enter);
    await app.find('[data-testid="notice"]', { timeout: STEP });
    await sleep(300); // the notice's entrance
    const place = () =>
      app.executeScript(`
        const box = (el) => el.getBoundingClientRect();
        const notice = box(document.querySelector('[data-testid="notice"]'));
        const column = box(document.querySelector('[data-testid="editor"]'));
        const status = box(document.querySelector('[data-testid="status-line"]'));
        const inspector = document.querySelector('[data-testid="inspector"]');
        return {
          within: notice.left >= column.left && notice.right <= column.right && notice.top >= column.top && notice.bottom <= status.top,
          nearTop: notice.top - column.top,
          centred: Math.abs((notice.left + notice.right) / 2 - (column.left + column.right) / 2),
          clearOfInspector: !inspector || notice.right <= box(inspector).left,
        };`);
    const wide = await place();
    assert.ok(wide.within, "the notice lies within the writing column, above the status line");
    assert.ok(wide.nearTop <= 40, `at the column's top (${wide.nearTop} px down)`);
    assert.ok(wide.centred <= 2, `centred on the column (${wide.centred} px off)`);
    assert.ok(wide.clearOfInspector, "clear of the inspector");
    app.screenshot("look-12-notice-in-column.png");
    await resize(app, 800, 900);
    await waitFor(async () => (await app.findAll('[data-testid="inspector"]')).length === 0, { timeout: STEP, what: "the inspector to fold" });
    const narrow = await place();
    assert.ok(narrow.within && narrow.centred <= 2, "in a narrow window too");
    app.screenshot("look-13-notice-narrow.png");
    await app.stop();
    app = null;
  });
  test("the start screen: the column centred and balanced, the icon on the title's line, room around the form's buttons", async () => {
    await startLight();
    await app.find('[data-testid="start-screen"]', { timeout: STEP });
    await sleep(300);
    const layout = await app.executeScript(`
      const box = (el) => el.getBoundingClientRect();
      const screen = box(document.querySelector('[data-testid="start-screen"]'));
      const column = box(document.querySelector('[data-testid="start-screen"] .column'));
      const title = box(document.querySelector('[data-testid="start-brand"] h1'));
      const icon = box(document.querySelector('[data-testid="start-brand"] h1 svg'));
      const actions = box(document.querySelector('[data-testid="start-new"]').parentElement);
      const buttons = [...document.querySelectorAll('[data-testid="start-new"], [data-testid="start-open"], [data-testid="start-import"]')].map(box);
      return {
        columnOff: (column.left + column.right) / 2 - (screen.left + screen.right) / 2,
        titleOff: (title.left + title.right) / 2 - (screen.left + screen.right) / 2,
        buttonsOff: (buttons[0].left + buttons[buttons.length - 1].right) / 2 - (actions.left + actions.right) / 2,
        iconOff: (icon.top + icon.bottom) / 2 - (title.top + title.bottom) / 2,
        above: column.top - screen.top,
        below: screen.bottom - column.bottom,
        height: screen.height,
      };`);
    assert.ok(Math.abs(layout.columnOff) <= 2, `the column is centred (${layout.columnOff} px off)`);
    assert.ok(Math.abs(layout.titleOff) <= 2, `the title is centred over it (${layout.titleOff} px off)`);
    assert.ok(Math.abs(layout.buttonsOff) <= 2, `the row of buttons is centred (${layout.buttonsOff} px off)`);
    assert.ok(Math.abs(layout.iconOff) <= 3, `the icon sits on the title's line (${layout.iconOff} px off)`);
    assert.ok(layout.above > layout.height * 0.15 && layout.below > layout.height * 0.15, `room above (${layout.above}) and below (${layout.below})`);
    assert.ok(layout.above <= layout.below && layout.below <= layout.above * 1.5, `the height is balanced: ${layout.above} px above, ${layout.below} below`);
    app.screenshot("look-14-start-centred.png");

    await app.click(await app.find('[data-testid="start-new"]'));
    await app.find('[data-testid="new-title-input"]', { timeout: STEP });
    const form = await app.executeScript(`
      const box = (el) => el.getBoundingClientRect();
      const field = box(document.querySelector('[data-testid="new-title-input"]'));
      const cancel = box(document.querySelector('[data-testid="new-cancel"]'));
      const create = box(document.querySelector('[data-testid="new-create"]'));
      return { below: Math.min(cancel.top, create.top) - field.bottom, between: create.left - cancel.right, heights: [cancel.height, create.height], endOff: create.right - field.right };`);
    assert.ok(form.below >= 14, `the buttons stand clear of the field (${form.below} px)`);
    assert.ok(form.between >= 8, `and of each other (${form.between} px), Create last`);
    assert.ok(form.heights.every((h) => h >= 34), `buttons of a comfortable height (${form.heights})`);
    assert.ok(Math.abs(form.endOff) <= 1, `Create ends with the field (${form.endOff} px off)`);
    app.screenshot("look-15-start-new-form.png");
    await app.stop();
    app = null;
  });
});
