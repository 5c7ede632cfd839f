// Steps shared by the desk's window tests: finding binder rows, opening a scene, typing,
// waiting for saves, dragging rows, row menus, changing a file elsewhere.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync, renameSync, statSync, writeFileSync } from "node:fs";
import { isAbsolute, join } from "node:path";

import { Keys, waitFor } from "./harness.mjs";

export const STEP = 20_000;


// Finds the row of the binder whose title is `title` (manuscript or trash); its node id, or null.
export function rowId(app, title, { inTrash = false } = {}) {
  return app.executeScript(
    `const [title, inTrash] = arguments;
     const rows = [...document.querySelectorAll('[data-testid="binder-row"]')];
     const row = rows.find((r) => r.querySelector('[data-testid="binder-row-title"]')?.textContent.trim() === title
       && (r.dataset.inTrash === "true") === inTrash);
     return row ? row.dataset.nodeId : null;`,
    [title, inTrash],
  );
}

// The titles of the rows the binder shows, top to bottom, with their depth in the tree.
export function binderRows(app) {
  return app.executeScript(
    `return [...document.querySelectorAll('[data-testid="binder-row"]')].map((r) => ({
       title: r.querySelector('[data-testid="binder-row-title"]')?.textContent.trim() ?? "",
       kind: r.dataset.kind,
       trash: r.dataset.inTrash === "true",
       indent: parseInt(r.style.paddingLeft, 10),
     }));`,
  );
}

export function row(app, id) {
  return app.find(`[data-testid="binder-row"][data-node-id="${id}"]`, { timeout: STEP });
}

export function saveState(app) {
  return app.executeScript("return window.__vorinTest.saveState()");
}

// What the window shows besides the text: the save state and the notices (for failure messages).
export function situation(app) {
  return app.executeScript(
    `return "save state " + window.__vorinTest.saveState() + "; notices: " +
       JSON.stringify([...document.querySelectorAll('[data-testid="notice"]')].map((n) => n.textContent.trim()));`,
  );
}

export async function waitSaved(app, what) {
  try {
    await waitFor(async () => (await saveState(app)) === "saved", { timeout: STEP, what: `${what} to be saved` });
  } catch (error) {
    throw new Error(`${error.message} (${await situation(app).catch(() => "window gone")})`);
  }
}

// The binder node of `id` as the core reports it, with the file it lives in.
export async function nodeOnDisk(app, root, id) {
  const tree = await app.invoke("binder_tree");
  assert.equal(tree.ok, true, `binder_tree answered: ${JSON.stringify(tree.value)}`);
  const walk = (node) => (node.id === id ? node : node.children.map(walk).find(Boolean) ?? null);
  const node = walk(tree.value.manuscript) ?? tree.value.trash.map(walk).find(Boolean) ?? null;
  assert.ok(node, `node ${id} is in the binder`);
  return { node, file: isAbsolute(node.path) ? node.path : join(root, node.path) };
}

// Every file under `dir` whose text contains `needle`.
export function filesContaining(dir, needle) {
  const hits = [];
  const walk = (d) => {
    let names;
    try {
      names = readdirSync(d);
    } catch {
      return;
    }
    for (const name of names) {
      const p = join(d, name);
      let st;
      try {
        st = statSync(p);
      } catch {
        continue;
      }
      if (st.isDirectory()) walk(p);
      else if (st.isFile() && st.size < 4_000_000 && readFileSync(p, "utf8").includes(needle)) hits.push(p);
    }
  };
  walk(dir);
  return hits;
}

// Selects a scene in the binder and waits for its editor.
export async function openScene(app, id) {
  await app.click(await row(app, id));
  await app.find(`[data-testid="editor-host"][data-doc-id="${id}"]`, { timeout: STEP });
}

// Another program replaces a document's body: the file keeps its front matter and is
// swapped in whole, as sync tools and editors do.
export function replaceBodyElsewhere(file, body) {
  const head = readFileSync(file, "utf8").match(/^---\n[\s\S]*?\n---\n/)?.[0];
  assert.ok(head, `${file} has front matter`);
  writeFileSync(file + ".elsewhere", head + body);
  renameSync(file + ".elsewhere", file);
}

// Types into the editor of the open document, at its end.
export async function typeInEditor(app, text) {
  const editor = await app.find('[data-testid="editor-text"]', { timeout: STEP });
  await app.click(editor);
  await app.type(editor, Keys.control + Keys.end + Keys.control + text);
}

