import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { notices } from "$shared/notices/notices.svelte";
import type { TimelineSnapshot } from "$shared/records";
import { timeline } from "$features/timeline/timeline.svelte";
import { DatePreview } from "$features/timeline/date-preview.svelte";
import { blankEvent, eventFormOf, eventPatch, listOf, newEvent } from "$features/timeline/event-form";
import { awaitsMonthNames, configOf, formOf, sampleWhens, timelineWhens, withCustom } from "$features/timeline/calendar-form";
import { sceneFormOf, scenePatch } from "$features/timeline/scene-form";
import { dropFakeCore, fakeCore } from "../support/fake-core";

function snapshot(mark: string): TimelineSnapshot {
  return { items: [{ id: "ev1", title: mark, when: "1850", source: "event" }], warnings: [] } as unknown as TimelineSnapshot;
}

const settle = () => new Promise((r) => setTimeout(r, 0));

afterEach(() => {
  timeline.close();
  notices.list = [];
  dropFakeCore();
});

describe("the timeline's state", () => {
  it("reads the snapshot in the interface's language and follows outside changes until closed", async () => {
    let n = 0;
    const core = fakeCore({ timeline_snapshot: () => snapshot("v" + ++n) });
    timeline.open();
    await settle();
    expect(core.calls).toEqual([{ cmd: "timeline_snapshot", args: { lang: "en" } }]);
    expect(timeline.snapshot?.items[0].title).toBe("v1");
    core.send("vorin://timeline-changed");
    await settle();
    expect(timeline.snapshot?.items[0].title).toBe("v2");
    timeline.close();
    expect(core.listening()).toEqual([]);
    expect(timeline.snapshot).toBeNull();
  });

  it("reads again once a burst of changes elsewhere pauses, and not after it closed", async () => {
    vi.useFakeTimers();
    try {
      const core = fakeCore({ timeline_snapshot: () => snapshot("x") });
      timeline.open();
      timeline.reloadSoon(100);
      vi.advanceTimersByTime(50);
      timeline.reloadSoon(100);
      await vi.advanceTimersByTimeAsync(100);
      expect(core.calls.map((c) => c.cmd)).toEqual(["timeline_snapshot", "timeline_snapshot"]);
      timeline.reloadSoon(100);
      timeline.close();
      timeline.reloadSoon(100);
      await vi.advanceTimersByTimeAsync(200);
      expect(core.calls).toHaveLength(2);
    } finally {
      vi.useRealTimers();
    }
  });

  it("shows each edit's answer, and drops a reload that answers after a newer edit", async () => {
    let release!: (s: TimelineSnapshot) => void;
    const core = fakeCore({
      timeline_snapshot: () => new Promise((r) => (release = r)),
      timeline_event_create: () => snapshot("after create"),
    });
    const loading = timeline.load();
    expect(await timeline.createEvent({ title: "Fire", when: "1850" })).toBe(true);
    expect(timeline.snapshot?.items[0].title).toBe("after create");
    release(snapshot("stale"));
    await loading;
    expect(timeline.snapshot?.items[0].title).toBe("after create");
    expect(core.calls[1]).toEqual({ cmd: "timeline_event_create", args: { event: { title: "Fire", when: "1850" } } });
  });

  it("keeps a refusal for the open sheet, and tells other failures in a notice", async () => {
    fakeCore({
      timeline_event_update: () => {
        throw { kind: "invalid", message: "invalid request: the end comes before the start" };
      },
      timeline_event_create: () => {
        throw { kind: "io", message: "disk full" };
      },
    });
    timeline.showSheet({ kind: "event", id: "ev1" });
    expect(await timeline.updateEvent("ev1", { when_end: "1700" })).toBe(false);
    expect(timeline.refusal).toBe("the end comes before the start");
    expect(await timeline.createEvent({ title: "x", when: "1850" })).toBe(false);
    expect(notices.list.map((n) => n.tone)).toEqual(["error"]);
    timeline.showSheet(null);
    expect(timeline.refusal).toBeNull();
  });

  it("deletes an event and offers to bring it back from the notice", async () => {
    const core = fakeCore({
      timeline_snapshot: () => snapshot("Fire"),
      timeline_event_delete: () => ({ items: [], warnings: [] }),
      timeline_event_restore: () => snapshot("Fire"),
    });
    await timeline.load();
    timeline.selected = "ev1";
    expect(await timeline.deleteEvent("ev1")).toBe(true);
    expect(timeline.selected).toBeNull();
    const notice = notices.list.at(-1)!;
    expect(notice.text).toContain("Fire");
    await notice.action!.run();
    expect(core.calls.map((c) => c.cmd)).toEqual(["timeline_snapshot", "timeline_event_delete", "timeline_event_restore"]);
    expect(core.calls[2].args).toEqual({ id: "ev1" });
    expect(timeline.snapshot?.items).toHaveLength(1);
  });

  it("gives a dropped scene the day it was dropped on, and says so when the core cannot", async () => {
    const core = fakeCore({});
    expect(await timeline.placeScene("doc1", 675_334)).toBe(false);
    expect(core.calls).toEqual([{ cmd: "timeline_scene_set", args: { id: "doc1", patch: { when: "1850-01-01" } } }]);
    expect(notices.list).toHaveLength(1);
    expect(await timeline.placeScene("doc1", 675_335)).toBe(false);
    expect(notices.list).toHaveLength(1);
    expect(notices.list[0].text).toMatch(/isn’t available/);
  });

  it("saves the calendars, leaving out a second one that is not wanted", async () => {
    const core = fakeCore({ timeline_calendar_set: () => snapshot("x") });
    const calendar = { system: "hebrew" as const, anchor: null, custom: null };
    await timeline.setCalendar(calendar, null);
    await timeline.setCalendar(calendar, calendar);
    expect(core.calls.map((c) => Object.keys(c.args))).toEqual([["calendar"], ["calendar", "secondary"]]);
  });
});

