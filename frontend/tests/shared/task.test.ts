import { afterEach, describe, expect, it } from "vitest";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";

const refused = { kind: "conflict", message: "the file changed on disk" };

afterEach(() => {
  notices.list = [];
});

describe("a task the page runs for the writer", () => {
  it.each([
    ["answers what the work answers", () => Promise.resolve("done"), [null], "done", []],
    ["a failure answers the value given for it", () => Promise.reject(refused), [false], false, ["error"]],
    ["a failure answers nothing when no value is given", () => Promise.reject(refused), [], undefined, ["error"]],
    [
      "a failure after the work has waited is caught as well",
      async () => {
        await Promise.resolve();
        throw refused;
      },
      [null],
      null,
      ["error"],
    ],
  ] as const)("%s", async (_name, work, failed, answer, tones) => {
    const run = failed.length ? task<unknown, unknown>(work, failed[0]) : task<unknown>(work);
    await expect(run).resolves.toBe(answer);
    expect(notices.list.map((n) => n.tone)).toEqual(tones);
  });

  it("tells the writer why in the interface's words", async () => {
    await task(() => Promise.reject({ kind: "invalid", message: "the title is empty" }));
    expect(notices.list.map((n) => n.text)).toEqual(["That can’t be done: the title is empty"]);
  });
});
