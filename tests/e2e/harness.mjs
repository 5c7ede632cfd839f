// End-to-end harness: drives the real `vorin` program through WebKitWebDriver with a small
// WebDriver client on Node's built-in fetch. Every wait is bounded.
//
//   const app = await start({ env: { ... } });
//   const el = await app.find("h1");
//   await app.click(el); const text = await app.text(el);
//   const value = await app.executeScript("return document.title");
//   const later = await app.executeAsyncScript("const done = arguments[arguments.length - 1]; done(1)");
//   await app.screenshot("window.png");   // into build/test-artifacts/
//   await app.stop();
//
// The program must be built with -DVORIN_AUTOMATION=ON; the harness sets VORIN_TEST_AUTOMATION=1.

import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, "..", "..");
export const vorinBinary = process.env.VORIN_BIN ?? join(repoRoot, "build", "bin", "vorin");
export const artifactsDir = process.env.VORIN_TEST_ARTIFACTS ?? join(repoRoot, "build", "test-artifacts");
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const COMMAND_TIMEOUT_MS = 30_000;

// WebDriver's codes of special keys, for `type`.
export const Keys = {
  enter: "\uE007",
  escape: "\uE00C",
  end: "\uE010",
  home: "\uE011",
  control: "\uE009",
  shift: "\uE008",
  alt: "\uE00A",
  tab: "\uE004",
  backspace: "\uE003",
  delete: "\uE017",
  left: "\uE012",
  up: "\uE013",
  right: "\uE014",
  down: "\uE015",
  f2: "\uE032",
};

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

// Polls `probe` until it returns a truthy value or the time is up.
export async function waitFor(probe, { timeout = 10_000, interval = 100, what = "condition" } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    try {
      last = await probe();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what}` + (last instanceof Error ? `: ${last.message}` : ""));
}

async function request(base, method, path, body, timeout = COMMAND_TIMEOUT_MS) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeout),
  });
  const json = await response.json().catch(() => ({}));
  if (!response.ok || (json.value && json.value.error)) {
    const error = json.value ?? {};
    throw new Error(`WebDriver ${method} ${path}: ${error.error ?? response.status} ${error.message ?? ""}`);
  }
  return json.value;
}

// A fresh folder for the program's per-user data.
export function freshHome() {
  const home = mkdtempSync(join(tmpdir(), "vorin-e2e-"));
  return {
    HOME: home,
    XDG_DATA_HOME: join(home, "data"),
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_CACHE_HOME: join(home, "cache"),
  };
}

// The processes the driver started (the program).
function childrenOf(pid) {
  try {
    return execFileSync("ps", ["-o", "pid=", "--ppid", String(pid)], { encoding: "utf8" })
      .split(/\s+/)
      .filter(Boolean)
      .map(Number);
  } catch {
    return [];
  }
}

export function isRunning(pid) {
  try {
    process.kill(pid, 0);
    const stat = execFileSync("ps", ["-o", "stat=", "-p", String(pid)], { encoding: "utf8" }).trim();
    return stat !== "" && !stat.startsWith("Z");
  } catch {
    return false;
  }
}

export async function start({ env = {}, timeout = 60_000 } = {}) {
  const port = await freePort();
  const driverEnv = {
    ...process.env,
    ...freshHome(),
    VORIN_TEST_AUTOMATION: "1",
    WEBKIT_DISABLE_DMABUF_RENDERER: "1",
    NO_AT_BRIDGE: "1",
    ...env,
  };
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env: driverEnv, stdio: ["ignore", "pipe", "pipe"] });
  let driverLog = "";
  driver.stdout.on("data", (d) => (driverLog += d));
  driver.stderr.on("data", (d) => (driverLog += d));
  const base = `http://127.0.0.1:${port}`;
  try {
    await waitFor(() => request(base, "GET", "/status", undefined, 2_000).then((v) => v.ready), {
      timeout: 15_000,
      what: "WebKitWebDriver",
    });
    const session = await request(
      base,
      "POST",
      "/session",
      {
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": { binary: vorinBinary, args: [] },
          },
        },
      },
      timeout,
    );
    const app = new App(base, session.sessionId, driver, driverEnv, () => driverLog);
    app.pid = childrenOf(driver.pid).find((pid) => isRunning(pid));
    await waitFor(() => app.executeScript("return document.readyState === 'complete' && !!window.__VORIN__"), {
      timeout: 20_000,
      what: "the page",
    });
    return app;
  } catch (error) {
    driver.kill("SIGKILL");
    throw new Error(`${error.message}\n${driverLog}`);
  }
}

