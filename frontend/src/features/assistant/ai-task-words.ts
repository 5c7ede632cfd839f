// What the writer reads about a writing task and the story memory: why a provider failed,
// how a run ended, why an estimate holds a task back, what each placed suggestion became,
// and the price of a run, each in one short sentence.

import type { MessageKey } from "$shared/i18n/language";
import { locale, t } from "$shared/i18n/locale.svelte";
import { formatNumber } from "$shared/format";
import type { AiEstimateReason, AiFailure, AiPlaceOutcome, AiSend, AiTaskAnswer } from "$shared/records";

/** The provider's failure in plain words, with the provider's own words after it. */
export function failureSentence(failure: AiFailure, detail: string | null = null): string {
  const sentence = t(`assistant.failed.${failure}` as MessageKey);
  return detail ? `${sentence} (${detail})` : sentence;
}

export type AnswerTone = "done" | "warn" | "fail";

/** How a run ended: a sentence and whether it reads as done, done in part or failed. */
export function answerSummary(answer: AiTaskAnswer): { tone: AnswerTone; sentence: string } {
  const why = answer.failure ? failureSentence(answer.failure, answer.detail) : "";
  switch (answer.state) {
    case "done":
      return { tone: "done", sentence: t("assistant.panel.stateDone") };
    case "empty":
      return { tone: "warn", sentence: t("assistant.panel.stateEmpty") };
    case "partial":
      return { tone: "warn", sentence: t("assistant.panel.statePartial", { count: answer.failed.length }) };
    case "failed":
      return { tone: "fail", sentence: `${t("assistant.panel.stateFailed")} ${why}`.trim() };
    case "stopped":
      return { tone: "fail", sentence: `${t("assistant.panel.stateStopped")} ${why}`.trim() };
    case "cancelled":
      return {
        tone: "warn",
        sentence: answer.result ? t("assistant.panel.stateCancelledKept") : t("assistant.panel.stateCancelled"),
      };
  }
}

export function reasonSentence(reason: AiEstimateReason): string {
  return t(`assistant.reason.${reason}` as MessageKey);
}

export function outcomeWords(outcome: AiPlaceOutcome): string {
  return t(`assistant.outcome.${outcome}` as MessageKey);
}

/** The kinds of project data, as a list a writer reads ("scene text, synopses"). */
export function sendsList(sends: readonly AiSend[]): string {
  return sends.map((s) => t(`assistant.send.${s}` as MessageKey)).join(", ");
}

/** A price in US dollars: a cent or more to the cent, less than that as "under a cent";
 * unknown when the model's price is not known. */
export function costText(usd: number | null): string {
  if (usd === null) return t("assistant.panel.costUnknown");
  if (usd === 0) return t("assistant.panel.costFree");
  if (usd < 0.01) return t("assistant.panel.costUnderCent");
  return `US$${usd.toFixed(2)}`;
}

export function tokensText(count: number): string {
  return t("assistant.panel.tokens", { tokens: formatNumber(count, locale()) });
}
