// JSON records exchanged with the core. The wire records are generated from the
// C++ declarations into ../shared/generated/records.ts (scripts/generate-frontend-types
// writes it anew; the build fails while it is out of date); what is declared here is
// what the core has no record for yet.

export * from "./generated/records";
