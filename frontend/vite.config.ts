/// <reference types="vitest/config" />
import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";
import { svelte } from "@sveltejs/vite-plugin-svelte";

// Automation builds (the C++ option VORIN_AUTOMATION, passed by cmake/Frontend.cmake as an
// environment variable) carry the end-to-end test hook; every other build leaves it out.
const automation = /^(1|on|true|yes)$/i.test(process.env.VORIN_AUTOMATION ?? "");

// The built page is served by the desktop shell from its own origin, keyed by
// absolute paths ("/index.html", "/assets/..."), under a policy that allows no
// inline script and no remote load. Everything the page needs is bundled.
export default defineConfig({
  base: "/",
  plugins: [svelte()],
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
