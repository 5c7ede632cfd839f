// The question before a step that cannot be undone, answered in ConfirmDialog.

export interface ConfirmRequest {
  title: string;
  body: string;
  action: string;
  resolve(ok: boolean): void;
}

class Confirmation {
  request = $state<ConfirmRequest | null>(null);

  /** Asks; answers whether the writer chose `action`. */
  ask(title: string, body: string, action: string): Promise<boolean> {
    return new Promise((resolve) => {
      this.request = {
        title,
        body,
        action,
        resolve: (ok) => {
          this.request = null;
          resolve(ok);
        },
      };
    });
  }
}

export const confirmation = new Confirmation();
