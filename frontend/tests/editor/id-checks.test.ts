import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { ID_RULES, checkIndonesian, compileIdGrammar, type IdGrammarData } from "$features/editor/grammar/id-checks";

// The checks over the data our id-grammar pack ships (scripts/data/id_grammar.json).
const data = JSON.parse(readFileSync(fileURLToPath(new URL("../../../scripts/data/id_grammar.json", import.meta.url)), "utf8")) as IdGrammarData;
const grammar = compileIdGrammar(data);

/** The text with each finding's first fix applied, and the findings' rules. */
function check(text: string) {
  const lints = checkIndonesian(grammar, text);
  return { lints, rules: lints.map((l) => l.rule), covered: lints.map((l) => text.slice(l.from, l.to)) };
}
function fixed(text: string, rule: string): string {
  const l = checkIndonesian(grammar, text).find((x) => x.rule === rule);
  if (!l || l.fixes.length === 0) return text;
  const f = l.fixes[0];
  return text.slice(0, f.from) + f.insert + text.slice(f.to);
}

describe("Indonesian checks with a fix", () => {
  it.each([
    [ID_RULES.kataBaku, "Ibu memberi nasehat.", "Ibu memberi nasihat."],
    [ID_RULES.kataBaku, "Nasehat itu berguna.", "Nasihat itu berguna."],
    [ID_RULES.kataBaku, "ANALISA DATA", "ANALISIS DATA"],
    [ID_RULES.kataBakuFrasa, "Para maha siswa berkumpul.", "Para mahasiswa berkumpul."],
    [ID_RULES.diPisah, "Dia tinggal dirumah.", "Dia tinggal di rumah."],
    [ID_RULES.diPisah, "Disana ramai.", "Di sana ramai."],
    [ID_RULES.diSambung, "Buku itu di pakai adik.", "Buku itu dipakai adik."],
    [ID_RULES.diSambung, "Surat itu di kirimkan kemarin.", "Surat itu dikirimkan kemarin."],
    [ID_RULES.pleonasme, "Mereka naik ke atas bukit.", "Mereka naik bukit."],
    [ID_RULES.pleonasme, "Pemandangan itu sangat indah sekali.", "Pemandangan itu sangat indah."],
    [ID_RULES.jamakGanda, "Para siswa-siswa datang.", "Para siswa datang."],
    [ID_RULES.kataGanda, "Rumah yang yang besar.", "Rumah yang besar."],
    [ID_RULES.tagDialog, "“Ayo pergi.” katanya.", "“Ayo pergi,” katanya."],
    [ID_RULES.tagDialog, "\"Ayo pergi,\" Katanya.", "\"Ayo pergi,\" katanya."],
    [ID_RULES.tagDialog, "\"Pergi!\" Teriaknya.", "\"Pergi!\" teriaknya."],
  ])("%s: %s", (rule, text, after) => {
    expect(check(text).rules).toContain(rule);
    expect(fixed(text, rule)).toBe(after);
  });
});

describe("what the checks leave alone", () => {
  it.each([
    ["a word that only looks like di + place", "Dia diam di dalam kamar yang dingin."],
    ["di before a place, written apart", "Kami makan di rumah."],
    ["di as prefix, written together", "Buku itu dipakai adik."],
    ["a lexical reduplication after a quantifier", "Banyak kupu-kupu terbang."],
    ["a reduplication without a quantifier", "Anak-anak bermain."],
    ["the two halves of a pleonasm in different sentences", "Dia naik. Ke atas tidak ada apa-apa."],
    ["a correct dialogue tag", "\"Ayo pergi,\" katanya."],
    ["a standard word", "Ibu memberi nasihat."],
  ])("%s", (_why, text) => {
    expect(check(text).rules).toEqual([]);
  });
});

describe("style hints", () => {
  it("marks a crutch word used again in the same paragraph, not in the next one", () => {
    const text = "Sebenarnya dia lelah. Sebenarnya dia ingin pulang.\n\nSebenarnya tidak.";
    const found = check(text).lints.filter((l) => l.rule === ID_RULES.kataPenopang);
    expect(found.map((l) => l.from)).toEqual([text.indexOf("Sebenarnya dia ingin")]);
    expect(found[0].kind).toBe("style");
  });

  it("marks a word repeated close by within a sentence, stopwords aside", () => {
    const text = "Hujan turun deras, hujan membasahi jalan. Hujan lagi besok.";
    const found = check(text).lints.filter((l) => l.rule === ID_RULES.pengulangan);
    expect(found.map((l) => text.slice(l.from, l.to))).toEqual(["hujan"]);
    expect(check("Dia yang datang dan yang pergi.").rules).not.toContain(ID_RULES.pengulangan);
  });
});

describe("offsets", () => {
  it("count UTF-16 units after characters outside the BMP", () => {
    const text = "🌙 Dia tinggal dirumah.";
    const l = check(text).lints.find((x) => x.rule === ID_RULES.diPisah)!;
    expect(text.slice(l.from, l.to)).toBe("dirumah");
    expect(l.text).toBe("dirumah");
  });

  it("come out in text order", () => {
    const { lints } = check("Mereka naik ke atas. Dia tinggal dirumah dan memberi nasehat.");
    expect(lints.map((l) => l.from)).toEqual([...lints.map((l) => l.from)].sort((a, b) => a - b));
  });
});
