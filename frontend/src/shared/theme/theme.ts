// Light and dark follow the desktop. The entries are also kept where the
// start-up script finds them, so the next start paints the right colours at once.

export const THEME_KEY = "vorin.theme.v1";

export interface ThemeEntry {
  id: string;
  base: "dark" | "light";
  tokens: [string, string][];
  bg: string;
}

export const DARK: ThemeEntry = {
  id: "ink",
  base: "dark",
  tokens: [
    ["bg", "rgb(19, 16, 13)"],
    ["fg", "#d6d0c4"],
    ["accent", "#e0a458"],
  ],
  bg: "rgb(19, 16, 13)",
};

export const LIGHT: ThemeEntry = {
  id: "paper",
  base: "light",
  tokens: [
    ["bg", "#f7f4ee"],
    ["fg", "#2b2a27"],
    ["accent", "#a0570f"],
  ],
  bg: "#f7f4ee",
};

export function storedThemeRecord(fixed: ThemeEntry | null = null): string {
  return JSON.stringify({ v: 1, follow: fixed === null, light: LIGHT, dark: DARK, fixed: fixed ?? DARK });
}

let stopFollowing: (() => void) | null = null;

function apply(entry: ThemeEntry): void {
  const root = document.documentElement;
  root.setAttribute("data-theme", entry.base);
  root.setAttribute("data-theme-id", entry.id);
  root.style.colorScheme = entry.base;
  for (const [name, value] of entry.tokens) root.style.setProperty("--" + name, value);
  root.style.backgroundColor = entry.bg;
}

/** Applies the theme the desktop prefers and follows its changes. */
export function followDesktopTheme(): void {
  const query = window.matchMedia("(prefers-color-scheme: light)");
  const update = () => apply(query.matches ? LIGHT : DARK);
  update();
  stopFollowing?.();
  query.addEventListener("change", update);
  stopFollowing = () => query.removeEventListener("change", update);
  try {
    window.localStorage.setItem(THEME_KEY, storedThemeRecord());
  } catch {
    /* storage may be unavailable; the page still follows the desktop */
  }
}

/** Applies one theme in place of the desktop's light or dark, and keeps it for the next start. */
export function applyFixedTheme(entry: ThemeEntry): void {
  stopFollowing?.();
  stopFollowing = null;
  const root = document.documentElement;
  for (const [name] of [...DARK.tokens, ...LIGHT.tokens]) root.style.removeProperty("--" + name);
  apply(entry);
  try {
    window.localStorage.setItem(THEME_KEY, storedThemeRecord(entry));
  } catch {
    /* storage may be unavailable; the theme still shows until the window closes */
  }
}

/** The theme applied now: the id of a fixed one, or null while the desktop's is followed. */
export function fixedThemeId(): string | null {
  try {
    const record = JSON.parse(window.localStorage.getItem(THEME_KEY) ?? "null") as { follow?: boolean; fixed?: { id?: string } } | null;
    return record && record.follow === false && typeof record.fixed?.id === "string" ? record.fixed.id : null;
  } catch {
    return null;
  }
}
