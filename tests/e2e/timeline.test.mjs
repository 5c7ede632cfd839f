// The timeline in the window: an event made through its sheet, its date read back while
// typing, lands in "timeline.yaml" and on the axis; deleted, it comes back from the notice's
// undo. A scene without a date waits at the side, and dropping it on the axis either dates it
// or tells the writer plainly why not. A ready-made calendar chosen in the calendar sheet is
// written to "vorin.yaml" and names the ruler's years, the old calendar kept beside it.

import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { STEP, createProject, newNode } from "./desk-helpers.mjs";
import { freshHome, sleep, start, waitFor } from "./harness.mjs";

// Chooses an option of a drop-down as the writer's pick does: the value, then its change.
function choose(app, testid, pick) {
  return app.executeScript(
    `const select = document.querySelector('[data-testid="' + arguments[0] + '"]');
     const option = [...select.options].find((o) => o.textContent.trim() === arguments[1] || o.value === arguments[1]);
     if (!option) return false;
     select.value = option.value;
     select.dispatchEvent(new Event("change", { bubbles: true }));
     return true;`,
    [testid, pick],
  );
}

function rulerLabels(app, testid) {
  return app.executeScript(
    `return [...document.querySelectorAll('[data-testid="' + arguments[0] + '"] .mark')].map((m) => m.textContent.trim());`,
    [testid],
  );
}

const ITEM = '[data-testid="timeline-item"]';

// The titles of the things the axis draws, by where they came from.
function drawn(app, source) {
  return app.executeScript(
    `return [...document.querySelectorAll('${ITEM}[data-source="' + arguments[0] + '"] .name')].map((n) => n.textContent.trim());`,
    [source],
  );
}

