import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BlurCheckpoint, runClose, singleFlight } from "$features/window/window-life";

describe("closing the window", () => {
  function steps(editorsClose: boolean) {
    const order: string[] = [];
    return {
      order,
      steps: {
        blurActive: () => order.push("blur"),
        settleMeta: async () => void order.push("meta"),
        closeEditors: async () => (order.push("editors"), editorsClose),
        hooks: [() => void order.push("hook")],
        destroy: async () => void order.push("destroy"),
      },
    };
  }

  it("settles everything, then destroys the window", async () => {
    const { order, steps: s } = steps(true);
    expect(await runClose(s)).toBe(true);
    expect(order).toEqual(["blur", "meta", "editors", "hook", "destroy"]);
  });

  it("stays open when an editor refuses or a step fails", async () => {
    const { order, steps: s } = steps(false);
    expect(await runClose(s)).toBe(false);
    expect(order).toEqual(["blur", "meta", "editors"]);
    const failing = steps(true);
    failing.steps.settleMeta = async () => {
      throw new Error("no");
    };
    expect(await runClose(failing.steps)).toBe(false);
    expect(failing.order).not.toContain("destroy");
  });

  it("runs one close at a time", async () => {
    let runs = 0;
    const close = singleFlight(async () => (runs++, true));
    await Promise.all([close(), close()]);
    expect(runs).toBe(1);
  });
});

describe("blur checkpoint", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("asks for a blur checkpoint after a minute away, not after coming back", async () => {
    const checkpoint = vi.fn(async () => null);
    const flushEditors = vi.fn(async () => {});
    let open = true;
    const blur = new BlurCheckpoint({ flushEditors, checkpoint, projectOpen: () => open });
    blur.blurred();
    expect(flushEditors).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(30_000);
    blur.focused();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(checkpoint).not.toHaveBeenCalled();
    blur.blurred();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(checkpoint).toHaveBeenCalledTimes(1);
    blur.blurred();
    open = false;
    await vi.advanceTimersByTimeAsync(60_000);
    expect(checkpoint).toHaveBeenCalledTimes(1);
  });

  it("writes a failed checkpoint to the console only", async () => {
    const err = vi.spyOn(console, "error").mockImplementation(() => {});
    const blur = new BlurCheckpoint({ flushEditors: async () => {}, checkpoint: async () => Promise.reject(new Error("x")), projectOpen: () => true });
    blur.blurred();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(err).toHaveBeenCalledWith("[vorin] blur checkpoint", expect.any(Error));
    err.mockRestore();
  });
});
