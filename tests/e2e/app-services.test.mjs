// The app's own services in the window: the guide opened from the help page in Indonesian,
// updates shown as off in the settings, a theme file imported, applied and removed, and a bug
// report with the crash log sent to a loopback report service, its outcome in words.

import assert from "node:assert/strict";
import { createServer } from "node:http";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { start, waitFor } from "./harness.mjs";
import { STEP, coreOutline, rowId } from "./desk-helpers.mjs";

const CRASH_LINE = "ts=1700000000 version=0.1.0-beta.1 at=src/core/app/x.cpp:10:5 kind=other";

// From the project menu, or from the start screen while no project is open.
async function menu(app, entry) {
  const onStart = { "project-menu-help": "start-help", "project-menu-settings": "start-settings" }[entry];
  if (onStart && (await app.findAll('[data-testid="start-screen"]')).length > 0) {
    await app.click(await app.find(`[data-testid="${onStart}"]`, { timeout: STEP }));
    return;
  }
  await app.click(await app.find('[data-testid="project-menu"]', { timeout: STEP }));
  await app.click(await app.find(`[data-testid="row-menu"] [data-testid="${entry}"]`, { timeout: STEP }));
}

describe("app services", { timeout: 240_000 }, () => {
  let app;
  let server;
  const received = [];
  const picked = mkdtempSync(join(tmpdir(), "vorin-e2e-theme-"));
  const data = mkdtempSync(join(tmpdir(), "vorin-e2e-data-"));

  before(async () => {
    server = createServer((req, res) => {
      let body = "";
      req.on("data", (c) => (body += c));
      req.on("end", () => {
        received.push({ key: req.headers["x-vorin-report-key"], body: JSON.parse(body) });
        res.writeHead(201, { "Content-Type": "application/json" });
        res.end(JSON.stringify({ id: "r-7" }));
      });
    });
    await new Promise((r) => server.listen(0, "127.0.0.1", r));
    mkdirSync(join(data, "app.vorin.Vorin"), { recursive: true });
    writeFileSync(join(data, "app.vorin.Vorin", "crash.log"), CRASH_LINE + "\n");
    app = await start({
      env: {
        XDG_DATA_HOME: data,
        VORIN_REPORT_URL: `http://127.0.0.1:${server.address().port}/v1/report`,
        VORIN_REPORT_KEY: "vorin-report-v1-0123abcd",
      },
    });
  });

  after(async () => {
    if (app) await app.stop();
    server?.close();
  });

  test("the help page opens the guide in Indonesian", async () => {
    await menu(app, "project-menu-help");
    await app.click(await app.find('[data-testid="help-guide-id"]', { timeout: STEP }));
    await waitFor(async () => (await rowId(app, "Mulai di sini")) !== null, { timeout: STEP, what: "the guide's first lesson" });
    const outline = await coreOutline(app);
    assert.deepEqual(outline.map((c) => Object.keys(c)[0]), ["Menulis", "Melihat bukumu", "Kembali dan merencanakan", "Mengumpulkan dan membagikan"]);
  });

  test("the settings say updates are off here, and a theme file is imported, applied and removed", async () => {
    const theme = { "vorin.theme.v1": { id: "night-ink", base: "dark", tokens: [["accent", "#4fa3e0"]], bg: "#101418" }, name: "Night Ink" };
    writeFileSync(join(picked, "Night Ink.json"), JSON.stringify(theme));
    await menu(app, "project-menu-settings");
    const off = await app.find('[data-testid="updates-off"]', { timeout: STEP });
    assert.match(await app.text(off), /does not update itself/);
    await app.executeScript("window.__vorinTest.answerDialogs([arguments[0]])", [join(picked, "Night Ink.json")]);
    await app.click(await app.find('[data-testid="theme-import"]'));
    const apply = await app.find('[data-testid="theme-row"][data-file="night-ink.json"] [data-testid="theme-apply"]', { timeout: STEP });
    await app.click(apply);
    await waitFor(async () => (await app.executeScript("return document.documentElement.dataset.themeId")) === "night-ink", { timeout: STEP, what: "the theme applied" });
    assert.equal(await app.executeScript("return document.documentElement.style.getPropertyValue('--accent')"), "#4fa3e0");
    await app.click(await app.find('[data-testid="theme-row"][data-file="night-ink.json"] [data-testid="theme-remove"]'));
    await waitFor(async () => (await app.findAll('[data-testid="theme-row"]')).length === 0, { timeout: STEP, what: "the theme removed" });
    await app.click(await app.find('[data-testid="settings-close"]'));
  });

  test("a bug report with the crash log is sent and its outcome shown", async () => {
    await menu(app, "project-menu-help");
    await app.click(await app.find('[data-testid="help-report"]', { timeout: STEP }));
    await app.find('[data-testid="report-crash-lines"]', { timeout: STEP });
    await app.type(await app.find('[data-testid="report-story"]'), "The binder stopped answering.");
    await app.click(await app.find('[data-testid="report-send"]'));
    const outcome = await app.find('[data-testid="report-outcome"]', { timeout: STEP });
    await waitFor(async () => /r-7/.test(await app.text(outcome)), { timeout: STEP, what: "the outcome" });
    assert.equal(received.length, 1);
    assert.equal(received[0].key, "vorin-report-v1-0123abcd");
    assert.equal(received[0].body.story, "The binder stopped answering.");
    assert.equal(received[0].body.details.crashLog, CRASH_LINE);
  });
});
