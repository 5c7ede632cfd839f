// The language packs as the page knows them: the core's status, kept current by its
// "vorin://packs-changed" event, and the writer's steps on them (download, cancel, remove,
// import, the personal dictionary and the ignored rules).

import { isBackendError, listen, shell } from "$shared/backend";
import { confirmation } from "$shared/dialogs/confirm.svelte";
import { askNativeFiles } from "$shared/dialogs/native-dialog";
import { t } from "$shared/i18n/locale.svelte";
import { LatestStatus } from "./latest-status";
import { packCommands } from "./pack-commands";
import type { PackId, PackInfo, PacksStatus } from "./pack-records";
import { PACK_NAME_KEYS, importFailureKey, signaturePathFor, wantsSignatureFile } from "./pack-words";

function messageOf(e: unknown): string {
  if (isBackendError(e)) return e.message;
  return e instanceof Error ? e.message : String(e);
}

/** A failed step in plain words. */
function plainFailure(e: unknown): string {
  const message = messageOf(e);
  const key = importFailureKey(message);
  if (key) return t(key);
  if (isBackendError(e, "unavailable")) return t("packs.unavailable");
  return t("packs.failed", { message });
}

class Packs {
  status = $state<PacksStatus | null>(null);
  /** Whether the language packs sheet is open. */
  open = $state(false);
  /** The last failed step, in plain words, with the pack it concerned (null: none). */
  problem = $state<{ id: PackId | null; text: string } | null>(null);
  private following: (() => void) | null = null;
  private latest = new LatestStatus();
  private loading: Promise<void> | null = null;

  show(): void {
    this.open = true;
    void this.refresh();
  }
  hide(): void {
    this.open = false;
    this.problem = null;
  }

  /** Starts following the core's status (once) and reads it. */
  start(): Promise<void> {
    if (!this.following) this.following = listen("vorin://packs-changed", (payload) => {
        this.latest.announced();
        this.take(payload);
      });
    return this.refresh();
  }

  refresh(): Promise<void> {
    if (!this.loading) {
      const mark = this.latest.sent();
      this.loading = packCommands
        .status()
        .then((s) => this.answer(mark, s))
        .catch(() => {
          /* no core (a page without the shell): nothing is installed */
        })
        .finally(() => (this.loading = null));
    }
    return this.loading;
  }

  /** A command's answer, taken unless an announcement came meanwhile. */
  private answer(mark: number, status: PacksStatus): void {
    if (this.latest.answerIsNewest(mark)) this.take(status);
  }

  private take(status: PacksStatus | null | undefined): void {
    if (status && Array.isArray(status.packs)) this.status = status;
  }

  info(id: PackId): PackInfo | null {
    return this.status?.packs.find((p) => p.id === id) ?? null;
  }
  installed(id: PackId): boolean {
    return this.info(id)?.state === "installed";
  }
  get words(): string[] {
    return this.status?.custom_words ?? [];
  }
  get ignored(): string[] {
    return this.status?.ignored_rules ?? [];
  }

  /** Runs a step that answers the new status; a failure is kept in plain words. */
  private async step(id: PackId | null, work: () => Promise<PacksStatus>): Promise<boolean> {
    try {
      const mark = this.latest.sent();
      this.answer(mark, await work());
      if (this.problem?.id === id) this.problem = null;
      return true;
    } catch (e) {
      this.problem = { id, text: plainFailure(e) };
      return false;
    }
  }

  download(id: PackId): Promise<boolean> {
    return this.step(id, () => packCommands.download(id));
  }
  cancel(id: PackId): Promise<boolean> {
    return this.step(id, () => packCommands.cancel(id));
  }

  async remove(id: PackId): Promise<boolean> {
    const name = t(PACK_NAME_KEYS[id]);
    const ok = await confirmation.ask(t("packs.removeTitle", { name }), t("packs.removeBody", { name }), t("packs.remove"));
    if (!ok) return false;
    return this.step(id, () => packCommands.remove(id));
  }

  /**
   * Installs a pack from an archive the writer picks. The signature is the ".sig" beside it;
   * when there is none there, the writer may pick the signature file.
   */
  async importFrom(id: PackId): Promise<boolean> {
    const picked = await askNativeFiles(() => shell.openFiles(t("packs.importPick", { name: t(PACK_NAME_KEYS[id]) })));
    const archive = picked?.[0];
    if (!archive) return false;
    try {
      const mark = this.latest.sent();
      this.answer(mark, await packCommands.import(id, archive));
      this.problem = null;
      return true;
    } catch (e) {
      if (!wantsSignatureFile(messageOf(e))) {
        this.problem = { id, text: plainFailure(e) };
        return false;
      }
    }
    const sig = await askNativeFiles(() => shell.openFiles(t("packs.importPickSignature")));
    const signature = sig?.[0];
    if (!signature) {
      this.problem = { id, text: t("packs.importFailure.noSignature") };
      return false;
    }
    return this.step(id, () => packCommands.import(id, archive, signaturePathFor(archive, signature)));
  }

  dictAdd(word: string): Promise<boolean> {
    return this.step(null, () => packCommands.dictAdd(word));
  }
  dictRemove(word: string): Promise<boolean> {
    return this.step(null, () => packCommands.dictRemove(word));
  }
  ruleIgnore(rule: string): Promise<boolean> {
    return this.step(null, () => packCommands.ruleIgnore(rule));
  }
  ruleRestore(rule: string): Promise<boolean> {
    return this.step(null, () => packCommands.ruleRestore(rule));
  }
}

export const packs = new Packs();