describe("a date field's preview", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function reader() {
    const asked: string[] = [];
    const answers = new Map<string, (v: unknown) => void>();
    return {
      asked,
      answer: (text: string, display: string) => answers.get(text)!({ when: text, display, display_long: display, secondary: null }),
      parse: (text: string) => {
        asked.push(text);
        return new Promise((resolve, reject) => {
          answers.set(text, (v) => (text === "nope" ? reject({ kind: "invalid", message: "invalid request: date: not a date" }) : resolve(v)));
        }) as never;
      },
      compose: async (input: { year: number; month?: number | null }) => ({ when: `${input.year}-0${input.month}`, display: "Mar 1850" }) as never,
    };
  }

  it("asks once typing pauses, about the latest text only", async () => {
    const r = reader();
    const p = new DatePreview("", r, 250);
    p.input("5 Ma");
    vi.advanceTimersByTime(100);
    p.input("5 March 1850");
    vi.advanceTimersByTime(249);
    expect(r.asked).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(r.asked).toEqual(["5 March 1850"]);
    r.answer("5 March 1850", "5 Mar 1850");
    await vi.runAllTimersAsync();
    expect(p.parsed?.display).toBe("5 Mar 1850");
  });

  it("shows the reader's refusal, and nothing for a blank field", async () => {
    const r = reader();
    const p = new DatePreview("", r, 10);
    p.input("nope");
    vi.advanceTimersByTime(10);
    r.answer("nope", "");
    await vi.runAllTimersAsync();
    expect(p.error).toBe("date: not a date");
    p.input("  ");
    expect(p.error).toBeNull();
    expect(p.parsed).toBeNull();
  });

  it("drops an answer that comes after the text changed", async () => {
    const r = reader();
    const p = new DatePreview("", r, 10);
    p.input("1850");
    vi.advanceTimersByTime(10);
    p.input("1851");
    vi.advanceTimersByTime(10);
    r.answer("1851", "1851");
    await vi.runAllTimersAsync();
    r.answer("1850", "1850");
    await vi.runAllTimersAsync();
    expect(p.parsed?.display).toBe("1851");
  });

  it("takes a date built in the picker in its stored form", async () => {
    const p = new DatePreview("", reader(), 10);
    expect(await p.compose({ year: 1850, month: 3 })).toBe(true);
    expect(p.text).toBe("1850-03");
  });
});

describe("the event form", () => {
  const item = {
    id: "ev1",
    title: "Fire",
    when: "~1850-03-05",
    when_end: "1850-03-07",
    start: { day: 1, minute: null, precision: "day", circa: true },
    cast: [{ name: "Mara" }, { name: "Tom" }],
    plotlines: ["main"],
    location: "Harbour",
    notes: null,
    is_memory: false,
  } as never;

  it("reads an event without its circa mark, which lives in its own box", () => {
    expect(eventFormOf(item)).toMatchObject({ when: "1850-03-05", circa: true, participants: "Mara, Tom", notes: "" });
  });

  it("patches only what changed; a cleared end, place or note is null", () => {
    const before = eventFormOf(item);
    expect(eventPatch(before, { ...before, participants: " Mara ,Tom,, Mara" })).toEqual({});
    expect(eventPatch(before, { ...before, title: " Blaze ", whenEnd: " ", location: "", isMemory: true })).toEqual({
      title: "Blaze",
      when_end: null,
      location: null,
      is_memory: true,
    });
  });

  it("makes a new event with clean lists and no blank texts", () => {
    const event = newEvent({ ...blankEvent(), title: " Fire ", when: "1850", participants: "Mara, , Tom, Mara", notes: "  " });
    expect(event).toEqual({
      title: "Fire",
      when: "1850",
      when_end: null,
      circa: false,
      plotlines: [],
      participants: ["Mara", "Tom"],
      location: null,
      notes: null,
      is_memory: false,
    });
    expect(listOf("")).toEqual([]);
  });
});

