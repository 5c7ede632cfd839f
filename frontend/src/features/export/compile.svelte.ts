// Whether the compile sheet is open.

class CompileSheetState {
  open = $state(false);
  show(): void {
    this.open = true;
  }
  hide(): void {
    this.open = false;
  }
}

export const compileSheet = new CompileSheetState();
