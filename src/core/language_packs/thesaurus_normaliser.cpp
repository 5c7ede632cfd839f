/*
 * Turns an inflected query word into guesses at its base form and keeps the first guess that the
 * thesaurus index knows. normalize_thesaurus_word tries the word itself, then walks the candidate
 * list for the chosen language. The list builders apply spelling rules without checking that a
 * result is a real word, so a list may hold nonsense that the index lookup passes over. Order
 * therefore carries meaning: when several candidates are keys, the earliest one wins. The builders
 * keep no state between calls.
 */
#include "core/language_packs/thesaurus_normaliser.hpp"

#include <array>

#include "base/utf8.hpp"
#include "core/text/distinct_candidates.hpp"

namespace vorin {
namespace {

// Either form leads to the same base; a base with further forms takes another row, as "got" and
// "gotten" do for "get".
struct IrregularForm {
  std::string_view form;
  std::string_view second;  // empty when the row has one form
  std::string_view base;
};

// Irregular past tenses, participles, plurals and comparisons, by their first form.
constexpr std::array<IrregularForm, 124> kIrregularForms = {{
    {"ate", "eaten", "eat"}, {"became", "", "become"}, {"began", "begun", "begin"}, {"bent", "", "bend"},
    {"best", "better", "good"}, {"bit", "bitten", "bite"}, {"bled", "", "bleed"}, {"blew", "blown", "blow"},
    {"bound", "", "bind"}, {"bought", "", "buy"}, {"bred", "", "breed"}, {"broke", "broken", "break"},
    {"brought", "", "bring"}, {"built", "", "build"}, {"came", "", "come"}, {"caught", "", "catch"},
    {"children", "", "child"}, {"chose", "chosen", "choose"}, {"clung", "", "cling"}, {"crept", "", "creep"},
    {"dealt", "", "deal"}, {"did", "done", "do"}, {"drank", "drunk", "drink"}, {"drew", "drawn", "draw"},
    {"drove", "driven", "drive"}, {"dug", "", "dig"}, {"elder", "", "old"}, {"eldest", "", "old"},
    {"farther", "further", "far"}, {"fed", "", "feed"}, {"feet", "", "foot"}, {"fell", "fallen", "fall"},
    {"felt", "", "feel"}, {"fled", "", "flee"}, {"flew", "flown", "fly"}, {"flung", "", "fling"},
    {"forgave", "forgiven", "forgive"}, {"forgot", "forgotten", "forget"}, {"fought", "", "fight"},
    {"found", "", "find"}, {"froze", "frozen", "freeze"}, {"gave", "given", "give"}, {"geese", "", "goose"},
    {"got", "", "get"}, {"gotten", "", "get"}, {"grew", "grown", "grow"}, {"ground", "", "grind"},
    {"had", "", "have"}, {"heard", "", "hear"}, {"held", "", "hold"}, {"hid", "", "hide"}, {"hidden", "", "hide"},
    {"hung", "", "hang"}, {"kept", "", "keep"}, {"knew", "known", "know"}, {"laid", "", "lay"},
    {"lain", "", "lie"}, {"leapt", "", "leap"}, {"led", "", "lead"}, {"least", "less", "little"},
    {"left", "", "leave"}, {"lent", "", "lend"}, {"lit", "", "light"}, {"lost", "", "lose"}, {"made", "", "make"},
    {"meant", "", "mean"}, {"men", "", "man"}, {"met", "", "meet"}, {"mice", "", "mouse"},
    {"more", "most", "much"}, {"paid", "", "pay"}, {"people", "", "person"}, {"ran", "", "run"},
    {"rang", "rung", "ring"}, {"rode", "ridden", "ride"}, {"rose", "risen", "rise"}, {"said", "", "say"},
    {"sang", "sung", "sing"}, {"sank", "sunk", "sink"}, {"sat", "", "sit"}, {"saw", "seen", "see"},
    {"sent", "", "send"}, {"shook", "shaken", "shake"}, {"shone", "", "shine"}, {"shot", "", "shoot"},
    {"shrank", "shrunk", "shrink"}, {"slept", "", "sleep"}, {"slid", "", "slide"}, {"sold", "", "sell"},
    {"sought", "", "seek"}, {"spent", "", "spend"}, {"spoke", "spoken", "speak"}, {"sprang", "sprung", "spring"},
    {"spun", "", "spin"}, {"stank", "stunk", "stink"}, {"stole", "stolen", "steal"}, {"stood", "", "stand"},
    {"strode", "", "stride"}, {"struck", "", "strike"}, {"stuck", "", "stick"}, {"stung", "", "sting"},
    {"swam", "swum", "swim"}, {"swept", "", "sweep"}, {"swung", "", "swing"}, {"taught", "", "teach"},
    {"teeth", "", "tooth"}, {"thought", "", "think"}, {"threw", "thrown", "throw"}, {"told", "", "tell"},
    {"took", "taken", "take"}, {"tore", "torn", "tear"}, {"understood", "", "understand"},
    {"went", "gone", "go"}, {"wept", "", "weep"}, {"woke", "woken", "wake"}, {"women", "", "woman"},
    {"won", "", "win"}, {"wore", "", "wear"}, {"worn", "", "wear"}, {"worse", "worst", "bad"},
    {"wound", "", "wind"}, {"wove", "woven", "weave"}, {"wrote", "written", "write"}, {"wrung", "", "wring"},
}};

bool is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// "runn" gives "run"; nothing unless the stem ends in a doubled consonant letter.
std::string undouble_final_consonant(std::string_view stem) {
  if (stem.size() < 3) return {};
  const char last = stem.back();
  // Bytes of a multi-byte UTF-8 character fail this test, so the cut below takes off a whole ASCII
  // letter and can't split a character.
  const bool letter = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z');
  if (!letter || is_vowel(last) || stem[stem.size() - 2] != last) return {};
  return std::string(stem.substr(0, stem.size() - 1));
}

// Which endings are put on the stem left by cutting a suffix. With f_fe, "wives" leaves "wi" and
// gives "wif" and "wife"; with y, "studies" leaves "stud" and gives "study".
enum class Forms : std::uint8_t { y, f_fe, plain, plain_e_undoubled, plain_e };

struct SuffixRule {
  std::string_view suffix;
  Forms forms;
  // Counted in bytes of the stem. "king" without "ing" leaves one byte and is skipped; "ly" asks
  // for three, so "only" isn't cut to "on".
  std::size_t min_stem = 2;
};

// Every matching row adds its candidates, so the row order is the order of preference. "studies"
// matches "ies", "es" and "s" in turn and offers "study", then "studi", then "studie". A longer
// ending has to stand before the shorter one it contains, or the poorer cut would be looked up
// first.
constexpr std::array<SuffixRule, 14> kEnglishSuffixes = {{
    {"ies", Forms::y}, {"ves", Forms::f_fe}, {"es", Forms::plain}, {"s", Forms::plain},
    {"ing", Forms::plain_e_undoubled}, {"ied", Forms::y}, {"ed", Forms::plain_e_undoubled}, {"iest", Forms::y},
    {"est", Forms::plain_e_undoubled}, {"ier", Forms::y}, {"er", Forms::plain_e_undoubled}, {"ily", Forms::y},
    {"ly", Forms::plain_e, 3}, {"n't", Forms::plain},
}};

std::size_t chars(std::string_view text) { return utf8_scalar_count(text); }

// The rest after cutting `affix` from the end, when it has at least `least` characters.
std::optional<std::string> cut_end(std::string_view form, std::string_view affix, std::size_t least) {
  // The caller gets nothing both when the ending is absent and when too little would remain, so it
  // can go on to its next affix in either case.
  if (!form.ends_with(affix)) return std::nullopt;
  std::string rest(form.substr(0, form.size() - affix.size()));
  if (chars(rest) < least) return std::nullopt;
  return rest;
}

}  // namespace

std::vector<std::string> english_lemma_candidates(std::string_view word) {
  std::vector<std::string> list;
  for (const IrregularForm& row : kIrregularForms) {
    // The emptiness test keeps an empty word from matching the rows that have no second form.
    if (word == row.form || (!row.second.empty() && word == row.second)) {
      push_new_distinct(std::string(row.base), word, list);
      break;
    }
  }
  for (const SuffixRule& rule : kEnglishSuffixes) {
    if (!word.ends_with(rule.suffix)) continue;
    // A final "ss" belongs to the word itself: "glass" must not become "glas". "glasses" still
    // reaches "glass" through the "es" row.
    if (rule.suffix == "s" && word.ends_with("ss")) continue;
    const std::string stem(word.substr(0, word.size() - rule.suffix.size()));
    if (stem.size() < rule.min_stem) continue;
    switch (rule.forms) {
      case Forms::y: push_new_distinct(stem + "y", word, list); break;
      case Forms::f_fe:
        push_new_distinct(stem + "f", word, list);
        push_new_distinct(stem + "fe", word, list);
        break;
      case Forms::plain: push_new_distinct(stem, word, list); break;
      case Forms::plain_e_undoubled:
        // The bare stem goes first because its doubled letter may be genuine: "adding" offers
        // "add" before "ad". "running" offers "runn", "runne" and then "run", and "making" finds
        // its base as the second candidate, "make".
        push_new_distinct(stem, word, list);
        push_new_distinct(stem + "e", word, list);
        push_new_distinct(undouble_final_consonant(stem), word, list);
        break;
      case Forms::plain_e:
        push_new_distinct(stem, word, list);
        push_new_distinct(stem + "e", word, list);
        break;
    }
  }
  // The typographic apostrophe takes three bytes in UTF-8, so the length to cut comes from the
  // chosen ending and isn't a fixed two. The ending is tested before the subtraction, which would
  // wrap round on a shorter word.
  const std::string_view possessive = word.ends_with("'s") ? "'s" : "\u2019s";
  if (word.ends_with(possessive) && word.size() - possessive.size() >= 2) {
    push_new_distinct(std::string(word.substr(0, word.size() - possessive.size())), word, list);
  }
  return list;
}

std::vector<std::string> indonesian_lemma_candidates(std::string_view word) {
  std::vector<std::string> list;
  std::vector<std::string> stage{std::string(word)};
  // Offers a form as a candidate and also hands it to the next step. The second part is
  // unconditional, so later cuts can build on a form whatever the candidate list does with it. The
  // move has to come last, since the form is read first.
  const auto add = [&](std::string form, std::vector<std::string>& working) {
    push_new_distinct_long(form, word, list);
    working.push_back(std::move(form));
  };
  std::string base(word);
  // At most one particle is cut, and the possessive is then looked for in what remains.
  // "bukunyalah" loses "lah" to give "bukunya", then "nya" to give "buku"; in the opposite order
  // "nya" would not be at the end.
  for (std::string_view particle : {"lah", "kah", "pun", "tah"}) {
    if (auto rest = cut_end(word, particle, 3)) {
      base = *rest;
      add(std::move(*rest), stage);
      break;
    }
  }
  for (std::string_view possessive : {"nya", "ku", "mu"}) {
    if (auto rest = cut_end(base, possessive, 3)) {
      add(std::move(*rest), stage);
      break;
    }
  }
  // A copy is walked because add appends to stage, which could move its elements while they are
  // being read.
  const std::vector<std::string> doubled = stage;
  for (const std::string& form : doubled) {
    const std::size_t dash = form.find('-');
    if (dash == std::string::npos) continue;
    const std::string left = form.substr(0, dash);
    const std::string right = form.substr(dash + 1);
    if (left.empty() || right.empty()) continue;
    if (left == right) {
      add(left, stage);
    } else if (left.ends_with(right) && chars(right) >= 3) {
      add(left, stage);
      add(right, stage);
    }
  }
  // Starts with the uncut forms, so prefixes are tried both with and without a suffix removed.
  // Suffix cuts read stage and write here, so no form loses two suffixes. "bacakan" gives "baca"
  // by "kan" and "bacak" by "an".
  std::vector<std::string> prefixed = stage;
  for (const std::string& form : stage) {
    for (std::string_view suffix : {"kan", "an", "i"}) {
      if (auto rest = cut_end(form, suffix, 3)) add(std::move(*rest), prefixed);
    }
  }
  // The second letter string needs "-" as its marker because an empty string already has a meaning
  // in these fields: the rest is used unchanged.
  struct PrefixRule {
    std::string_view prefix;
    std::size_t least;
    std::string_view first;   // put before the rest
    std::string_view second;  // a second candidate: this before the rest; "-" for none
  };
  // The nasal prefixes can swallow the first letter of the base, so some rows put one back:
  // "menulis" gives "ulis" and then "tulis" by "men", and "menyapu" gives "sapu" by "meny". All
  // matching rows are applied, but their results are not cut again, which is why the combined
  // "memper" and "diper" have rows of their own.
  static constexpr std::array<PrefixRule, 18> kPrefixes = {{
      {"meny", 2, "s", "-"}, {"meng", 2, "", "k"}, {"mem", 2, "", "p"}, {"men", 2, "", "t"}, {"me", 3, "", "-"},
      {"peny", 2, "s", "-"}, {"peng", 2, "", "k"}, {"pem", 2, "", "p"}, {"pen", 2, "", "t"},
      {"memper", 3, "", "-"}, {"diper", 3, "", "-"}, {"ber", 3, "", "-"}, {"ter", 3, "", "-"},
      {"per", 3, "", "-"}, {"di", 3, "", "-"}, {"ke", 3, "", "-"}, {"pe", 3, "", "-"}, {"se", 3, "", "-"},
  }};
  for (const std::string& form : prefixed) {
    for (const PrefixRule& rule : kPrefixes) {
      if (!std::string_view(form).starts_with(rule.prefix)) continue;
      const std::string rest = form.substr(rule.prefix.size());
      if (chars(rest) < rule.least) continue;
      push_new_distinct_long(std::string(rule.first) + rest, word, list);
      if (rule.second != "-") push_new_distinct_long(std::string(rule.second) + rest, word, list);
    }
  }
  return list;
}

std::optional<LemmaMatch> normalize_thesaurus_word(const ThesaurusIndex& index, std::string_view word,
                                                   std::string_view lang) {
  // A word that is itself a key is never reduced, even if it looks inflected. The returned pointer
  // refers into the index, so the match must not be used after the index is gone.
  if (auto found = index.index.find(word); found != index.index.end()) {
    return LemmaMatch{std::string(word), &found->second};
  }
  const auto candidates = lang == "id" ? indonesian_lemma_candidates(word) : english_lemma_candidates(word);
  for (const std::string& candidate : candidates) {
    if (auto found = index.index.find(candidate); found != index.index.end()) {
      return LemmaMatch{candidate, &found->second};
    }
  }
  return std::nullopt;
}

}  // namespace vorin
