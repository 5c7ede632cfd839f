import { readFileSync } from "node:fs";
import { createParser } from "eventsource-parser";
import { describe, expect, it } from "vitest";

// The server-sent event transcripts the core's stream reader is tested with
// (tests/data/ai/sse_cases.json), read here by an independent parser: both
// must give the same events, wherever a transcript is cut.
type SseCase = { name: string; transcript: string; events: { data: string; name: string | null }[] };
const table = JSON.parse(
  readFileSync(new URL("../../../tests/data/ai/sse_cases.json", import.meta.url), "utf8"),
) as { sse: SseCase[] };

function read(pieces: string[]): { data: string; name: string | null }[] {
  const events: { data: string; name: string | null }[] = [];
  const parser = createParser({
    onEvent: (event) => events.push({ data: event.data, name: event.event ?? null }),
    onError: () => {},
  });
  for (const piece of pieces) parser.feed(piece);
  return events;
}

describe("server-sent event transcripts, as an independent reader takes them", () => {
  it("has cases", () => expect(table.sse.length).toBeGreaterThan(5));
  it.each(table.sse.map((c) => [c.name, c] as const))("%s", (_name, item) => {
    const text = item.transcript;
    expect(read([text])).toEqual(item.events);
    for (let cut = 0; cut <= text.length; cut++)
      expect(read([text.slice(0, cut), text.slice(cut)]), `cut at ${cut}`).toEqual(item.events);
    expect(read([...text])).toEqual(item.events);
  });
});