describe("the scene form", () => {
  const scene = {
    id: "doc1",
    when: "~1850-03",
    when_end: null,
    pov: "Mara",
    cast: [{ name: "Mara" }, { name: "Tom" }],
    location: null,
    is_memory: true,
  } as never;

  it("keeps a scene's approximate mark in its date and leaves the point of view out of who else is there", () => {
    expect(sceneFormOf(scene)).toEqual({ when: "~1850-03", whenEnd: "", isMemory: true, participants: "Tom", location: "" });
    expect(sceneFormOf(null)).toEqual({ when: "", whenEnd: "", isMemory: false, participants: "", location: "" });
  });

  it("patches only what changed; a cleared date is null, which takes the scene off the axis", () => {
    const before = sceneFormOf(scene);
    expect(scenePatch(before, { ...before, participants: "Tom, " })).toEqual({});
    expect(scenePatch(before, { ...before, when: " ", isMemory: false, participants: "", location: "Quay" })).toEqual({
      when: null,
      is_memory: false,
      participants: [],
      location: "Quay",
    });
    expect(scenePatch(sceneFormOf(null), { ...sceneFormOf(null), when: "5 March 1850" })).toEqual({ when: "5 March 1850" });
  });
});

describe("the calendar form", () => {
  const aster = { name: "Aster", epoch: "0001-01-01", months: [{ name: "Frostmoon", days: 30 }], eras: [], leap: null, weekdays: ["Moonday", "Restday"], hours_per_day: 24 };

  it("keeps every part while the system changes, and sends only what the system uses", () => {
    let form = withCustom(formOf(null), aster);
    expect(form.weekdays).toBe("Moonday, Restday");
    form = { ...form, system: "relative", anchor: " 2024-01-01 " };
    expect(configOf(form)).toEqual({ system: "relative", anchor: "2024-01-01", custom: null });
    form = { ...form, system: "custom", weekdays: "Moonday, , Tideday" };
    expect(configOf(form)).toEqual({ system: "custom", anchor: null, custom: { ...aster, weekdays: ["Moonday", "Tideday"] } });
    expect(configOf({ ...form, system: "hebrew" })).toEqual({ system: "hebrew", anchor: null, custom: null });
  });

  it("waits for the months' names before it shows an example, but only for a calendar of its own", () => {
    const begun = { ...formOf(null), system: "custom" as const };
    expect(awaitsMonthNames(begun)).toBe(true);
    const named = withCustom(begun, aster);
    expect(awaitsMonthNames(named)).toBe(false);
    expect(awaitsMonthNames({ ...named, custom: { ...named.custom, months: [...named.custom.months, { name: " ", days: 30 }] } })).toBe(true);
    expect(awaitsMonthNames(formOf(null))).toBe(false);
  });

  it("does not change the preset it was taken from, even one the page watches", () => {
    const watched = new Proxy(aster, {});
    const form = withCustom(formOf(null), watched);
    form.custom.months.push({ name: "Thaw", days: 30 });
    expect(aster.months).toHaveLength(1);
  });

  it("samples the timeline's dates across it for the example, and counts what it leaves out", () => {
    const snap = (whens: string[]) => ({ items: whens.map((when, day) => ({ when, start: { day } })), lives: [] }) as never;
    expect(sampleWhens(null)).toEqual({ whens: ["0001-01-01", "2024-03-05"], more: 0 });
    expect(sampleWhens(snap(["a", "a", "b"]))).toEqual({ whens: ["a", "b"], more: 0 });
    expect(sampleWhens(snap(["a", "b", "c", "d", "e"]))).toEqual({ whens: ["a", "b", "c", "d", "e"], more: 0 });
    expect(sampleWhens(snap(["a", "b", "c", "d", "e", "f", "g"]), 4)).toEqual({ whens: ["a", "c", "e", "g"], more: 3 });
  });

  it("takes every date of the timeline: ends, births and deaths too, earliest first", () => {
    const at = (day: number) => ({ day });
    const snap = {
      items: [
        { when: "1850-06-20", start: at(20), when_end: "1850-07-01", end: at(31) },
        { when: "1850-03-05", start: at(5), when_end: null, end: null },
      ],
      lives: [{ born_when: "1820-01-01", born: at(-100), died_when: null, died: null }],
    } as never;
    expect(timelineWhens(snap)).toEqual(["1820-01-01", "1850-03-05", "1850-06-20", "1850-07-01"]);
  });
});
