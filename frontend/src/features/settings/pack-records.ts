// The language packs' records as the pack commands answer them.

import { PACK_ID_VALUES, type PackId } from "$shared/records";

export type { PackFailure, PackId, PackInfo, PackProgress, PackState, PacksStatus, ThesaurusResult, ThesaurusSense } from "$shared/records";

export const PACK_IDS: readonly PackId[] = PACK_ID_VALUES;
