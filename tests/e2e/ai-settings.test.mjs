// The assistant's settings in the window: the "AI" view lists the seven providers, a typed
// key leaves its field once sent (whatever the keychain answers: the window's bus has no
// keychain here, so the store refuses and nothing is connected), a local server address the
// core refuses shows its reason, the AI client texts name the open project, and the models of
// a local server (a fake one on 127.0.0.1 that this test starts) are listed and tested.

import assert from "node:assert/strict";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject } from "./desk-helpers.mjs";
import { freshHome, start, waitFor } from "./harness.mjs";
import { startLocalModel } from "./local-model.mjs";

describe("the assistant's settings", { timeout: 180_000 }, () => {
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-ai-settings-")), "Lighthouse");
  let app;
  let local;

  before(async () => {
    local = await startLocalModel({ models: ["qwen2.5:7b"], answer: " OK" });
    app = await start({ env: freshHome() });
    await createProject(app, root, "Lighthouse");
    await app.click(await app.find('[data-testid="open-assistant"]', { timeout: STEP }));
    await app.find('[data-testid="ai-settings"]', { timeout: STEP });
  });

  after(async () => {
    if (app) await app.stop();
    if (local) await local.close();
  });

  test("lists the providers in their order and names the project in the client texts", async () => {
    await waitFor(async () => (await app.findAll('[data-testid="ai-provider"]')).length === 7, {
      timeout: STEP,
      what: "seven providers",
    });
    const order = await app.executeScript(
      `return [...document.querySelectorAll('[data-testid="ai-provider"]')].map((e) => e.dataset.provider)`,
    );
    assert.deepEqual(order, ["anthropic", "openai", "gemini", "openrouter", "chatgpt", "ollama", "custom"]);
    const code = await app.text(await app.find('[data-testid="ai-mcp-claude_code"] pre', { timeout: STEP }));
    assert.ok(code.startsWith("claude mcp add vorin -- "), code);
    assert.ok(code.includes(root), code);
  });

  test("a typed key leaves its field once sent", async () => {
    const input = await app.find('[data-provider="openai"] [data-testid="ai-key-input"]', { timeout: STEP });
    await app.type(input, "sk-typed-in-the-window");
    await app.click(await app.find('[data-provider="openai"] [data-testid="ai-key-save"]'));
    await waitFor(
      async () =>
        (await app.executeScript(
          `return document.querySelector('[data-provider="openai"] [data-testid="ai-key-input"]').value`,
        )) === "",
      { timeout: STEP, what: "the key field cleared" },
    );
    const page = await app.executeScript("return document.body.innerText");
    assert.ok(!page.includes("sk-typed-in-the-window"));
  });

  test("a refused local server address shows the reason", async () => {
    const field = await app.find('[data-testid="ai-ollama"]', { timeout: STEP });
    await app.executeScript(`
      const f = document.querySelector('[data-testid="ai-ollama"]');
      f.value = "http://localhost:11434/api";
      f.dispatchEvent(new Event("input", { bubbles: true }));
      f.form.requestSubmit();
    `);
    assert.ok(field);
    await waitFor(async () => {
      const text = await app.executeScript("return document.body.innerText");
      return text.includes("the endpoint must be http(s)://host[:port]");
    }, { timeout: STEP, what: "the refusal" });
  });

  test("lists a local server's models once and tests one", async () => {
    const address = local.url;
    await app.executeScript(`
      const f = document.querySelector('[data-testid="ai-ollama"]');
      f.value = ${JSON.stringify(address)};
      f.dispatchEvent(new Event("input", { bubbles: true }));
      f.form.requestSubmit();
    `);
    await waitFor(async () => {
      const text = await app.executeScript("return document.body.innerText");
      return !text.includes("the endpoint must be http(s)://host[:port]");
    }, { timeout: STEP, what: "the server address taken" });
    await app.click(await app.find('[data-testid="ai-models"][data-provider="ollama"] [data-testid="ai-models-load"]', { timeout: STEP }));
    const model = await app.find('[data-provider="ollama"] [data-testid="ai-model"][data-model="qwen2.5:7b"]', { timeout: STEP });
    assert.ok(model);
    assert.deepEqual(local.asked, ["GET /api/tags"]);
    await app.click(await app.find('[data-provider="ollama"] [data-model="qwen2.5:7b"] [data-testid="ai-model-test"]'));
    await waitFor(async () => {
      const outcome = await app.executeScript(
        `return document.querySelector('[data-provider="ollama"] [data-model="qwen2.5:7b"] [data-testid="ai-model-test-outcome"]')?.innerText ?? ""`,
      );
      return outcome.startsWith("Answered in ");
    }, { timeout: STEP, what: "the test answered" });
    assert.deepEqual(local.asked, ["GET /api/tags", "POST /api/show", "POST /api/chat"]);
  });
});
