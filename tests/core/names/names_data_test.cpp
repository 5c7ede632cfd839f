// The carried names data: the sizes, order and telling entries the generator
// and the family generator rely on.

#include "core/names/names_data.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/names/names_generate.hpp"

namespace vorin {
namespace {

// at() throws for an unknown code, so a missing culture fails the test at once. Callers keep
// references into the result, so the data behind names_data() has to stay in place.
const Culture& culture(const std::string& code) { return names_data().cultures.at(code); }

// Compares the romanised text t only and returns the first match, or null when there is none. The
// pointer leads into the list, and callers assert that it is not null before they read through it.
const Name* find(const std::vector<Name>& list, const std::string& text) {
  for (const auto& name : list) {
    if (name.t == text) return &name;
  }
  return nullptr;
}

// Takes a whole list where std::count_if takes a pair of iterators. An empty list counts 0.
template <class Pred>
std::size_t count_if(const std::vector<Name>& list, Pred pred) {
  std::size_t n = 0;
  for (const auto& name : list) n += pred(name) ? 1 : 0;
  return n;
}

// The optional fields are compared as they stand: two missing values are equal, and a missing one
// differs from any present one.
bool same_name(const Name& a, const Name& b) { return a.t == b.t && a.n == b.n && a.g == b.g && a.w == b.w; }

TEST(NamesData, HasTheNineCulturesWithTheirListSizes) {
  // The field families is how many family names one person bears: 2 for Spanish and 0 where people
  // have a single name. The last three fields are list sizes.
  struct Row {
    std::string code, name;
    NameOrder order;
    std::uint32_t families;
    bool macrons;
    std::uint32_t given, family, single;
  };
  // The rows are compared by position, so they must stand in the order of the culture codes. The
  // two cultures with single names have no given or family list, and the other seven have no
  // single list.
  const Row rows[] = {
      {"ar", "Arabic", NameOrder::GivenFamily, 1, false, 400, 300, 0},
      {"en", "English", NameOrder::GivenFamily, 1, false, 400, 400, 0},
      {"es", "Spanish", NameOrder::GivenFamily, 2, false, 400, 400, 0},
      {"id", "Indonesian", NameOrder::GivenFamily, 1, false, 400, 300, 0},
      {"ja", "Japanese", NameOrder::FamilyGiven, 1, true, 935, 700, 0},
      {"jv", "Javanese", NameOrder::Single, 0, false, 0, 0, 500},
      {"ko", "Korean", NameOrder::FamilyGiven, 1, false, 400, 188, 0},
      {"su", "Sundanese", NameOrder::Single, 0, false, 0, 0, 187},
      {"zh", "Chinese", NameOrder::FamilyGiven, 1, false, 372, 240, 0},
  };
  const NamesInfo info = names_info_with(names_data());
  EXPECT_EQ(info.version, 1u);
  // The loop below indexes info.cultures by row, so a different number of cultures has to end the
  // test here.
  ASSERT_EQ(info.cultures.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& r = rows[i];
    // CultureInfo takes macrons last, after the list sizes, whereas Row has it before them.
    EXPECT_EQ(info.cultures[i], (CultureInfo{r.code, r.name, r.order, r.families, r.given, r.family, r.single,
                                             r.macrons}));
  }
  // English is listed under two sources and each of the other eight cultures under one, so a
  // change to a culture's origin shows up here as well as in the sizes.
  ASSERT_EQ(info.sources.size(), 3u);
  EXPECT_EQ(info.sources[0].id, "wikidata");
  EXPECT_EQ(info.sources[0].licence, "CC0-1.0");
  EXPECT_EQ(info.sources[0].cultures, (std::vector<std::string>{"ar", "en", "es", "id", "jv", "ko", "su", "zh"}));
  EXPECT_EQ(info.sources[1].id, "census2010");
  EXPECT_EQ(info.sources[1].licence, "public-domain");
  EXPECT_EQ(info.sources[1].cultures, (std::vector<std::string>{"en"}));
  EXPECT_EQ(info.sources[2].id, "jpnd");
  EXPECT_EQ(info.sources[2].licence, "MIT");
  EXPECT_EQ(info.sources[2].cultures, (std::vector<std::string>{"ja"}));
  for (const auto& source : info.sources) EXPECT_TRUE(source.url.starts_with("https://")) << source.id;
}

TEST(NamesData, EveryListIsRankedUniqueAndMarkedForItsKind) {
  for (const auto& [code, c] : names_data().cultures) {
    // All three lists are visited for each culture. One that the culture lacks is empty and passes
    // without a check.
    const std::pair<const char*, const std::vector<Name>*> lists[] = {
        {"given", &c.given}, {"family", &c.family}, {"single", &c.single}};
    for (const auto& [kind, list] : lists) {
      // The set starts afresh for each list, so a name may stand in both the given and the family
      // list, or in two cultures, but not twice in one list.
      std::set<std::string> seen;
      for (std::size_t i = 0; i < list->size(); ++i) {
        const Name& name = (*list)[i];
        const std::string where = code + " " + kind + " " + name.t;
        if (i > 0) EXPECT_LE(name.w, (*list)[i - 1].w) << where << " is ranked by weight, highest first";
        // The bound is the weight of "Smith", which heads the English family list in the next
        // test. No other list may exceed it, and equal neighbours in a ranking are allowed.
        EXPECT_LE(name.w, 2442977u) << where;
        EXPECT_TRUE(seen.insert(name.t).second) << where << " twice";
        // Given and single names must carry a gender and family names must not. Filtering by
        // gender depends on the first half of this.
        EXPECT_EQ(name.g.has_value(), std::string(kind) != "family") << where;
        // These three cultures need a native form for every name. The && keeps a missing one from
        // being read.
        if (code == "ja" || code == "ko" || code == "zh") EXPECT_TRUE(name.n && !name.n->empty()) << where;
        if (code == "jv") EXPECT_LE(name.w, 4u) << where;
      }
    }
  }
}

TEST(NamesData, KeepsTheTellingEntries) {
  struct Row {
    std::string code;
    // A plain function pointer, so the table can say which of a culture's lists a row is about.
    const std::vector<Name>& (*list)(const Culture&);
    Name first;
  };
  // The return type is written out because a lambda would otherwise return the vector by value and
  // not fit the pointer in Row. It also captures nothing, which is what lets it convert to a
  // function pointer.
  auto given = [](const Culture& c) -> const std::vector<Name>& { return c.given; };
  auto family = [](const Culture& c) -> const std::vector<Name>& { return c.family; };
  auto single = [](const Culture& c) -> const std::vector<Name>& { return c.single; };
  const Row firsts[] = {
      {"ar", given, {"Muhammad", "محمد", NameGender::Male, 2603}},
      {"en", family, {"Smith", std::nullopt, std::nullopt, 2442977}},
      {"ja", family, {"Satō", "佐藤", std::nullopt, 1887000}},
      {"zh", given, {"Wei", "偉", NameGender::Either, 166}},
      {"jv", single, {"Sugiyono", std::nullopt, NameGender::Male, 4}},
  };
  for (const auto& row : firsts) {
    const auto& list = row.list(culture(row.code));
    ASSERT_FALSE(list.empty()) << row.code;
    // As the lists are ranked, this pins the heaviest entry of each one, with its native form,
    // gender and weight.
    EXPECT_TRUE(same_name(list.front(), row.first)) << row.code << " " << list.front().t;
  }
  const Name* koji = find(culture("ja").given, "Kōji");
  ASSERT_NE(koji, nullptr);
  EXPECT_TRUE(same_name(*koji, {"Kōji", "こうじ", NameGender::Male, 420}));
}

TEST(NamesData, HoldsTheNamesTheFamilyCustomsAreShownWith) {
  const auto& ja = culture("ja").given;
  // Comparing an optional with a text is false when the value is missing, so no check is needed
  // here. The starts_with calls further down do need one, as they read the value.
  EXPECT_EQ(count_if(ja, [](const Name& n) { return n.n == "じろう" && n.g != NameGender::Female; }), 1u);
  EXPECT_NE(find(ja, "Jirō"), nullptr);
  const Name* takahiro = find(ja, "Takahiro");
  ASSERT_NE(takahiro, nullptr);
  EXPECT_EQ(takahiro->n, "たかひろ");
  EXPECT_GE(count_if(ja, [](const Name& n) { return n.t != "Takahiro" && n.n && n.n->starts_with("たか"); }), 5u);

  const Name* jihun = nullptr;
  for (const auto& n : culture("ko").given) {
    // The search goes by the native form, which find() does not look at. The loop does not stop at
    // a match, so the last one would count.
    if (n.n == "지훈") jihun = &n;
  }
  ASSERT_NE(jihun, nullptr);
  // size() counts bytes, and a Hangul syllable takes 3 in UTF-8, so 6 means two syllables.
  EXPECT_GE(count_if(culture("ko").given,
                     [](const Name& n) { return n.n != "지훈" && n.n && n.n->size() == 6 && n.n->starts_with("지"); }),
            3u)
      << "other two-syllable names in 지";
  const Name* no = find(culture("ko").family, "No");
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(no->n, "노");

  // Counts every name that may serve a woman, Either included. The generator test relies on this
  // number: 75 / 2 gives 37 common names and leaves 38 rare ones.
  EXPECT_EQ(count_if(culture("su").single, [](const Name& n) { return n.g != NameGender::Male; }), 75u);

  EXPECT_NE(find(culture("en").given, "John"), nullptr);
  for (const char* text : {"José", "Ana"}) EXPECT_NE(find(culture("es").given, text), nullptr) << text;
  for (const char* text : {"García", "Martínez", "López", "Ruiz"}) {
    EXPECT_NE(find(culture("es").family, text), nullptr) << text;
  }
  for (const char* text : {"Ahmad", "Ali"}) EXPECT_NE(find(culture("ar").given, text), nullptr) << text;
  EXPECT_NE(find(culture("ar").family, "Hassan"), nullptr);
  EXPECT_GT(count_if(culture("ar").given, [](const Name& n) { return n.g == NameGender::Female; }), 0u);
  EXPECT_GT(count_if(culture("ar").given, [](const Name& n) { return n.g == NameGender::Either; }), 0u);
}

TEST(NamesData, ReadingTakesMissingListsAndWeightsAsTheirDefaults) {
  // This culture has no given or family list, and its one entry has neither weight nor gender.
  // Reading yields empty lists and the weight 1, while the gender stays missing and is not turned
  // into Either.
  auto read = read_names_data(
      R"({"v":1,"sources":[],"cultures":{"zz":{"name":"Z","order":"single","families":0,"macrons":false,)"
      R"("single":[{"t":"A"}]}}})");
  ASSERT_TRUE(read) << read.error().text();
  const Culture& zz = read->cultures.at("zz");
  EXPECT_TRUE(zz.given.empty());
  ASSERT_EQ(zz.single.size(), 1u);
  EXPECT_EQ(zz.single[0].w, 1u);
  EXPECT_FALSE(zz.single[0].g);

  EXPECT_FALSE(read_names_data(R"({"v":1,"sources":[],"cultures":{"zz":{"name":"Z","order":"single","families":0}}})"))
      << "macrons is required";
  EXPECT_FALSE(read_names_data(R"({"v":1,"v":1,"sources":[],"cultures":{}})")) << "a repeated key";
}

}  // namespace
}  // namespace vorin
