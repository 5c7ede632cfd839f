// The pin boards of the project: the listing, the open board and its autosave.
// A save names the revision it was read at; when the file changed on disk the
// writer's version is kept as a new board and the other one shown, so neither is lost.

import { commands, shell } from "$shared/backend";
import { confirmation } from "$shared/dialogs/confirm.svelte";
import { t } from "$shared/i18n/locale.svelte";
import { notices } from "$shared/notices/notices.svelte";
import { task } from "$shared/notices/task";
import type { BoardData, BoardEdge, BoardInfo, BoardNode } from "$shared/records";
import { safeLinkUrl, saveBoard } from "./board-cards";

const AUTOSAVE_MS = 800;

class Boards {
  list = $state<BoardInfo[]>([]);
  open = $state<BoardData | null>(null);
  nodes = $state<BoardNode[]>([]);
  edges = $state<BoardEdge[]>([]);
  private timer: ReturnType<typeof setTimeout> | null = null;
  private saving: Promise<void> = Promise.resolve();

  async refresh(): Promise<void> {
    await task(async () => {
      this.list = await commands.boardList();
    });
  }

  async show(id: string): Promise<void> {
    await this.flush();
    await task(async () => {
      this.take(await commands.boardRead(id));
    });
  }

  async create(name: string): Promise<void> {
    await task(async () => {
      this.take(await commands.boardCreate(name, [], []));
      await this.refresh();
    });
  }

  async rename(id: string, name: string): Promise<void> {
    await this.flush();
    await task(async () => {
      const info = await commands.boardRename(id, name);
      if (this.open?.info.id === id) this.open = { ...this.open, info };
      await this.refresh();
    });
  }

  async remove(id: string): Promise<void> {
    const sure = await confirmation.ask(t("boards.deleteTitle"), t("boards.deleteBody"), t("boards.delete"));
    if (!sure) return;
    await task(async () => {
      await commands.boardDelete(id);
      if (this.open?.info.id === id) this.close();
      await this.refresh();
    });
  }

  close(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    this.open = null;
    this.nodes = [];
    this.edges = [];
  }

  /** The board changed in the view: saved a moment later. */
  changed(nodes: BoardNode[], edges: BoardEdge[]): void {
    this.nodes = nodes;
    this.edges = edges;
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.flush(), AUTOSAVE_MS);
  }

  /** Saves what waits to be saved, one save at a time. */
  flush(): Promise<void> {
    if (!this.timer || !this.open) return this.saving;
    clearTimeout(this.timer);
    this.timer = null;
    const board = this.open;
    const nodes = $state.snapshot(this.nodes);
    const edges = $state.snapshot(this.edges);
    this.saving = this.saving.then(async () => {
      await task(async () => {
        const outcome = await saveBoard(
          { save: commands.boardSave, read: commands.boardRead, create: commands.boardCreate },
          this.open?.info.id === board.info.id ? this.open : board,
          nodes,
          edges,
          (name) => t("boards.keptName", { name }),
        );
        if (outcome.kind === "saved") {
          if (this.open?.info.id === board.info.id) this.open = outcome.board;
        } else {
          this.take(outcome.board);
          notices.notify(t("boards.keptNotice", { name: outcome.board.info.name, other: outcome.theirs.info.name }), "warn", 10000);
        }
        await this.refresh();
      });
    });
    return this.saving;
  }

  /** A link card's address, in the desktop browser; only http(s) addresses open. */
  async openLink(url: string | undefined): Promise<void> {
    const safe = safeLinkUrl(url);
    if (!safe) {
      notices.notify(t("boards.linkRefused"), "warn");
      return;
    }
    await task(() => shell.openUrl(safe));
  }

  private take(board: BoardData): void {
    this.open = board;
    this.nodes = board.nodes;
    this.edges = board.edges;
  }
}

export const boards = new Boards();
