// The theme files of the settings: the listing, import with a confirmed replace, removal, and
// which file's theme is applied.

import { call, isBackendError, shell } from "$shared/backend";
import { confirmation } from "$shared/dialogs/confirm.svelte";
import { askNativeFiles } from "$shared/dialogs/native-dialog";
import { t } from "$shared/i18n/locale.svelte";
import { task } from "$shared/notices/task";
import type { ThemeFile, ThemesListing } from "$shared/records";
import { applyFixedTheme, fixedThemeId, followDesktopTheme } from "$shared/theme/theme";
import { readThemeFile, type ReadTheme } from "./theme-file";

export interface ThemeRow {
  file: ThemeFile;
  read: ReadTheme | null; // null: the file's text could not be read
}

export function themeRows(listing: ThemesListing): ThemeRow[] {
  return listing.files.map((file) => ({ file, read: file.text === null ? null : readThemeFile(file.text, file.file) }));
}

class ThemeFiles {
  listing = $state<ThemesListing | null>(null);
  applied = $state<string | null>(null);
  rows = $derived(this.listing ? themeRows(this.listing) : []);

  async load(): Promise<void> {
    this.applied = fixedThemeId();
    this.listing = (await task(() => call("themes_list"))) ?? null;
  }

  /** Asks for a file and copies it in; a different file of the same name is replaced only when
   * the writer agrees. */
  async importPicked(): Promise<void> {
    const picked = await askNativeFiles(() => shell.openFiles(t("settings.themes.choose")));
    const path = picked?.[0];
    if (!path) return;
    try {
      await call("theme_import", { path, replace: false });
    } catch (e) {
      if (!isBackendError(e, "already_exists")) {
        await task(() => Promise.reject(e));
        return;
      }
      const ok = await confirmation.ask(t("settings.themes.replaceTitle"), t("settings.themes.replaceBody"), t("settings.themes.replace"));
      if (!ok) return;
      if ((await task(() => call("theme_import", { path, replace: true }), null)) === null) return;
    }
    await this.load();
  }

  async remove(file: string): Promise<void> {
    const listing = await task(() => call("theme_remove", { file }));
    if (listing) this.listing = listing;
  }

  apply(row: ThemeRow): void {
    if (!row.read?.ok) return;
    applyFixedTheme(row.read.entry);
    this.applied = row.read.entry.id;
  }

  followDesktop(): void {
    followDesktopTheme();
    this.applied = null;
  }
}

export const themeFiles = new ThemeFiles();
