import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";

const frontend = fileURLToPath(new URL("../..", import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), "vorin-bundle-"));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

/** The text of every script of a production build made with VORIN_AUTOMATION set to `flag`. */
function bundle(flag: string): string {
  const outDir = join(scratch, flag);
  execFileSync(process.execPath, [join(frontend, "node_modules/vite/bin/vite.js"), "build", "--outDir", outDir, "--logLevel", "error"], {
    cwd: frontend,
    env: { ...process.env, VORIN_AUTOMATION: flag },
    stdio: "pipe",
  });
  const assets = join(outDir, "assets");
  return readdirSync(assets)
    .filter((f) => f.endsWith(".js"))
    .map((f) => readFileSync(join(assets, f), "utf8"))
    .join("\n");
}

describe("the end-to-end test hook", { timeout: 120_000 }, () => {
  // As cmake/Frontend.cmake passes the option.
  it.each([
    ["1", true],
    ["0", false],
  ])("VORIN_AUTOMATION=%s: in the bundle: %s", (flag, present) => {
    const code = bundle(flag);
    expect(code).toContain("__VORIN__");
    for (const name of ["__vorinTest", "holdAutosave", "answerDialogs"]) expect(code.includes(name), name).toBe(present);
  });
});
