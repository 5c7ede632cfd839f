/// <reference types="vitest/config" />
import { readdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import { svelte } from "@sveltejs/vite-plugin-svelte";

// Automation builds (the C++ option VORIN_AUTOMATION, passed by cmake/Frontend.cmake as an
// environment variable) carry the end-to-end test hook; every other build leaves it out.
const automation = /^(1|on|true|yes)$/i.test(process.env.VORIN_AUTOMATION ?? "");

// The PDF viewer's standard fonts, served as the page's own files under "/pdfjs/standard_fonts/".
function pdfStandardFonts(): Plugin {
  const folder = fileURLToPath(new URL("./node_modules/pdfjs-dist/standard_fonts/", import.meta.url));
  return {
    name: "vorin-pdf-standard-fonts",
    apply: "build",
    generateBundle() {
      for (const name of readdirSync(folder)) {
        this.emitFile({ type: "asset", fileName: "pdfjs/standard_fonts/" + name, source: readFileSync(folder + name) });
      }
    },
  };
}

// The built page is served by the desktop shell from its own origin, keyed by
// absolute paths ("/index.html", "/assets/..."), under a policy that allows no
// inline script and no remote load. Everything the page needs is bundled.
export default defineConfig({
  base: "/",
  plugins: [svelte(), pdfStandardFonts()],
  define: {
    "import.meta.env.VORIN_AUTOMATION": JSON.stringify(automation),
  },
  resolve: {
    alias: {
      $shared: fileURLToPath(new URL("./src/shared", import.meta.url)),
      $features: fileURLToPath(new URL("./src/features", import.meta.url)),
    },
  },
  server: { host: "127.0.0.1", port: 5173, strictPort: true },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    assetsInlineLimit: 0,
    cssCodeSplit: true,
    sourcemap: false,
    chunkSizeWarningLimit: 1200,
    rollupOptions: {
      output: {
        entryFileNames: "assets/[name]-[hash].js",
        chunkFileNames: "assets/[name]-[hash].js",
        assetFileNames: "assets/[name]-[hash][extname]",
      },
    },
  },
  test: {
    include: ["tests/**/*.test.ts"],
    environment: "node",
  },
});
