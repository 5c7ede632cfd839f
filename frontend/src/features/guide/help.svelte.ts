// Whether the help page is open, and which guide a language opens.

import type { Locale } from "$shared/i18n/languages";

export type GuideLang = "en" | "id";

class HelpPageState {
  open = $state(false);
  show(): void {
    this.open = true;
  }
  hide(): void {
    this.open = false;
  }
}

export const helpPage = new HelpPageState();

/** The guide in the interface's language where there is one, else the English guide. */
export function guideLangFor(locale: Locale | string): GuideLang {
  return locale.toLowerCase().startsWith("id") ? "id" : "en";
}

/** The keys the help page lists, each with the key of its words. */
export const HELP_SHORTCUTS: ReadonlyArray<{ keys: string; what: string }> = [
  { keys: "Ctrl+N", what: "help.keys.newDoc" },
  { keys: "Ctrl+Shift+N", what: "help.keys.newFolder" },
  { keys: "F2", what: "help.keys.rename" },
  { keys: "Delete", what: "help.keys.trash" },
  { keys: "Ctrl+F", what: "help.keys.find" },
  { keys: "Ctrl+Shift+F", what: "help.keys.findProject" },
  { keys: "Ctrl+S", what: "help.keys.save" },
  { keys: "Ctrl+\\", what: "help.keys.binder" },
  { keys: "Ctrl+Alt+I", what: "help.keys.inspector" },
  { keys: "F11", what: "help.keys.focus" },
  { keys: "Ctrl+,", what: "help.keys.settings" },
  { keys: "Alt+Up / Alt+Down", what: "help.keys.move" },
];