// A drag of one binder row onto another as the pointer makes it: the row's own drag
// handlers run (dragstart, dragover at the zone's height, drop, dragend). Pointer actions
// through the driver start a drag in this engine but never deliver dragover or drop, so
// the events are dispatched in the page.
export function dragRow(app, fromId, toId, zone) {
  return app.executeScript(
    `const [fromId, toId, zone] = arguments;
     const from = document.querySelector('[data-testid="binder-row"][data-node-id="' + fromId + '"]');
     const to = document.querySelector('[data-testid="binder-row"][data-node-id="' + toId + '"]');
     if (!from || !to) return "missing row";
     const data = new DataTransfer();
     const box = to.getBoundingClientRect();
     const y = box.top + box.height * (zone === "before" ? 0.15 : zone === "after" ? 0.85 : 0.5);
     const at = { bubbles: true, cancelable: true, composed: true, dataTransfer: data, clientX: box.left + 20, clientY: y };
     const fb = from.getBoundingClientRect();
     from.dispatchEvent(new DragEvent("dragstart", { ...at, clientX: fb.left + 20, clientY: fb.top + fb.height / 2 }));
     to.dispatchEvent(new DragEvent("dragenter", at));
     const over = new DragEvent("dragover", at);
     to.dispatchEvent(over);
     if (!over.defaultPrevented) {
       from.dispatchEvent(new DragEvent("dragend", at));
       return "drop refused";
     }
     to.dispatchEvent(new DragEvent("drop", at));
     from.dispatchEvent(new DragEvent("dragend", at));
     return "dropped";`,
    [fromId, toId, zone],
  );
}

// Opens a row's menu and picks an entry.
export async function rowMenu(app, id, entry) {
  await app.click(await row(app, id));
  const more = await app.find(`[data-testid="binder-row"][data-node-id="${id}"] [data-testid="binder-row-menu"]`, {
    timeout: STEP,
  });
  await app.click(more);
  await app.click(await app.find(`[data-testid="row-menu"] [data-testid="${entry}"]`, { timeout: STEP }));
}


// Creates a project from the start screen, the folder chosen in the (answered) file dialog.
export async function createProject(app, root, title) {
  await app.click(await app.find('[data-testid="start-new"]', { timeout: STEP }));
  await app.type(await app.find('[data-testid="new-title-input"]', { timeout: STEP }), title);
  await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [root]);
  await app.click(await app.find('[data-testid="new-create"]'));
  await app.find('[data-testid="binder"]', { timeout: STEP });
}

// Makes a scene or folder from the binder's header and names it; answers its node id.
export async function newNode(app, kind, title) {
  await app.click(await app.find(`[data-testid="binder-new-${kind === "folder" ? "folder" : "doc"}"]`, { timeout: STEP }));
  await app.type(await app.find('[data-testid="binder-rename-input"]', { timeout: STEP }), title + Keys.enter);
  return waitFor(() => rowId(app, title), { timeout: STEP, what: `the row of ${title}` });
}

// Whether the element with this test id is on the page now.
export async function shown(app, testid) {
  return (await app.findAll(`[data-testid="${testid}"]`)).length > 0;
}

// What has the keyboard: the binder row (its node id), the editor's text, or another element.
export function focused(app) {
  return app.executeScript(
    `const el = document.activeElement;
     if (el?.closest('.cm-content')) return "editor";
     const row = el?.closest('[data-testid="binder-row"]');
     if (row && el === row) return "row:" + row.dataset.nodeId;
     return el ? el.tagName.toLowerCase() + (el.dataset.testid ? "#" + el.dataset.testid : "") : "none";`,
  );
}

// The ids of the manuscript's children as the core holds them, folders with theirs.
export async function coreOutline(app) {
  const tree = await app.invoke("binder_tree");
  assert.equal(tree.ok, true, `binder_tree answered: ${JSON.stringify(tree.value)}`);
  const walk = (node) => (node.kind === "folder" ? { [node.title]: node.children.map(walk) } : node.title);
  return tree.value.manuscript.children.map(walk);
}

// A locale folder holding id_ID.UTF-8 for the program's environment (LOCPATH), made once.
export function indonesianLocale(dir) {
  execFileSync("localedef", ["-i", "id_ID", "-f", "UTF-8", join(dir, "id_ID.UTF-8")], { stdio: "ignore" });
  return { LANG: "id_ID.UTF-8", LANGUAGE: "id", LC_ALL: "id_ID.UTF-8", LOCPATH: dir };
}

// Whether the element with this test id is the topmost thing at its own centre (nothing covers it).
export function onTop(app, testid) {
  return app.executeScript(
    `const el = document.querySelector('[data-testid="' + arguments[0] + '"]');
     if (!el) return false;
     const b = el.getBoundingClientRect();
     const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
     return !!hit && el.contains(hit);`,
    [testid],
  );
}

// Empties a field as a writer does (select all, Backspace: the field keeps the focus), then
// types `text` into it.
export async function retype(app, field, text) {
  await app.type(field, Keys.control + "a" + Keys.control + Keys.backspace + text);
}