class App {
  constructor(base, sessionId, driver, env, log) {
    this.base = base;
    this.sessionId = sessionId;
    this.driver = driver;
    this.env = env;
    this.log = log;
    this.pid = undefined;
  }

  command(method, path, body, timeout) {
    return request(this.base, method, `/session/${this.sessionId}${path}`, body, timeout);
  }

  async find(css, { timeout = 10_000 } = {}) {
    const found = await waitFor(() => this.command("POST", "/element", { using: "css selector", value: css }), {
      timeout,
      what: `element ${css}`,
    });
    return found[ELEMENT];
  }

  // Every element matching now (no wait).
  async findAll(css) {
    const found = await this.command("POST", "/elements", { using: "css selector", value: css });
    return found.map((f) => f[ELEMENT]);
  }

  click(element) {
    return this.command("POST", `/element/${element}/click`, {});
  }

  text(element) {
    return this.command("GET", `/element/${element}/text`);
  }

  attribute(element, name) {
    return this.command("GET", `/element/${element}/attribute/${encodeURIComponent(name)}`);
  }

  // Types into the element as key presses; `Keys` holds the special keys.
  type(element, text) {
    return this.command("POST", `/element/${element}/value`, { text });
  }

  // Presses a chord on whatever has the focus: every key down in order, then up in reverse
  // (`app.press(Keys.control, "w")`).
  press(...chord) {
    return this.keystrokes(chord);
  }

  // One stream of key presses to whatever has the focus, without a pause between them: each
  // item is a chord (an array, pressed together) or a string typed key by key.
  keystrokes(...items) {
    const actions = [];
    for (const item of items) {
      const chord = Array.isArray(item) ? item : null;
      if (chord) {
        actions.push(...chord.map((value) => ({ type: "keyDown", value })));
        actions.push(...[...chord].reverse().map((value) => ({ type: "keyUp", value })));
      } else for (const value of item) actions.push({ type: "keyDown", value }, { type: "keyUp", value });
    }
    return this.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  }

  // Two quick clicks of the pointer on the element's centre.
  doubleClick(element) {
    return this.pointerClicks(element, 0, 2);
  }

  // A click of the right button on the element's centre (a context menu).
  contextClick(element) {
    return this.pointerClicks(element, 2, 1);
  }

  pointerClicks(element, button, times) {
    const click = [
      { type: "pointerDown", button },
      { type: "pointerUp", button },
    ];
    return this.command("POST", "/actions", {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions: [{ type: "pointerMove", duration: 0, origin: { [ELEMENT]: element }, x: 0, y: 0 }, ...Array(times).fill(click).flat()],
        },
      ],
    });
  }

  clear(element) {
    return this.command("POST", `/element/${element}/clear`, {});
  }

  executeScript(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  // The script gets a callback as its last argument and must call it.
  executeAsyncScript(script, args = [], timeout = COMMAND_TIMEOUT_MS) {
    return this.command("POST", "/execute/async", { script, args }, timeout);
  }

  // Calls window.__VORIN__.invoke in the page; resolves { ok, value }.
  invoke(cmd, args = {}) {
    return this.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__VORIN__.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (value) => done({ ok: false, value }));`,
      [cmd, args],
    );
  }

  // The whole screen of the virtual display, through ImageMagick (WebDriver screenshots can hang).
  screenshot(name) {
    mkdirSync(artifactsDir, { recursive: true });
    const file = join(artifactsDir, name);
    execFileSync("import", ["-window", "root", file], { timeout: 20_000 });
    return file;
  }

  // Ends the session and the driver; the program is stopped if it still runs.
  async stop() {
    await this.command("DELETE", "", undefined, 10_000).catch(() => {});
    if (this.pid && isRunning(this.pid)) {
      // The program may end on its own meanwhile (the session's end closes it).
      const signal = (name) => {
        try {
          process.kill(this.pid, name);
        } catch {
          /* already gone */
        }
      };
      signal("SIGTERM");
      await waitFor(() => !isRunning(this.pid), { timeout: 20_000, what: "the program to end" }).catch(() =>
        signal("SIGKILL"),
      );
    }
    this.driver.kill("SIGTERM");
    await waitFor(() => this.driver.exitCode !== null || this.driver.signalCode !== null, {
      timeout: 5_000,
      what: "the driver to end",
    }).catch(() => this.driver.kill("SIGKILL"));
  }
}
