// The desk's keyboard shortcuts.

export type ShortcutAction =
  | "save"
  | "focus"
  | "binder"
  | "inspector"
  | "newDoc"
  | "newFolder"
  | "escape"
  | "openProject"
  | "closeProject"
  | "quit"
  | "search"
  | "settings";

export interface KeyLike {
  key: string;
  code?: string;
  ctrlKey: boolean;
  metaKey?: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

export function shortcutFor(e: KeyLike): ShortcutAction | null {
  const ctrl = e.ctrlKey || e.metaKey === true;
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  if (e.key === "F11" && !ctrl && !e.altKey) return "focus";
  if (e.key === "Escape" && !ctrl && !e.altKey) return "escape";
  if (!ctrl) return null;
  if (key === "s" && !e.altKey && !e.shiftKey) return "save";
  if ((key === "\\" || e.code === "Backslash") && !e.altKey) return "binder";
  if (key === "i" && e.altKey) return "inspector";
  if (key === "n" && !e.altKey) return e.shiftKey ? "newFolder" : "newDoc";
  if (key === "f" && e.shiftKey && !e.altKey) return "search";
  if (e.altKey || e.shiftKey) return null;
  if (key === "o") return "openProject";
  if (key === "w") return "closeProject";
  if (key === "q") return "quit";
  if (key === ",") return "settings";
  return null;
}
