/// <reference types="svelte" />
/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** True in builds made with VORIN_AUTOMATION=ON (end-to-end tests); a build-time constant. */
  readonly VORIN_AUTOMATION: boolean;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
