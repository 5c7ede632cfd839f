// The assistant's panel and the story memory sheet in the window: "Ask AI" opens the panel in
// the right-hand column (bringing a hidden column back) with the model added by hand chosen; a question
// is estimated, run against a local model server the test starts, and its answer shown; feedback comes
// back as a note placed in the scene; the memory
// sheet counts the project's scenes, estimates a build with the panel's model, and clears after the question.

import assert from "node:assert/strict";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode, openScene, typeInEditor, waitSaved } from "./desk-helpers.mjs";
import { Keys, freshHome, start, waitFor } from "./harness.mjs";
import { startLocalModel } from "./local-model.mjs";

describe("the assistant's panel and story memory", { timeout: 180_000 }, () => {
  const root = join(mkdtempSync(join(tmpdir(), "vorin-e2e-ai-panel-")), "Harbour");
  let app;
  let local;

  const bodyText = () => app.executeScript("return document.body.innerText");

  before(async () => {
    local = await startLocalModel({ models: [], answer: "The boat comes in at dusk." });
    app = await start({ env: freshHome() });
    await createProject(app, root, "Harbour");
    const id = await newNode(app, "doc", "Arrival");
    await openScene(app, id);
    await typeInEditor(app, "The boat came in at dusk.");
    await waitSaved(app, "the sentence");
    // A model on this computer, added by hand: nothing leaves the machine and no key is needed.
    const endpoint = local.url;
    for (const patch of [{ ollama_endpoint: endpoint }, { add_custom: { provider: "ollama", id: "tiny", context: 8192 } }, { model: { provider: "ollama", model: "tiny" } }]) {
      const set = await app.invoke("ai_settings_set", { patch });
      assert.equal(set.ok, true, JSON.stringify(set.value));
    }
  });

  after(async () => {
    if (app) await app.stop();
    if (local) await local.close();
  });

  const chooseTask = (label) =>
    app.executeScript(
      `const s = document.querySelector('[data-testid="ai-task"]');
       s.value = String([...s.options].findIndex((o) => o.textContent === arguments[0]));
       s.dispatchEvent(new Event("change", { bubbles: true }));`,
      [label],
    );

  test("opens beside the text with the chosen model, estimates a question and shows the answer", async () => {
    // The last line selected: an edit of the open scene takes that passage.
    const text = await app.find('[data-testid="editor-text"]', { timeout: STEP });
    await app.type(text, Keys.control + Keys.end + Keys.control + Keys.shift + Keys.home + Keys.shift);
    // With the right-hand column hidden, opening the panel brings the column back.
    await app.click(await app.find('[data-testid="toggle-inspector"]', { timeout: STEP }));
    await waitFor(async () => (await app.findAll('[data-testid="inspector-column"]')).length === 0, { timeout: STEP, what: "the column hidden" });
    await app.click(await app.find('[data-testid="open-ai-panel"]', { timeout: STEP }));
    await app.find('[data-testid="inspector-column"] [data-testid="ai-panel"]', { timeout: STEP });
    await app.find('[data-testid="editor-host"]', { timeout: STEP });
    await waitFor(
      async () => (await app.executeScript(`return document.querySelector('[data-testid="ai-model"]').selectedOptions[0]?.textContent ?? ""`)).includes("tiny"),
      { timeout: STEP, what: "the model added by hand chosen" },
    );
    await chooseTask("Edit this scene");
    assert.equal(await app.text(await app.find('[data-testid="ai-task-target"]', { timeout: STEP })), "Scene: Arrival, the selected passage");
    await chooseTask("Ask about the book");
    await app.type(await app.find('[data-testid="ai-question"]', { timeout: STEP }), "When does the boat come in?");
    await app.click(await app.find('[data-testid="ai-estimate"]'));
    // A model on this computer: the estimate needs no consent, and the run asks the local server.
    await app.find('[data-testid="ai-estimate-result"]', { timeout: STEP });
    assert.equal((await app.findAll('[data-testid="ai-allow"]')).length, 0, "nothing leaves the machine");
    await app.click(await app.find('[data-testid="ai-run"]', { timeout: STEP }));
    const answer = await app.find('[data-testid="ai-answer-text"]', { timeout: STEP });
    assert.equal(await app.text(answer), "The boat comes in at dusk.");
    assert.ok(local.asked.includes("POST /api/chat"), local.asked.join(", "));
    app.screenshot("ai-panel-01-estimate.png");
  });

  test("feedback on the scene comes back as a note the writer places in the text", async () => {
    local.answerWith(JSON.stringify([{ quote: "came in", note: "Say where it came in from." }]));
    await chooseTask("Feedback on this scene");
    await app.click(await app.find('[data-testid="ai-estimate"]'));
    await app.click(await app.find('[data-testid="ai-run"]', { timeout: STEP }));
    await app.find('[data-testid="ai-doc-items"]', { timeout: STEP });
    await app.click(await app.find('[data-testid="ai-place"]'));
    assert.equal(await app.text(await app.find('[data-testid="ai-outcome"]', { timeout: STEP })), "Placed.");
    // The note stands in the scene's text as a review mark beside the quoted words.
    await waitFor(async () => (await app.text(await app.find('[data-testid="editor-text"]'))).includes("Say where it came in from."), {
      timeout: STEP,
      what: "the note in the text",
    });
    app.screenshot("ai-panel-02-feedback.png");
  });

  test("the memory sheet counts the scenes, estimates a build and clears", async () => {
    await app.click(await app.find('[data-testid="ai-open-memory"]', { timeout: STEP }));
    await app.find('[data-testid="memory-sheet"]', { timeout: STEP });
    const status = await app.invoke("ai_memory_status", {});
    assert.equal(status.ok, true, JSON.stringify(status.value));
    await waitFor(async () => (await app.text(await app.find('[data-testid="memory-scenes"]'))) === String(status.value.scenes), {
      timeout: STEP,
      what: "the scene count",
    });
    assert.ok(status.value.scenes >= 1);
    assert.equal(await app.text(await app.find('[data-testid="memory-built"]')), "0");

    await app.click(await app.find('[data-testid="memory-scope-all"]'));
    await app.click(await app.find('[data-testid="memory-estimate"]'));
    const estimate = await app.text(await app.find('[data-testid="memory-estimate-result"]', { timeout: STEP }));
    assert.match(estimate, new RegExp(`${status.value.scenes} scenes? to build`));
    assert.equal((await app.findAll('[data-testid="memory-allow"]')).length, 0, "nothing leaves the machine");

    await app.click(await app.find('[data-testid="memory-clear"]'));
    await app.click(await app.find('[data-testid="confirm-accept"]', { timeout: STEP }));
    await waitFor(async () => (await app.findAll('[data-testid="confirm-accept"]')).length === 0, { timeout: STEP, what: "the question answered" });
    await waitFor(async () => (await app.findAll('[data-testid="memory-estimate-result"]')).length === 0, { timeout: STEP, what: "the estimate gone" });
    assert.equal((await app.findAll('[data-testid="memory-problem"]')).length, 0, await bodyText());
    assert.equal(await app.text(await app.find('[data-testid="memory-built"]')), "0");
    app.screenshot("ai-panel-03-memory.png");

    await app.click(await app.find('[data-testid="memory-close"]'));
    await waitFor(async () => (await app.findAll('[data-testid="memory-sheet"]')).length === 0, { timeout: STEP, what: "the sheet closed" });
  });
});
