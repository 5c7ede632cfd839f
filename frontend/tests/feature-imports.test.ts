import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

// The borders between features: another feature is reached only through what its index.ts
// names, a feature's own files relatively, and the shared pieces never reach a feature.

const src = fileURLToPath(new URL("../src", import.meta.url));
const features = join(src, "features");

function filesUnder(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true, recursive: true })
    .filter((e) => e.isFile() && /\.(ts|svelte)$/.test(e.name))
    .map((e) => join(e.parentPath, e.name));
}

function importsOf(file: string): string[] {
  const text = readFileSync(file, "utf8");
  return [...text.matchAll(/(?:\bfrom\s+|\bimport\s*\(?\s*)"([^"]+)"/g)].map((m) => m[1]);
}

/** The feature a source file belongs to, or null for a file outside the features. */
function featureOf(file: string): string | null {
  const rel = relative(features, file);
  return rel.startsWith("..") ? null : rel.split(/[\\/]/)[0];
}

/** What is wrong with one import of `file`, or null when it keeps to the borders. */
function borderFault(file: string, target: string): string | null {
  const own = featureOf(file);
  const aliased = /^\$features\/([^/]+)(\/.*)?$/.exec(target);
  if (own === null) return aliased?.[2] ? "reaches into a feature's files" : null;
  if (aliased) {
    if (aliased[1] === own) return "imports its own feature through the index";
    return aliased[2] ? "reaches into another feature's files" : null;
  }
  if (target.startsWith(".")) {
    const other = featureOf(resolve(dirname(file), target));
    if (other !== own) return "reaches another feature by a relative path";
  }
  return null;
}

describe("the borders between features", () => {
  it("each feature folder names what it offers in an index.ts", () => {
    const folders = readdirSync(features, { withFileTypes: true }).filter((e) => e.isDirectory());
    expect(folders.length).toBeGreaterThan(0);
    expect(folders.filter((f) => !existsSync(join(features, f.name, "index.ts"))).map((f) => f.name)).toEqual([]);
  });

  it.each([
    ["binder/binder.svelte.ts", "$features/editor", null],
    ["binder/binder.svelte.ts", "./binder-ops", null],
    ["binder/parts/Row.svelte", "../binder.svelte", null],
    ["binder/binder.svelte.ts", "../editor/editor.svelte", "reaches another feature by a relative path"],
    ["binder/binder.svelte.ts", "$features/editor/editor.svelte", "reaches into another feature's files"],
    ["binder/binder.svelte.ts", "$features/binder", "imports its own feature through the index"],
    ["../shared/format.ts", "$features/editor/counts", "reaches into a feature's files"],
    ["../index.ts", "$features/desk", null],
  ])("%s importing %s: %s", (file, target, fault) => {
    expect(borderFault(join(features, file), target)).toBe(fault);
  });

  it("every import in the page keeps to them", () => {
    const crossings = [...filesUnder(features), ...filesUnder(join(src, "shared")), join(src, "index.ts")].flatMap((file) =>
      importsOf(file)
        .map((target) => ({ target, fault: borderFault(file, target) }))
        .filter((i) => i.fault !== null)
        .map((i) => `${relative(src, file)}: ${i.target} ${i.fault}`),
    );
    expect(crossings).toEqual([]);
  });
});
