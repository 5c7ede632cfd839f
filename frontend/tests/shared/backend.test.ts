import { afterEach, describe, expect, it } from "vitest";
import { BackendError, COMMAND_NAMES, commands, invoke, listen, toBackendError } from "$shared/backend";
import { dropFakeCore, fakeCore } from "../support/fake-core";

afterEach(() => {
  dropFakeCore();
});

describe("errors from calls", () => {
  it.each([
    ["an error record", { kind: "not_found", message: "not found: x" }, "not_found", "not found: x"],
    ["the record as JSON text", '{"kind":"conflict","message":"changed"}', "conflict", "changed"],
    ["an argument rejection", "invalid args `baseHash` for command `doc_write`: command doc_write missing required key baseHash", "rejected", "invalid args `baseHash` for command `doc_write`: command doc_write missing required key baseHash"],
    ["an unknown name", "Command nope not found", "rejected", "Command nope not found"],
    ["a text that only looks like JSON", "{not json", "rejected", "{not json"],
    ["a record with a kind we do not know", { kind: "weird", message: "m" }, "internal", "m"],
    ["a thrown Error", new Error("boom"), "internal", "boom"],
    ["anything else", 42, "internal", "42"],
  ])("%s", (_name, reason, kind, message) => {
    const e = toBackendError("doc_write", reason);
    expect(e).toBeInstanceOf(BackendError);
    expect([e.kind, e.message, e.command]).toEqual([kind, message, "doc_write"]);
  });

  it("rejects with a BackendError and passes the arguments through", async () => {
    const core = fakeCore({});
    await expect(commands.docWrite("a", "body", "h")).rejects.toMatchObject({ kind: "not_implemented", command: "doc_write" });
    expect(core.calls).toEqual([{ cmd: "doc_write", args: { id: "a", body: "body", baseHash: "h" } }]);
  });

  it("answers unavailable without a shell, and listening is then a no-op", async () => {
    await expect(invoke("binder_tree")).rejects.toMatchObject({ kind: "unavailable" });
    expect(typeof listen("vorin://timeline-changed", () => {})).toBe("function");
  });

  it("keeps a throwing listener from reaching the shell", () => {
    const core = fakeCore({});
    listen("vorin://external-change", () => {
      throw new Error("listener bug");
    });
    expect(() => core.send("vorin://external-change", { kind: "tree_changed" })).not.toThrow();
  });
});

describe("command names", () => {
  it("calls only commands of the core's generated list", async () => {
    const core = fakeCore(() => null);
    for (const call of Object.values(commands)) await (call as () => Promise<unknown>)();
    const called = core.calls.map((c) => c.cmd);
    expect(called).toHaveLength(Object.keys(commands).length);
    const known: readonly string[] = COMMAND_NAMES;
    expect(called.filter((name) => !known.includes(name))).toEqual([]);
  });
});
