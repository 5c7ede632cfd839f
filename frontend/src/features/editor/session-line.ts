// The writing session's count in the status line, in the unit of the project's targets.

import { translate } from "$shared/i18n/translate";
import type { Locale } from "$shared/i18n/languages";
import type { SessionStatus, Targets } from "$shared/records";

export function sessionLine(locale: Locale, status: SessionStatus | null, targets: Targets | null): string {
  if (!status || !targets) return "";
  const chars = targets.unit === "chars";
  const done = chars ? status.session.chars : status.session.words;
  const target = targets.session;
  if (target) return translate(locale, chars ? "status.sessionChars" : "status.session", { done, count: target });
  return translate(locale, chars ? "status.sessionCharsNoTarget" : "status.sessionNoTarget", { count: done });
}
