// Language packs in the real window: a writer imports a thesaurus and the English grammar
// engine, both signed in the test with a key of its own (the app takes the public half from
// VORIN_UPDATE_PUBKEY); looks up "running" and takes a synonym, one undo step; sees a
// misspelling underlined by the engine and adds the word to the dictionary; and finds the
// packs and the word again after a restart. The packs scripts/make-pack builds install too, and
// an Indonesian project is checked with our own rules.

import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Keys, freshHome, repoRoot, start, waitFor } from "./harness.mjs";
import { STEP, createProject, newNode, onTop, openScene, typeInEditor } from "./desk-helpers.mjs";

const F7 = "\uE037";

// The thesaurus the test installs: "running" finds "run" through the normaliser.
const THESAURUS = {
  v: 1,
  s: [
    ["v", ["run", "sprint", "dash"], "move fast on foot", ["walk"], [1]],
    ["v", ["run", "scamper"], "run lightly", [], [], null, "playful, as a child runs"],
    ["v", ["hurry", "hasten"], "move quickly"],
  ],
  i: { run: [1, 0], hurry: [2] },
};

/** A folder with a new key pair of the test's own ("test.key", "test.pub", no password),
 * and the public key as the app takes it: the Base64 of the .pub file's text. */
function signingKey(prefix) {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  execFileSync("minisign", ["-G", "-W", "-p", join(dir, "test.pub"), "-s", join(dir, "test.key")], { stdio: "ignore" });
  return { dir, pubkey: Buffer.from(readFileSync(join(dir, "test.pub"), "utf8")).toString("base64") };
}

/** A zip holding one member, written by Python's zipfile. */
function zip(path, member, source) {
  execFileSync("python3", [
    "-c",
    "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z: z.write(sys.argv[3], sys.argv[2])",
    path,
    member,
    source,
  ]);
}

/** Signs an archive as make-pack does: "file:<name>" TAB "version:<version>". */
function sign(dir, path, name, version) {
  execFileSync("minisign", ["-S", "-s", join(dir, "test.key"), "-m", path, "-x", `${path}.sig`, "-t", `file:${name}\tversion:${version}`], {
    stdio: "ignore",
  });
}

function makePacks() {
  const { dir, pubkey } = signingKey("vorin-packs-");
  const json = join(dir, "thesaurus.json");
  writeFileSync(json, JSON.stringify(THESAURUS));
  const thesaurus = join(dir, "en-thesaurus_2025.1.zip");
  zip(thesaurus, "thesaurus.json", json);
  sign(dir, thesaurus, "en-thesaurus_2025.1.zip", "2025.1");
  const grammar = join(dir, "en-grammar_3.2.0.zip");
  zip(grammar, "vorin_harper.wasm", join(repoRoot, "frontend", "node_modules", "harper.js", "dist", "harper_wasm_bg.wasm"));
  sign(dir, grammar, "en-grammar_3.2.0.zip", "3.2.0");
  return { dir, pubkey, thesaurus, grammar };
}

async function packState(app, id) {
  const status = await app.invoke("packs_status");
  assert.equal(status.ok, true, JSON.stringify(status.value));
  return { info: status.value.packs.find((p) => p.id === id), words: status.value.custom_words };
}

async function importPack(app, id, path) {
  await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [path]);
  await app.click(await app.find(`[data-testid="pack-${id}-import"]`, { timeout: STEP }));
  const row = () => app.executeScript(`const r = document.querySelector('[data-testid="pack-${id}"]'); return r ? [r.dataset.state, r.innerText] : null`);
  await waitFor(async () => (await row())?.[0] === "installed", { timeout: STEP, what: `${id} installed` }).catch(async (e) => {
    throw new Error(`${e.message}; the pack's row: ${JSON.stringify(await row())}`);
  });
}

const editorText = (app) => app.executeScript("return document.querySelector('.cm-content')?.innerText ?? null");

