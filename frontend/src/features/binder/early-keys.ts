// The keys a writer types between asking for a new node (Ctrl+N) and its name field taking
// the focus a moment later: held here, then handed to the field, so none is lost.

export interface EarlyTyping {
  text: string;
  enter: boolean;
}

export class EarlyKeys {
  private typed: EarlyTyping | null = null;
  private stop: (() => void) | null = null;

  /** Starts holding the printable keys, Backspace and Enter, wherever the focus is. */
  start(target: Pick<Window, "addEventListener" | "removeEventListener"> = window): void {
    this.take();
    const typed: EarlyTyping = { text: "", enter: false };
    const onKey = (e: KeyboardEvent) => {
      if (e.ctrlKey || e.metaKey || e.altKey || e.isComposing) return;
      if (e.key.length === 1 && !typed.enter) typed.text += e.key;
      else if (e.key === "Backspace" && !typed.enter) typed.text = typed.text.slice(0, -1);
      else if (e.key === "Enter") typed.enter = true;
      else return;
      e.preventDefault();
      e.stopPropagation();
    };
    target.addEventListener("keydown", onKey as EventListener, true);
    // A field that never comes (the binder hidden) doesn't keep the keyboard.
    const giveUp = setTimeout(() => this.take(), 3000);
    this.typed = typed;
    this.stop = () => {
      clearTimeout(giveUp);
      target.removeEventListener("keydown", onKey as EventListener, true);
    };
  }

  /** Stops holding; what was typed meanwhile, or null when nothing was. */
  take(): EarlyTyping | null {
    this.stop?.();
    this.stop = null;
    const typed = this.typed;
    this.typed = null;
    return typed && (typed.text !== "" || typed.enter) ? typed : null;
  }
}
