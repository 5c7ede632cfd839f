// Which pack status is the newest. The core announces every change with the whole status and
// also answers each command with one; the two travel apart, so a command's answer can arrive
// after the announcement of a later change (a download that fails at once: its "downloading"
// answer comes after the "failed" announcement). An answer is taken only when no
// announcement came while its command ran: the announcements carry every change, the
// command's own included.

export class LatestStatus {
  private announcements = 0;

  /** Counts an announcement (which is always taken). */
  announced(): void {
    this.announcements++;
  }

  /** A mark taken when a command is sent. */
  sent(): number {
    return this.announcements;
  }

  /** Whether the answer of the command sent at `mark` is still the newest status. */
  answerIsNewest(mark: number): boolean {
    return this.announcements === mark;
  }
}