test("a writer imports signed packs, uses the thesaurus and the spell check, and keeps them after a restart", async () => {
  const packs = makePacks();
  const home = freshHome();
  const root = join(home.HOME, "Book");
  let app = await start({ env: { ...home, VORIN_UPDATE_PUBKEY: packs.pubkey } });
  try {
    await createProject(app, root, "Packs");
    const scene = await newNode(app, "doc", "Scene");
    await openScene(app, scene);

    // The sheet is in the project menu; both packs come in through the import's open dialog.
    await app.click(await app.find('[data-testid="project-menu"]', { timeout: STEP }));
    await app.click(await app.find('[data-testid="project-menu-packs"]', { timeout: STEP }));
    await app.find('[data-testid="language-packs"]', { timeout: STEP });
    await importPack(app, "en-thesaurus", packs.thesaurus);
    await importPack(app, "en-grammar", packs.grammar);
    assert.equal((await packState(app, "en-grammar")).info.version, "3.2.0");
    await app.click(await app.find('[data-testid="language-packs-close"]'));

    // The thesaurus of the word before the cursor: "running" is found under "run".
    await typeInEditor(app, "She was running");
    await app.press(Keys.shift, F7);
    await app.find('[data-testid="thesaurus-popover"] [data-testid="thesaurus-synonym"]', { timeout: STEP });
    const synonyms = await app.executeScript(
      "return [...document.querySelectorAll('[data-testid=\"thesaurus-synonym\"]')].map((b) => b.textContent.trim())",
    );
    assert.deepEqual(synonyms, ["scamper", "sprint", "dash"], "the marked sense comes first");
    const sprint = (await app.findAll('[data-testid="thesaurus-synonym"]'))[1];
    await app.click(sprint);
    await waitFor(async () => (await editorText(app))?.includes("She was sprint"), { timeout: STEP, what: "the synonym in the text" }).catch(async (e) => {
      throw new Error(`${e.message}: ${JSON.stringify(await editorText(app))}, popover ${await app.executeScript("return !!document.querySelector('[data-testid=\"thesaurus-popover\"]')")}`);
    });
    await app.press(Keys.control, "z");
    await waitFor(async () => (await editorText(app))?.trim() === "She was running", { timeout: STEP, what: "one undo gives the word back" });

    // The engine's spell check underlines a misspelled word once typing pauses.
    await typeInEditor(app, " through the gardn of Vorlanth.");
    const marked = () =>
      app.executeScript("return [...document.querySelectorAll('[data-testid=\"lint-spelling\"]')].map((m) => m.textContent)");
    await waitFor(async () => (await marked()).includes("Vorlanth"), { timeout: 60_000, what: "the spelling underline" });
    assert.ok((await marked()).includes("gardn"));

    // Its popover adds the word to the dictionary, and the underline goes.
    const mark = (await app.findAll('[data-testid="lint-spelling"]')).at(-1);
    await app.click(mark);
    await app.click(await app.find('[data-testid="grammar-popover"] [data-testid="grammar-add-word"]', { timeout: STEP }));
    await waitFor(async () => (await packState(app, "en-grammar")).words.includes("Vorlanth"), { timeout: STEP, what: "the word in the dictionary" });
    await waitFor(async () => !(await marked()).includes("Vorlanth"), { timeout: STEP, what: "the underline gone" });
    assert.ok((await marked()).includes("gardn"), "other misspellings stay marked");
  } finally {
    await app.stop();
  }

  // After a restart the packs are installed and the word is still the writer's.
  app = await start({ env: { ...home, VORIN_UPDATE_PUBKEY: packs.pubkey } });
  try {
    const after = await packState(app, "en-thesaurus");
    assert.equal(after.info.state, "installed");
    assert.deepEqual(after.words, ["Vorlanth"]);
    const lookup = await app.invoke("thesaurus_lookup", { word: "running", lang: "en" });
    assert.equal(lookup.value.lemma, "run");
  } finally {
    await app.stop();
  }
});

// The packs scripts/make-pack builds: the WordNet thesaurus and our Indonesian thesaurus and
// grammar data, signed with the test's key, install through the import and answer.
test("the packs make-pack builds install and answer", async () => {
  const { dir, pubkey } = signingKey("vorin-make-pack-");
  execFileSync(join(repoRoot, "scripts", "make-pack"), ["--out", dir, "--only", "en-thesaurus", "id-thesaurus", "id-grammar"], {
    env: { ...process.env, VORIN_PACK_SECRET_KEY: join(dir, "test.key") },
    stdio: "ignore",
  });
  const app = await start({ env: { VORIN_UPDATE_PUBKEY: pubkey } });
  try {
    for (const [id, file] of [
      ["en-thesaurus", "en-thesaurus_2025.1.zip"],
      ["id-thesaurus", "id-thesaurus_2026.1.zip"],
      ["id-grammar", "id-grammar_1.0.0.zip"],
    ]) {
      const done = await app.invoke("pack_import", { id, path: join(dir, file) });
      assert.equal(done.ok, true, `${id}: ${JSON.stringify(done.value)}`);
    }
    const running = await app.invoke("thesaurus_lookup", { word: "running", lang: "en" });
    assert.equal(running.value.lemma, "running");
    assert.ok(running.value.senses.some((s) => s.synonyms.includes("run")), "WordNet's senses of running");
    const menulis = await app.invoke("thesaurus_lookup", { word: "menulis", lang: "id" });
    assert.equal(menulis.value.lang, "id");
    assert.equal(menulis.value.lemma, "tulis");
    assert.ok(menulis.value.senses[0].synonyms.includes("catat"));
    const grammar = await app.invoke("pack_grammar_json", { id: "id-grammar" });
    assert.equal(grammar.ok, true);
    assert.equal(JSON.parse(grammar.value).kata_baku.nasehat, "nasihat");
  } finally {
    await app.stop();
  }
});

