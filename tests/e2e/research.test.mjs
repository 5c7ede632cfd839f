// The research panel in the window: a file added through the picker lists with its kind
// and size, a PDF opens in the viewer, a new note opens in the editor, a web page and pasted
// text are clipped through the clip sheet, and removing a file asks first and, with no
// history, keeps the file in ".vorin/kept" and says where.

import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";

// A one-page PDF with a line of text in a standard font.
const PDF = `%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >> endobj
4 0 obj << /Length 44 >> stream
BT /F1 18 Tf 40 100 Td (Harbour notes) Tj ET
endstream endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
trailer << /Root 1 0 R >>
%%EOF
`;

function researchItems(app) {
  return app.executeScript(
    `return [...document.querySelectorAll('[data-testid="research-item"]')].map((li) => ({
       path: li.dataset.path, text: li.textContent.replace(/\\s+/g, " ").trim() }));`,
  );
}

describe("the research panel", { timeout: 180_000 }, () => {
  const home = freshHome();
  const base = mkdtempSync(join(tmpdir(), "vorin-e2e-research-"));
  const root = join(base, "Harbour");
  let app;

  before(async () => {
    app = await start({ env: home });
    await createProject(app, root, "Harbour");
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("a picked PDF lists with its kind and size and opens in the viewer", async () => {
    const picked = join(base, "Harbour scan.pdf");
    writeFileSync(picked, PDF);
    await app.find('[data-testid="research"]', { timeout: STEP });
    await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [picked]);
    await app.click(await app.find('[data-testid="research-add"]'));
    const items = await waitFor(async () => {
      const now = await researchItems(app);
      return now.length === 1 ? now : null;
    }, { timeout: STEP, what: "the picked file in the research list" });
    assert.equal(items[0].path, "research/Harbour scan.pdf");
    assert.match(items[0].text, /Harbour scan/);
    assert.match(items[0].text, /PDF/);
    assert.match(items[0].text, /\d+ B/);
    assert.ok(existsSync(join(root, "research", "Harbour scan.pdf")));

    await app.click(await app.find('[data-testid="research-item"] button'));
    await app.find('[data-testid="research-viewer"]', { timeout: STEP });
    await waitFor(
      () => app.executeScript(`return document.querySelectorAll('[data-testid="pdf-pages"] canvas').length > 0`),
      { timeout: STEP, what: "a page drawn by the PDF viewer" },
    );
    // Read in the centre pane at a readable size, not in the inspector's column.
    const drawn = await app.executeScript(
      `const viewer = document.querySelector('[data-testid="research-viewer"]');
       const page = viewer.querySelector('[data-testid="pdf-pages"] canvas');
       return { inCentre: !!viewer.closest(".centre"), width: page.getBoundingClientRect().width };`,
    );
    assert.equal(drawn.inCentre, true, "the viewer fills the centre pane");
    assert.ok(drawn.width >= 500, `the page is drawn ${drawn.width} px wide`);
    app.screenshot("research-02-pdf-centre.png");
  });

  test("a new note opens in the editor and lists by its title", async () => {
    await app.click(await app.find('[data-testid="research-new-note"]'));
    await app.type(await app.find('[data-testid="research-note-title"]', { timeout: STEP }), "Tide tables" + Keys.enter);
    const item = await waitFor(async () => (await researchItems(app)).find((i) => i.path === "research/Tide tables.md"), {
      timeout: STEP,
      what: "the new note in the research list",
    });
    assert.match(item.text, /Tide tables/);
    await app.find('[data-testid="editor-host"]', { timeout: STEP });
    const id = await app.executeScript(`return document.querySelector('[data-testid="editor-host"]').dataset.docId`);
    assert.match(readFileSync(join(root, "research", "Tide tables.md"), "utf8"), new RegExp("^---\nid: " + id + "\ntitle: Tide tables\n---\n$"));
    // Back to the PDF for the next step.
    await app.click(await app.find('[data-testid="research-item"][data-path="research/Harbour scan.pdf"] button'));
  });

  test("a web page and pasted text are clipped into notes through the clip sheet", async () => {
    const sentence = "The harbour master counted the ships, one by one, as the tide came in. ";
    const server = createServer((request, response) => {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      response.end(`<html><head><title>Ships at dusk</title></head><body><article><p>${sentence.repeat(6)}</p></article></body></html>`);
    });
    await new Promise((done) => server.listen(0, "127.0.0.1", done));
    try {
      const address = `http://127.0.0.1:${server.address().port}/ships.html`;
      await app.click(await app.find('[data-testid="research-clip"]', { timeout: STEP }));
      await app.type(await app.find('[data-testid="clip-url"]', { timeout: STEP }), address);
      await app.click(await app.find('[data-testid="clip-start"]'));
      const item = await waitFor(async () => (await researchItems(app)).find((i) => i.path === "research/Ships at dusk.md"), {
        timeout: STEP,
        what: "the clipped page in the research list",
      });
      assert.match(item.text, /Ships at dusk/);
      const note = readFileSync(join(root, "research", "Ships at dusk.md"), "utf8");
      assert.match(note, new RegExp("\nsource: " + address.replace(/[.]/g, "\\.") + "\n"));
      assert.match(note, /counted the ships/);
      await app.find('[data-testid="editor-host"]', { timeout: STEP });
    } finally {
      server.close();
    }

    await app.click(await app.find('[data-testid="research-clip"]', { timeout: STEP }));
    await app.click(await app.find('[data-testid="clip-tab-text"]', { timeout: STEP }));
    await app.type(await app.find('[data-testid="clip-text-title"]'), "Quay words");
    await app.type(await app.find('[data-testid="clip-text"]'), "Kept as it was pasted.");
    await app.click(await app.find('[data-testid="clip-text-save"]'));
    await waitFor(async () => (await researchItems(app)).find((i) => i.path === "research/Quay words.md"), {
      timeout: STEP,
      what: "the pasted text in the research list",
    });
    assert.match(readFileSync(join(root, "research", "Quay words.md"), "utf8"), /\n---\nKept as it was pasted\.\n$/);
    // Back to the PDF for the next step.
    await app.click(await app.find('[data-testid="research-item"][data-path="research/Harbour scan.pdf"] button'));
  });

  test("removing asks first; the version made just before keeps the file", async () => {
    await app.click(await app.find('[data-testid="research-item"][data-path="research/Harbour scan.pdf"] [data-testid="research-remove"]', { timeout: STEP }));
    const dialog = await app.find('[data-testid="confirm-dialog"]', { timeout: STEP });
    // The dialog fades in; WebDriver reads no text while it is still transparent.
    await waitFor(async () => /\.vorin\/kept/.test(await app.text(dialog)), {
      timeout: STEP,
      what: "the question to say where the file is kept",
    });
    await app.click(await app.find('[data-testid="confirm-accept"]'));
    await waitFor(async () => (await researchItems(app)).every((i) => i.path !== "research/Harbour scan.pdf"), {
      timeout: STEP,
      what: "the PDF to leave the list",
    });
    assert.ok(!existsSync(join(root, "research", "Harbour scan.pdf")));
    await waitFor(
      async () =>
        /version made just before keeps it/.test(
          await app.executeScript(
            `return [...document.querySelectorAll('[data-testid="notice"]')].map((n) => n.textContent).join(" | ")`,
          ),
        ),
      { timeout: STEP, what: "the notice that the version keeps the file" },
    );
  });
});