describe("the timeline", { timeout: 180_000 }, () => {
  const home = freshHome();
  const base = mkdtempSync(join(tmpdir(), "vorin-e2e-timeline-"));
  const root = join(base, "Harbour");
  let app;

  before(async () => {
    app = await start({ env: home });
    await createProject(app, root, "Harbour");
    await newNode(app, "doc", "The storm");
  });

  after(async () => {
    if (app) await app.stop();
  });

  test("an event made in the sheet is on the axis and in timeline.yaml, and a delete can be undone", async () => {
    await app.click(await app.find('[data-testid="open-timeline"]', { timeout: STEP }));
    await app.find('[data-testid="timeline-axis"]', { timeout: STEP });
    await waitFor(
      () => app.executeScript(`return [...document.querySelectorAll('[data-testid="timeline-unscheduled-scene"]')].some((s) => s.textContent.includes("The storm"))`),
      { timeout: STEP, what: "the undated scene at the side" },
    );

    await app.click(await app.find('[data-testid="timeline-new-event"]'));
    await app.type(await app.find('[data-testid="timeline-event-title-input"]', { timeout: STEP }), "Harbour fire");
    await app.type(await app.find('[data-testid="timeline-event-when"]'), "5 March 1850");
    const preview = await waitFor(
      async () => {
        const text = await app.text(await app.find('[data-testid="timeline-event-when-preview"]'));
        return text.includes("1850") ? text : null;
      },
      { timeout: STEP, what: "the date read back while typing" },
    );
    assert.match(preview, /5 Mar 1850/);
    await app.click(await app.find('[data-testid="timeline-event-save"]'));

    await waitFor(async () => (await drawn(app, "event")).includes("Harbour fire"), { timeout: STEP, what: "the event on the axis" });
    assert.equal((await app.findAll('[data-testid="timeline-event-sheet"]')).length, 0, "the sheet closed");
    app.screenshot("timeline-01-event.png");
    const yaml = readFileSync(join(root, "timeline.yaml"), "utf8");
    assert.match(yaml, /title: Harbour fire/);
    assert.match(yaml, /when: 1850-03-05/);

    // Deleted from its sheet, it comes back from the notice.
    await app.click(await app.find(`${ITEM}[data-source="event"]`));
    await app.click(await app.find('[data-testid="timeline-edit-event"]', { timeout: STEP }));
    await app.click(await app.find('[data-testid="timeline-event-delete"]', { timeout: STEP }));
    await waitFor(async () => !(await drawn(app, "event")).includes("Harbour fire"), { timeout: STEP, what: "the event gone from the axis" });
    assert.doesNotMatch(readFileSync(join(root, "timeline.yaml"), "utf8"), /Harbour fire/);
    await app.click(await app.find('[data-testid="notice-action"]', { timeout: STEP }));
    await waitFor(async () => (await drawn(app, "event")).includes("Harbour fire"), { timeout: STEP, what: "the event back on the axis" });
    assert.match(readFileSync(join(root, "timeline.yaml"), "utf8"), /title: Harbour fire/);
  });

  test("a scene dropped on the axis is dated, or the window says why not", async () => {
    const outcome = await app.executeScript(
      `const scene = [...document.querySelectorAll('[data-testid="timeline-unscheduled-scene"]')].find((s) => s.textContent.includes("The storm"));
       const axis = document.querySelector('[data-testid="timeline-axis"]');
       if (!scene || !axis) return "missing";
       const data = new DataTransfer();
       const box = axis.getBoundingClientRect();
       const at = { bubbles: true, cancelable: true, composed: true, dataTransfer: data, clientX: box.left + box.width / 2, clientY: box.top + 120 };
       scene.dispatchEvent(new DragEvent("dragstart", at));
       const over = new DragEvent("dragover", at);
       axis.dispatchEvent(over);
       if (!over.defaultPrevented) return "refused";
       axis.dispatchEvent(new DragEvent("drop", at));
       scene.dispatchEvent(new DragEvent("dragend", at));
       return "dropped";`,
    );
    assert.equal(outcome, "dropped");
    const result = await waitFor(
      async () => {
        if ((await drawn(app, "scene")).includes("The storm")) return "dated";
        const notes = await app.executeScript(`return [...document.querySelectorAll('[data-testid="notice"]')].map((n) => n.textContent.trim())`);
        return notes.length > 0 ? notes.join(" | ") : null;
      },
      { timeout: STEP, what: "the scene on the axis or a notice" },
    );
    if (result !== "dated") assert.match(result, /available|can’t|could/);
    else {
      // The inspector beside the timeline shows the scene's new story date at once.
      const shown = () => app.executeScript(`return document.querySelector('[data-testid="inspector-field-story_date"]')?.value ?? null`);
      await waitFor(async () => /\d/.test((await shown()) ?? ""), { timeout: STEP, what: "the story date in the inspector" });
    }
    // The writer dismisses what the window said.
    for (const close of await app.findAll('[data-testid="notice"] button:last-child')) await app.click(close);
    assert.ok(existsSync(join(root, "timeline.yaml")));
  });

  test("a ready-made calendar names the years, with the Gregorian one kept beside it", async () => {
    // An event with an end: the calendar sheet's example shows where it ends too.
    await app.click(await app.find('[data-testid="timeline-new-event"]'));
    await app.type(await app.find('[data-testid="timeline-event-title-input"]', { timeout: STEP }), "Harbour rebuilt");
    await app.type(await app.find('[data-testid="timeline-event-when"]'), "1 April 1850");
    await app.type(await app.find('[data-testid="timeline-event-end"]'), "9 May 1851");
    await waitFor(async () => /1851/.test(await app.text(await app.find('[data-testid="timeline-event-end-preview"]'))), { timeout: STEP, what: "the end read back" });
    await app.click(await app.find('[data-testid="timeline-event-save"]'));
    await waitFor(async () => (await drawn(app, "event")).includes("Harbour rebuilt"), { timeout: STEP, what: "the event on the axis" });

    await app.click(await app.find('[data-testid="timeline-calendars"]', { timeout: STEP }));
    const stored = await waitFor(
      async () => {
        const list = await app.executeScript(`return [...document.querySelectorAll('[data-testid="calendar-primary-example"] .stored')].map((s) => s.textContent.trim())`);
        return list.length > 0 ? list : null;
      },
      { timeout: STEP, what: "the example's dates" },
    );
    for (const when of ["1850-03-05", "1850-04-01", "1851-05-09"]) assert.ok(stored.includes(when), `${when} in the example (${stored.join(", ")})`);
    assert.deepEqual(stored, [...stored].sort(), "earliest first");
    assert.equal(await choose(app, "calendar-primary-system", "custom"), true);
    // A calendar just begun has a month without a name yet: no mistake is shown for it.
    await sleep(800);
    assert.equal(
      await app.executeScript(`return document.querySelector('[data-testid="calendar-primary-example"] .refusal')?.textContent ?? null`),
      null,
      "nothing red before anything is typed",
    );
    await waitFor(() => choose(app, "calendar-primary-preset", "Reckoning of Aster"), { timeout: STEP, what: "the presets" });
    await app.click(await app.find('[data-testid="calendar-has-second"]'));
    await app.click(await app.find('[data-testid="calendar-save"]'));
    await waitFor(async () => (await app.findAll('[data-testid="timeline-calendar-sheet"]')).length === 0, { timeout: STEP, what: "the sheet to close" });

    const yaml = readFileSync(join(root, "vorin.yaml"), "utf8");
    assert.match(yaml, /calendar:\n  system: custom\n  custom:\n    name: Reckoning of Aster\n/);
    assert.match(yaml, /secondary_calendar:\n  system: gregorian\n/);
    const years = await waitFor(async () => {
      const labels = await rulerLabels(app, "timeline-ruler");
      return labels.length > 0 && labels.every((l) => / AR$/.test(l)) ? labels : null;
    }, { timeout: STEP, what: "the ruler in the new calendar" });
    assert.ok(years.length > 0);
    assert.ok((await rulerLabels(app, "timeline-second-ruler")).some((l) => l.includes("1850")), "the Gregorian years beside it");
  });

  test("zoomed in, the days between the months' marks are numbered, none over another", async () => {
    const inView = () =>
      app.executeScript(
        `const axis = document.querySelector('[data-testid="timeline-axis"]').getBoundingClientRect();
         const marks = [...document.querySelectorAll('.ruler.months .mark:not(.pinned)')]
           .map((m) => ({ day: m.classList.contains("day"), box: m.getBoundingClientRect(), text: m.textContent.trim() }))
           .filter((m) => m.box.right > axis.left && m.box.left < axis.right);
         const sorted = [...marks].sort((a, b) => a.box.left - b.box.left);
         // A mark's box holds its text and the padding after it.
         const overlaps = sorted.filter((m, i) => i > 0 && m.box.left < sorted[i - 1].box.right - 4);
         return { days: marks.filter((m) => m.day).map((m) => m.text), overlaps: overlaps.length };`,
      );
    assert.deepEqual((await inView()).days, [], "the whole timeline in view: no day numbers");
    let seen;
    for (let i = 0; i < 8; i++) {
      await app.click(await app.find('[data-testid="timeline-zoom-in"]'));
      seen = await waitFor(async () => ((await inView()).days.length >= 4 ? await inView() : null), { timeout: 1500, what: "day numbers" }).catch(() => null);
      if (seen) break;
    }
    assert.ok(seen, "zoomed in, the ruler numbers days");
    assert.ok(seen.days.every((d) => /^\d+$/.test(d)), seen.days.join(" "));
    assert.equal(seen.overlaps, 0, "no number runs into another mark");
    app.screenshot("timeline-03-zoomed.png");
  });
});