// An Indonesian project checks its text with our own rules over the id-grammar pack: the
// underline's popover mends "dirumah" into "di rumah".
test("an Indonesian project's text is checked with the Indonesian grammar pack", async () => {
  const { dir, pubkey } = signingKey("vorin-id-grammar-");
  execFileSync(join(repoRoot, "scripts", "make-pack"), ["--key", join(dir, "test.key"), "--out", dir, "--only", "id-grammar"], { stdio: "ignore" });
  const home = freshHome();
  const root = join(home.HOME, "Buku");
  const env = { ...home, VORIN_UPDATE_PUBKEY: pubkey };
  let app = await start({ env });
  let scene;
  try {
    await createProject(app, root, "Buku");
    scene = await newNode(app, "doc", "Bab");
    const done = await app.invoke("pack_import", { id: "id-grammar", path: join(dir, "id-grammar_1.0.0.zip") });
    assert.equal(done.ok, true, JSON.stringify(done.value));
  } finally {
    await app.stop();
  }
  // The project's language becomes Indonesian, as its settings file says.
  const yaml = join(root, "vorin.yaml");
  writeFileSync(yaml, readFileSync(yaml, "utf8").replace(/^lang: .*$/m, "lang: id"));
  app = await start({ env });
  try {
    await app.find('[data-testid="binder"]', { timeout: STEP });
    await openScene(app, scene);
    await typeInEditor(app, "Dia tinggal dirumah.");
    const marked = () => app.executeScript("return [...document.querySelectorAll('[data-testid=\"lint-grammar\"]')].map((m) => m.textContent)");
    await waitFor(async () => (await marked()).includes("dirumah"), { timeout: STEP, what: "the Indonesian underline" });
    await app.click((await app.findAll('[data-testid="lint-grammar"]'))[0]);
    await app.click(await app.find('[data-testid="grammar-popover"] [data-testid="grammar-fix"]', { timeout: STEP }));
    await waitFor(async () => (await editorText(app))?.trim() === "Dia tinggal di rumah.", { timeout: STEP, what: "the fix in the text" });
  } finally {
    await app.stop();
  }
});

// Downloads from a pack host on the loopback address (the manifest make-pack writes): the
// sheet opens with Ctrl+, and shows the pack installed, a pack the host does not offer as a
// failure in plain words, and a removal asked over the sheet.
test("a writer downloads a pack, reads why another failed, and removes one", async () => {
  const { dir, pubkey } = signingKey("vorin-pack-host-");
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname.slice(1));
    if (!/^[\w.-]+$/.test(name)) return res.writeHead(404).end();
    try {
      const body = readFileSync(join(dir, name));
      res.writeHead(200, { "content-length": body.length }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${server.address().port}`;
  execFileSync(join(repoRoot, "scripts", "make-pack"), ["--key", join(dir, "test.key"), "--out", dir, "--only", "id-thesaurus", "--manifest-base", base], {
    stdio: "ignore",
  });
  const app = await start({ env: { VORIN_UPDATE_PUBKEY: pubkey, VORIN_PACK_MANIFEST_URL: `${base}/packs.json` } });
  const row = (id) => app.executeScript(`const r = document.querySelector('[data-testid="pack-${id}"]'); return r ? [r.dataset.state, r.innerText] : null`);
  try {
    await app.find('[data-testid="titlebar"]', { timeout: STEP });
    await app.press(Keys.control, ",");
    await app.click(await app.find('[data-testid="pack-id-thesaurus-download"]', { timeout: STEP }));
    await waitFor(async () => (await row("id-thesaurus"))?.[0] === "installed", { timeout: STEP, what: "the download installed" });
    assert.match((await row("id-thesaurus"))[1], /2026\.1/);

    await app.click(await app.find('[data-testid="pack-en-grammar-download"]'));
    const failure = await app.find('[data-testid="pack-en-grammar-failure"]', { timeout: STEP }).catch(async (e) => {
      throw new Error(`${e.message}; row ${JSON.stringify(await row("en-grammar"))}; core ${JSON.stringify((await app.invoke("packs_status")).value.packs[1])}`);
    });
    assert.match(await app.text(failure), /list of packs is unusable/);
    assert.equal((await row("en-grammar"))[0], "failed");

    await app.click(await app.find('[data-testid="pack-id-thesaurus-remove"]'));
    await app.find('[data-testid="confirm-accept"]', { timeout: STEP });
    assert.equal(await onTop(app, "confirm-accept"), true, "the question shows over the sheet");
    await app.click(await app.find('[data-testid="confirm-accept"]'));
    await waitFor(async () => (await row("id-thesaurus"))?.[0] === "not_installed", { timeout: STEP, what: "the pack removed" });
  } finally {
    await app.stop();
    server.close();
  }
});
