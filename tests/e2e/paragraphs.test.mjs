// Paragraphs typed in the real window stay paragraphs in the file and in every compiled
// format: Enter ends a paragraph, Shift+Enter breaks a line inside one. A file written with
// single breaks is shown as the compile will set it and left as the writer wrote it.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, nodeOnDisk, openScene, waitSaved } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";

const SENTENCES = ["First paragraph.", "Second paragraph.", "Third paragraph."];

// The text of each paragraph element (`<p>`, or a DOCX `<w:p>` through `text`), tags inside
// them written as "/" for a line break and dropped otherwise.
function htmlParagraphs(xml) {
  return [...xml.matchAll(/<p\b[^>]*>([\s\S]*?)<\/p>/g)].map((m) => m[1].replace(/<br\s*\/?>\s*/g, "/").replace(/<[^>]+>/g, "").trim());
}
function docxParagraphs(xml) {
  return [...xml.matchAll(/<w:p\b[^>]*>([\s\S]*?)<\/w:p>/g)].map((m) =>
    m[1].replace(/<w:br\/>/g, "/").replace(/<w:t\b[^>]*>([^<]*)<\/w:t>/g, "$1").replace(/<[^>]+>/g, "").trim(),
  );
}
const THIRD = "Third paragraph./with a second line.";

// The scene's paragraphs, in the order they come, from every paragraph of the book.
function sceneParagraphs(all) {
  const start = all.indexOf(SENTENCES[0]);
  assert.ok(start >= 0, `the first paragraph stands alone: ${JSON.stringify(all)}`);
  return all.slice(start, start + 3);
}

describe("paragraphs", { timeout: 300_000 }, () => {
  const place = mkdtempSync(join(tmpdir(), "vorin-e2e-paragraphs-"));
  const root = join(place, "Book");
  let app;
  let sceneId;

  before(async () => {
    app = await start({ env: freshHome() });
    await createProject(app, root, "Book");
    sceneId = await newNode(app, "doc", "Opening");
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("Enter ends a paragraph with a blank line and Shift+Enter breaks the line inside one", async () => {
    await openScene(app, sceneId);
    await app.click(await app.find('[data-testid="editor-text"]', { timeout: STEP }));
    await app.keystrokes(SENTENCES[0], Keys.enter, SENTENCES[1], Keys.enter, SENTENCES[2], [Keys.shift, Keys.enter], "with a second line.");
    await waitSaved(app, "the typed paragraphs");
    const { file } = await nodeOnDisk(app, root, sceneId);
    const body = readFileSync(file, "utf8").replace(/^---\n[\s\S]*?\n---\n/, "");
    assert.equal(body, "First paragraph.\n\nSecond paragraph.\n\nThird paragraph.\\\nwith a second line.");
    app.screenshot("paragraphs-00-typed.png");
  });

  const compile = async (format, name) => {
    await app.click(await app.find('[data-testid="project-menu"]', { timeout: STEP }));
    await app.click(await app.find('[data-testid="row-menu"] [data-testid="project-menu-compile"]', { timeout: STEP }));
    await app.click(await app.find(`[data-testid="compile-tab-${format}"]`, { timeout: STEP }));
    const out = join(place, name);
    await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [out]);
    await app.click(await app.find('[data-testid="compile-start"]'));
    await app.find('[data-testid="compile-done"]', { timeout: 60_000 });
    await app.click(await app.find('[data-testid="compile-close"]'));
    await waitFor(async () => (await app.findAll('[data-testid="compile-done"]')).length === 0, { timeout: STEP, what: "the sheet to close" });
    return out;
  };

  test("every compiled format keeps the three paragraphs and the line break", async () => {
    const md = readFileSync(await compile("md", "book.md"), "utf8");
    const mdParagraphs = md.split(/\n{2,}/).map((p) => p.trim());
    assert.deepEqual(sceneParagraphs(mdParagraphs), [...SENTENCES.slice(0, 2), "Third paragraph.\\\nwith a second line."]);

    const html = readFileSync(await compile("html", "book.xhtml"), "utf8");
    assert.deepEqual(sceneParagraphs(htmlParagraphs(html)), [...SENTENCES.slice(0, 2), THIRD]);

    const epub = await compile("epub", "book.epub");
    const chapters = execFileSync("unzip", ["-p", epub, "*.xhtml"], { encoding: "utf8" });
    assert.deepEqual(sceneParagraphs(htmlParagraphs(chapters)), [...SENTENCES.slice(0, 2), THIRD]);

    const docx = await compile("docx", "book.docx");
    const document = execFileSync("unzip", ["-p", docx, "word/document.xml"], { encoding: "utf8" });
    assert.deepEqual(sceneParagraphs(docxParagraphs(document)), [...SENTENCES.slice(0, 2), THIRD]);

    const pdf = await compile("pdf", "book.pdf");
    const lines = execFileSync("pdftotext", [pdf, "-"], { encoding: "utf8" }).split("\n").map((l) => l.trim());
    for (const line of [...SENTENCES, "with a second line."]) assert.ok(lines.includes(line), `the PDF sets "${line}" on a line of its own: ${JSON.stringify(lines)}`);
  });

  test("a file written with single breaks shows its lines run together, as compiled, and keeps its bytes", async () => {
    const other = await newNode(app, "doc", "Old style");
    // Written while another scene is open, as by another program.
    await openScene(app, sceneId);
    const read = await app.invoke("doc_read", { id: other });
    const old = "He came in.\nShe looked up.\n\nA new paragraph.";
    const wrote = await app.invoke("doc_write", { id: other, body: old, baseHash: read.value.hash });
    assert.equal(wrote.ok, true, JSON.stringify(wrote.value));
    await openScene(app, other);
    const lines = () => app.executeScript(`return [...document.querySelectorAll('[data-testid="editor-text"] .cm-line')].map((l) => l.textContent)`);
    await waitFor(async () => (await lines()).join("") !== "", { timeout: STEP, what: "the old scene's lines" });
    assert.deepEqual(await lines(), ["He came in. She looked up.", "", "A new paragraph."]);
    app.screenshot("paragraphs-01-single-breaks.png");
    const { file } = await nodeOnDisk(app, root, other);
    assert.ok(readFileSync(file, "utf8").endsWith(old), "the file keeps the writer's breaks");
  });
});
