import "./shared/theme/fonts.css";
import "./shared/theme/base.css";
import { mount } from "svelte";
import { App } from "$features/desk";
import { followDesktopTheme } from "./shared/theme/theme";

async function start(): Promise<void> {
  if (import.meta.env.DEV && !window.__VORIN__) {
    // Development only: a stand-in for the desktop shell, never in a build.
    await import("./dev/mock-backend");
  }
  followDesktopTheme();
  mount(App, { target: document.getElementById("app")! });
}

void start();
