// Whether the settings sheet is open.

class SettingsSheetState {
  open = $state(false);
  show(): void {
    this.open = true;
  }
  hide(): void {
    this.open = false;
  }
}

export const settingsSheet = new SettingsSheetState();
