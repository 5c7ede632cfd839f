// The window's life: its close, run one at a time once everything is settled, and the
// checkpoint taken when the writer leaves the window for a while. The desk hands in the
// steps of the features.

import { commands, shell } from "$shared/backend";
import { BlurCheckpoint, runClose, singleFlight } from "./window-life";

export interface WindowParts {
  /** Settles pending edits (metadata, renames). */
  settle(): Promise<void>;
  /** Saves and closes every open editor; false when one keeps the window open. */
  closeEditors(): Promise<boolean>;
  flushEditors(): Promise<unknown>;
  projectOpen(): boolean;
  /** Run once everything is settled, just before the window goes. */
  beforeClose: ReadonlyArray<() => void | Promise<void>>;
}

export class WindowLife {
  readonly blur: BlurCheckpoint;
  /** The window's close: settle everything, then let the window go; answers whether it went. */
  readonly requestClose: () => Promise<boolean>;

  constructor(parts: WindowParts) {
    this.blur = new BlurCheckpoint({
      flushEditors: () => parts.flushEditors(),
      projectOpen: () => parts.projectOpen(),
      checkpoint: () => commands.historyCheckpoint("blur"),
    });
    this.requestClose = singleFlight(() =>
      runClose({
        blurActive: () => (document.activeElement as HTMLElement | null)?.blur?.(),
        settleMeta: () => parts.settle(),
        closeEditors: () => parts.closeEditors(),
        hooks: [() => this.blur.cancel(), ...parts.beforeClose],
        destroy: async () => {
          await shell.close();
        },
      }),
    );
  }

  /** Follows the window manager's close request and the window's blur and focus; answers
   * the function that stops following. */
  follow(): () => void {
    const stopClose = shell.onCloseRequested(() => void this.requestClose());
    const onBlur = () => this.blur.blurred();
    const onFocus = () => this.blur.focused();
    window.addEventListener("blur", onBlur);
    window.addEventListener("focus", onFocus);
    return () => {
      stopClose();
      window.removeEventListener("blur", onBlur);
      window.removeEventListener("focus", onFocus);
    };
  }
}
