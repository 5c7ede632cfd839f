/*
 * Builds people by hand, asks for names for their relatives, and checks which name parts are
 * carried over, which notes come back and which requests are refused. part() and name_of() make a
 * person, request() wraps it with a fixed count and seed, and suggest() runs it against the
 * program's own names and rules, so a change to that data can change results here. The tests
 * adjust the request's rules, culture or known members and read the answer by part kind through
 * texts_of().
 */
#include "core/families/family_suggest.hpp"

#include <gtest/gtest.h>

#include "core/names/names_data.hpp"

namespace vorin {
namespace {

NamePart part(NamePartKind kind, std::string text, std::string culture, std::optional<std::string> native = {}) {
  return {kind, std::move(text), std::move(native), std::move(culture)};
}

// The culture is taken from the first part, and the display text joins the parts with single
// spaces in the order given, so callers must list the parts in the order that matches the
// NameOrder they pass.
GeneratedName name_of(std::vector<NamePart> parts, NameGender gender, NameOrder order = NameOrder::GivenFamily) {
  GeneratedName name;
  name.parts = std::move(parts);
  name.gender = gender;
  name.order = order;
  name.culture = name.parts.empty() ? "en" : name.parts.front().culture;
  for (const auto& p : name.parts) name.display += (name.display.empty() ? "" : " ") + p.text;
  return name;
}

const auto G = NamePartKind::Given;
const auto F = NamePartKind::Family;
const auto P = NamePartKind::Patronym;

// The fixed seed keeps runs repeatable, which the last test relies on when it compares two answers
// for equality.
FamilyRequest request(GeneratedName person, FamilyRole role, GenderFilter gender = GenderFilter::Any) {
  FamilyRequest r;
  r.person = std::move(person);
  r.role = role;
  r.gender = gender;
  r.count = 10;
  r.seed = 3;
  return r;
}

// A failure is reported with EXPECT because ASSERT needs a function returning void. The empty
// suggestion returned then keeps callers from reading a missing value, but a loop over its names
// checks nothing.
FamilySuggestion suggest(const FamilyRequest& r) {
  auto s = family_suggest_from(names_data(), family_rules(), r, 1);
  EXPECT_TRUE(s) << s.error().message();
  return s ? *s : FamilySuggestion{};
}

std::vector<std::string> texts_of(const GeneratedName& n, NamePartKind kind) {
  std::vector<std::string> out;
  for (const auto& p : n.parts) {
    if (p.kind == kind) out.push_back(p.text);
  }
  return out;
}

const GeneratedName kJohnSmith = name_of({part(G, "John", "en"), part(F, "Smith", "en")}, NameGender::Male);
const GeneratedName kJose =
    name_of({part(G, "José", "es"), part(F, "García", "es"), part(F, "Martínez", "es")}, NameGender::Male);
const GeneratedName kAna =
    name_of({part(G, "Ana", "es"), part(F, "López", "es"), part(F, "Ruiz", "es")}, NameGender::Female);
// The family part comes first here and in kJihun, so the tests below find the given name at
// parts[1].
const GeneratedName kTakahiro = name_of({part(F, "Satō", "ja", "佐藤"), part(G, "Takahiro", "ja", "たかひろ")},
                                        NameGender::Male, NameOrder::FamilyGiven);
const GeneratedName kJihun =
    name_of({part(F, "Kim", "ko", "김"), part(G, "Jihun", "ko", "지훈")}, NameGender::Male, NameOrder::FamilyGiven);
const GeneratedName kAhmad =
    name_of({part(G, "Ahmad", "ar", "أحمد"), part(P, "bin Ali", "ar"), part(F, "Hassan", "ar", "حسن")},
            NameGender::Male);

TEST(FamilySuggest, RefusesBadRequestsInOrder) {
  struct Row {
    FamilyRequest r;
    std::string message;
  };
  // Starts from a request that is otherwise good, so the count alone decides the outcome: 0 and 21
  // are refused, and 20 is accepted at the end of the test.
  auto with_count = [](std::uint32_t n) {
    auto r = request(kJohnSmith, FamilyRole::Sibling);
    r.count = n;
    return r;
  };
  auto grandparent = request(kJohnSmith, FamilyRole::Grandparent);
  auto sided_father = request(kJohnSmith, FamilyRole::Father);
  sided_father.side = FamilySide::Paternal;
  auto unknown = request(kJohnSmith, FamilyRole::Sibling);
  unknown.culture = "xx";
  const Row rows[] = {
      {with_count(0), "count 0 is not 1\u201320"},
      {with_count(21), "count 21 is not 1\u201320"},
      {unknown, "unknown culture xx"},
      {request(name_of({part(P, "bin Ali", "ar")}, NameGender::Male), FamilyRole::Sibling),
       "the person has no name parts"},
      {grandparent, "a grandparent needs a side"},
      {sided_father, "only a grandparent has a side"},
  };
  // The message is compared as well as the kind, since these refusals share the kind Invalid. The
  // person holding nothing but a patronym is refused as having no name parts.
  for (const auto& row : rows) {
    auto s = family_suggest_from(names_data(), family_rules(), row.r, 1);
    ASSERT_FALSE(s) << row.message;
    EXPECT_EQ(s.error().kind(), ErrorKind::Invalid);
    EXPECT_EQ(s.error().message(), row.message);
  }
  EXPECT_EQ(suggest(with_count(20)).names.size(), 20u);
}

TEST(FamilySuggest, SharedAndPaternalFamilyNames) {
  const auto siblings = suggest(request(kJohnSmith, FamilyRole::Sibling));
  ASSERT_FALSE(siblings.names.empty());
  for (const auto& n : siblings.names) EXPECT_EQ(texts_of(n, F), std::vector<std::string>{"Smith"}) << n.display;
  EXPECT_EQ(siblings.derived, std::vector<NamePartKind>{NamePartKind::Family});

  auto spouse = request(kJohnSmith, FamilyRole::Spouse, GenderFilter::Female);
  for (const auto& n : suggest(spouse).names) EXPECT_EQ(texts_of(n, F), std::vector<std::string>{"Smith"});
  spouse.rules.keep_surname = true;
  const auto kept = suggest(spouse);
  EXPECT_TRUE(kept.derived.empty());
  // One differing surname is enough, because a freshly picked English surname may happen to be
  // Smith again.
  EXPECT_TRUE(std::any_of(kept.names.begin(), kept.names.end(),
                          [](const GeneratedName& n) { return texts_of(n, F) != std::vector<std::string>{"Smith"}; }));

  const auto mothers = suggest(request(kJihun, FamilyRole::Mother, GenderFilter::Female));
  ASSERT_FALSE(mothers.names.empty());
  for (const auto& n : mothers.names) {
    ASSERT_EQ(texts_of(n, F).size(), 1u);
    EXPECT_NE(texts_of(n, F)[0], "Kim");
    EXPECT_EQ(n.order, NameOrder::FamilyGiven);
  }
  // With a woman as the person and no spouse among the members, there is no father to take a
  // surname from. The children still get one family name, and the note tells the caller why it
  // could not be derived.
  auto her = kJihun;
  her.gender = NameGender::Female;
  const auto children = suggest(request(her, FamilyRole::Child));
  EXPECT_EQ(children.notes, std::vector<FamilyNote>{FamilyNote::NoFather});
  for (const auto& n : children.names) EXPECT_EQ(texts_of(n, F).size(), 1u);
}

TEST(FamilySuggest, DoubleFamilyNames) {
  for (const auto& n : suggest(request(kJose, FamilyRole::Sibling)).names) {
    EXPECT_EQ(texts_of(n, F), (std::vector<std::string>{"García", "Martínez"})) << n.display;
  }
  auto child = request(kJose, FamilyRole::Child);
  child.members = {{FamilyRole::Spouse, std::nullopt, kAna}};
  const auto children = suggest(child);
  ASSERT_FALSE(children.names.empty());
  // The child takes the first family name of each parent: García Martínez and López Ruiz give
  // García López.
  for (const auto& n : children.names) EXPECT_EQ(texts_of(n, F), (std::vector<std::string>{"García", "López"}));
}

TEST(FamilySuggest, JapaneseBirthOrderAndReading) {
  auto brother = request(kTakahiro, FamilyRole::Sibling, GenderFilter::Male);
  brother.rules.birth_order = true;
  const auto jiro = suggest(brother);
  // Takahiro holds the first place, so his brother takes the second entry of the birth-order
  // table. That entry has the single name じろう, so one name comes back although ten were asked for.
  ASSERT_EQ(jiro.names.size(), 1u);
  EXPECT_EQ(jiro.names[0].display, "Satō Jirō");
  EXPECT_EQ(jiro.names[0].parts[1].native, "じろう");

  // Takahiro and these four brothers make five, as many as the table has entries. The next brother
  // finds no entry, so ordinary given names are offered together with a note.
  for (int i = 0; i < 4; ++i) {
    brother.members.push_back({FamilyRole::Sibling, std::nullopt,
                               name_of({part(F, "Satō", "ja", "佐藤"), part(G, "Sibling" + std::to_string(i), "ja")},
                                       NameGender::Male, NameOrder::FamilyGiven)});
  }
  const auto fifth = suggest(brother);
  EXPECT_EQ(fifth.notes, std::vector<FamilyNote>{FamilyNote::NoBirthOrderName});
  EXPECT_GT(fifth.names.size(), 1u);

  auto sharing = request(kTakahiro, FamilyRole::Sibling);
  sharing.rules.reading = true;
  const auto taka = suggest(sharing);
  ASSERT_FALSE(taka.names.empty());
  EXPECT_TRUE(taka.notes.empty());
  // The shared start is the first two kana of たかひろ, and it is compared in the native text, not the
  // romanised one.
  for (const auto& n : taka.names) EXPECT_TRUE(n.parts[1].native->starts_with("たか")) << n.display;

  // A small ょ counts together with the kana before it, so しょうた splits as しょ, う, た and its first
  // two units are しょう. A reading with one unit has no prefix to share.
  EXPECT_EQ(reading_prefix("しょうた"), "しょう");
  EXPECT_EQ(reading_prefix("きょうこ"), "きょう");
  EXPECT_EQ(reading_prefix("ゆ"), std::nullopt);
}

TEST(FamilySuggest, KoreanGenerationSyllable) {
  auto sibling = request(kJihun, FamilyRole::Sibling);
  sibling.rules.generation = GenerationRule::First;
  const auto s = suggest(sibling);
  ASSERT_FALSE(s.names.empty());
  EXPECT_TRUE(s.notes.empty());
  for (const auto& n : s.names) {
    const std::string native = *n.parts[1].native;
    // A Hangul syllable takes three bytes in UTF-8, so six bytes mean a two-syllable name, here
    // one that starts with the 지 of 지훈.
    EXPECT_TRUE(native.size() == 6 && native.starts_with("지")) << n.display;
  }
}

TEST(FamilySuggest, ArabicNasab) {
  auto father = request(kAhmad, FamilyRole::Father, GenderFilter::Male);
  father.rules.nasab = NasabStyle::Bin;
  const auto fathers = suggest(father);
  ASSERT_FALSE(fathers.names.empty());
  EXPECT_EQ(fathers.derived, (std::vector<NamePartKind>{NamePartKind::Given, NamePartKind::Family}));
  for (const auto& n : fathers.names) {
    // The father's given name comes out of the person's patronym: "bin Ali" without its particle
    // leaves Ali.
    EXPECT_EQ(texts_of(n, G), std::vector<std::string>{"Ali"});
    EXPECT_EQ(texts_of(n, F), std::vector<std::string>{"Hassan"});
  }

  auto sister = request(kAhmad, FamilyRole::Sibling, GenderFilter::Female);
  sister.rules.nasab = NasabStyle::Bin;
  // The female filter also lets through names marked Either, and those take the particle bin
  // instead of binti. The larger count makes room for both sorts to turn up, which the two flags
  // confirm.
  sister.count = 20;
  bool saw_f = false;
  bool saw_u = false;
  for (const auto& n : suggest(sister).names) {
    const auto patronym = texts_of(n, P);
    ASSERT_EQ(patronym.size(), 1u);
    if (n.gender == NameGender::Female) {
      saw_f = true;
      EXPECT_EQ(patronym[0], "binti Ali");
    } else {
      saw_u = true;
      EXPECT_EQ(n.gender, NameGender::Either);
      EXPECT_EQ(patronym[0], "bin Ali");
    }
  }
  EXPECT_TRUE(saw_f);
  EXPECT_TRUE(saw_u);
}

TEST(FamilySuggest, JavanesePatronymAndRepeatability) {
  // The person has one single name and no family name, so the line rule hands that whole name down
  // as the child's patronym, without a particle.
  const auto person = name_of({part(NamePartKind::Single, "Sugiyono", "jv")}, NameGender::Male, NameOrder::Single);
  auto child = request(person, FamilyRole::Child);
  child.rules.line = LineRule::Patronym;
  const auto children = suggest(child);
  ASSERT_FALSE(children.names.empty());
  for (const auto& n : children.names) {
    EXPECT_TRUE(texts_of(n, F).empty());
    EXPECT_EQ(texts_of(n, P), std::vector<std::string>{"Sugiyono"});
  }
  EXPECT_EQ(suggest(child), children);
}

}  // namespace
}  // namespace vorin
