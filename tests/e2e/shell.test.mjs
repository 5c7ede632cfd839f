// The desktop program in a real window: the embedded page, the bridge both ways, the asset
// scheme, the page's policy, single instance and the exit step.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { isRunning, start, vorinBinary, waitFor } from "./harness.mjs";

const PNG_1X1 =
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

function makeProject() {
  const root = mkdtempSync(join(tmpdir(), "vorin-e2e-project-"));
  mkdirSync(join(root, "_assets"));
  writeFileSync(join(root, "_assets", "cover-0123456789ab.png"), Buffer.from(PNG_1X1, "base64"));
  writeFileSync(join(root, "vorin.yaml"), "title: Test\n");
  return root;
}

// Loads a URL as a picture in the page: its natural width, or "error".
function loadPicture(app, url) {
  return app.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const img = new Image();
     img.onload = () => done(img.naturalWidth);
     img.onerror = () => done("error");
     img.src = arguments[0];`,
    [url],
  );
}

describe("desktop shell", { timeout: 180_000 }, () => {
  let app;
  const project = makeProject();

  before(async () => {
    app = await start({ env: { VORIN_TEST_PROJECT_ROOT: project } });
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("shows the embedded page in the window", async () => {
    assert.equal(await app.executeScript("return document.title"), "Vorin");
    assert.equal(await app.executeScript("return location.origin + location.pathname"), "vorin://localhost/index.html");
    assert.equal(await app.executeScript("return typeof window.__VORIN__.invoke"), "function");
    await new Promise((r) => setTimeout(r, 500));
    const file = app.screenshot("shell-window.png");
    assert.ok(existsSync(file));
  });

  test("a page call reaches a command and returns its answer", async () => {
    assert.deepEqual(await app.invoke("app_capabilities"), { ok: true, value: { sync: false } });
    assert.deepEqual(await app.invoke("no_such_command"), { ok: false, value: "Command no_such_command not found" });
    assert.deepEqual(await app.invoke("project_flush"), { ok: true, value: null });
    assert.deepEqual(await app.invoke("shell:app.name"), { ok: true, value: "Vorin" });
    const refused = await app.invoke("shell:fs.read_file");
    assert.equal(refused.ok, false);
    assert.equal(refused.value.kind, "invalid");
  });

  test("shell-side commands answer with their records", async () => {
    assert.deepEqual(await app.invoke("window_vibrancy_set", { effect: "acrylic", dark: true }), {
      ok: true,
      value: { applied: "none", reason: "unsupported" },
    });
    const bad = await app.invoke("window_vibrancy_set", { effect: "glass", dark: true });
    assert.equal(bad.ok, false);
    assert.match(bad.value, /^invalid args `effect` for command `window_vibrancy_set`/);
    const fonts = await app.invoke("fonts_list");
    assert.equal(fonts.ok, true);
    assert.ok(Array.isArray(fonts.value) && fonts.value.length > 0);
    assert.deepEqual(Object.keys(fonts.value[0]), ["family", "monospace"]);
  });

  test("the page's key-value store keeps values in a plain file", async () => {
    assert.deepEqual(await app.invoke("shell:store.load", { path: "settings.json" }), {
      ok: true,
      value: "settings.json",
    });
    assert.equal((await app.invoke("shell:store.set", { path: "settings.json", key: "pane", value: 264 })).ok, true);
    assert.deepEqual(await app.invoke("shell:store.get", { path: "settings.json", key: "pane" }), {
      ok: true,
      value: { exists: true, value: 264 },
    });
    const file = join(app.env.XDG_DATA_HOME, "app.vorin.Vorin", "settings.json");
    assert.deepEqual(JSON.parse(readFileSync(file, "utf8")), { pane: 264 });
    const outside = await app.invoke("shell:store.load", { path: "../escape.json" });
    assert.equal(outside.ok, false);
  });

  test("an event reaches the page's listener", async () => {
    const received = await app.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const stop = window.__VORIN__.listen("vorin://test-event", (e) => { stop(); done(e); });
       window.__VORIN__.invoke("vorin_test:emit", { event: "vorin://test-event", payload: { n: 7 } });`,
    );
    assert.deepEqual(received, { event: "vorin://test-event", payload: { n: 7 } });
  });

  test("pictures of the open project load through vorin-asset", async () => {
    assert.equal(await loadPicture(app, "vorin-asset://localhost/_assets/cover-0123456789ab.png"), 1);
    assert.equal(await loadPicture(app, "vorin-asset://localhost/_assets/missing.png"), "error");
    assert.equal(await loadPicture(app, "vorin-asset://localhost/vorin.yaml"), "error");
  });

  test("a remote fetch is blocked by the policy", async () => {
    const outcome = await app.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       let violation = null;
       document.addEventListener("securitypolicyviolation", (e) => { violation = e.effectiveDirective; });
       fetch("https://example.com/").then(
         () => done({ fetched: true, violation }),
         () => setTimeout(() => done({ fetched: false, violation }), 200));`,
    );
    assert.deepEqual(outcome, { fetched: false, violation: "connect-src" });
  });

  test("a second launch exits and leaves the first window alone", async () => {
    const second = spawn(vorinBinary, [], { env: app.env, stdio: "ignore" });
    const code = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        second.kill("SIGKILL");
        reject(new Error("the second launch did not exit"));
      }, 20_000);
      second.on("exit", (status) => {
        clearTimeout(timer);
        resolve(status);
      });
    });
    assert.equal(code, 0);
    assert.equal(await app.executeScript("return document.title"), "Vorin");
  });

  test("launches without a claim keep running beside the first", async () => {
    const cases = [
      { name: "with a profile", env: { VORIN_PROFILE: "Alpha-2" } },
      { name: "without a session bus", env: { DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent/bus" } },
    ];
    for (const c of cases) {
      const child = spawn(vorinBinary, [], { env: { ...app.env, ...c.env }, stdio: "ignore" });
      let exited = null;
      child.on("exit", (status, signal) => (exited = { status, signal }));
      await new Promise((r) => setTimeout(r, 3_000));
      assert.equal(exited, null, `${c.name}: the program kept running`);
      child.kill("SIGTERM");
      await waitFor(() => exited, { timeout: 20_000, what: `${c.name} to end` });
      assert.deepEqual(exited, { status: 0, signal: null }, c.name);
    }
    assert.equal(await app.executeScript("return document.title"), "Vorin");
  });

  const created = join(mkdtempSync(join(tmpdir(), "vorin-e2e-books-")), "Novel");

  test("the page creates and opens a project through the project commands", async () => {
    const answer = await app.invoke("project_create", { path: created, title: "Novel" });
    assert.equal(answer.ok, true, JSON.stringify(answer.value));
    assert.equal(answer.value.project.title, "Novel");
    assert.ok(existsSync(join(created, "vorin.yaml")));
    const recent = await app.invoke("recent_projects");
    assert.deepEqual(recent.value.map((p) => p.path), [created]);
  });

  test("closing the window runs the exit step and ends the program", async () => {
    assert.ok(app.pid, "the program's process was found");
    await app.invoke("shell:window.close").catch(() => {});
    await waitFor(() => !isRunning(app.pid), { timeout: 20_000, what: "the program to exit" });
    const state = JSON.parse(readFileSync(join(app.env.XDG_CONFIG_HOME, "app.vorin.Vorin", ".window-state.json"), "utf8"));
    assert.equal(state.main.width, 1280);
    assert.equal(state.main.height, 820);
    // The exit step closed the open project and kept it as the one to reopen.
    const recent = JSON.parse(readFileSync(join(app.env.XDG_DATA_HOME, "app.vorin.Vorin", "recent.json"), "utf8"));
    assert.deepEqual(recent.reopen, { last: created, trying: null });
  });
});
