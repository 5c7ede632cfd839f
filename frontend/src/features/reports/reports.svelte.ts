// Whether the report sheet is open.

class ReportSheetState {
  open = $state(false);
  show(): void {
    this.open = true;
  }
  hide(): void {
    this.open = false;
  }
}

export const reportSheet = new ReportSheetState();
