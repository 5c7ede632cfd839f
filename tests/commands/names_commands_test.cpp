// The names commands through the dispatcher: the data's summary, a seeded draw
// and the argument and generator errors.

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

using NamesCommands = ProjectSession;

// Sends the names commands through the session fixture and reads each `Answer` as a success flag
// with JSON text. Successful answers are parsed and checked by field, with fixed positions such as
// "ar" at 0, "ja" at 4 and "zh" at 8 pinning the order of the nine cultures. Repeatability is
// checked on whole answers, and refusals by their message text.
TEST_F(NamesCommands, InfoListsTheCulturesInCodeOrderWithTheSources) {
  const Answer info = call("names_info");
  ASSERT_TRUE(info.ok) << info;
  const auto json = nlohmann::json::parse(info.json);
  EXPECT_EQ(json.at("version"), 1);
  ASSERT_EQ(json.at("cultures").size(), 9u);
  EXPECT_EQ(json.at("cultures")[4], nlohmann::json::parse(R"({"code":"ja","name":"Japanese","order":"family-given",)"
                                                          R"("families":1,"given":935,"family":700,"single":0,)"
                                                          R"("macrons":true})"));
  EXPECT_EQ(json.at("cultures")[0].at("code"), "ar");
  EXPECT_EQ(json.at("cultures")[8].at("code"), "zh");
  ASSERT_EQ(json.at("sources").size(), 3u);
  EXPECT_EQ(json.at("sources")[1].at("title"), "U.S. Census Bureau: Frequently Occurring Surnames from the 2010 Census");
}

TEST_F(NamesCommands, GenerateDrawsTheSameNamesForTheSameSeed) {
  const nlohmann::json filter = {{"cultures", {"ja"}}, {"gender", "any"}, {"commonness", "any"},
                                 {"count", 5},         {"mix", false},    {"seed", 12}};
  const Answer first = call("names_generate", {{"filter", filter}});
  ASSERT_TRUE(first.ok) << first;
  // The same filter with seed 12 must give an equal answer, so the order and every field of the
  // five names count, not only their displays.
  EXPECT_EQ(call("names_generate", {{"filter", filter}}), first);
  const auto names = nlohmann::json::parse(first.json);
  ASSERT_EQ(names.size(), 5u);
  const auto& name = names[0];
  EXPECT_EQ(name.at("order"), "family-given");
  ASSERT_EQ(name.at("parts").size(), 2u);
  EXPECT_EQ(name.at("parts")[0].at("kind"), "family");
  // The parts come in display order: for "family-given" the family text, a space, then the given
  // text.
  EXPECT_EQ(name.at("display"), name.at("parts")[0].at("text").get<std::string>() + " " +
                                    name.at("parts")[1].at("text").get<std::string>());

  // A null `seed` and a null `fixed.given` are accepted like absent ones. Only the shape of the
  // result is checked, not which name is drawn.
  const Answer english = call("names_generate", {{"filter", {{"cultures", {"en"}}, {"gender", "any"},
                                                             {"commonness", "common"}, {"count", 1}, {"mix", false},
                                                             {"seed", nullptr}, {"fixed", {{"given", nullptr}}}}}});
  ASSERT_TRUE(english.ok) << english;
  EXPECT_TRUE(nlohmann::json::parse(english.json)[0].at("parts")[0].at("native").is_null())
      << "an absent native is written as null";
}

TEST_F(NamesCommands, GenerateAnswersItsErrors) {
  // Leaves out `count` on purpose: each case adds its own, and the last call sends the filter as
  // it is to get the missing field error.
  const nlohmann::json base = {{"cultures", {"en"}}, {"gender", "any"}, {"commonness", "any"}, {"mix", false}};
  // `update` replaces whole top-level values, so a patch with `cultures` swaps the list and does
  // not add to it.
  auto with = [&](nlohmann::json patch) {
    nlohmann::json f = base;
    f.update(patch);
    return call("names_generate", {{"filter", f}});
  };
  EXPECT_EQ(with({{"count", 0}}), (Answer{false, R"({"kind":"invalid","message":"invalid request: count 0 is not 1–100"})"}));
  // One unknown code refuses the whole request, although "en" beside it is known.
  EXPECT_EQ(with({{"count", 3}, {"cultures", {"xx", "en"}}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: unknown culture xx"})"}));
  // These fail while the arguments are read, unlike 0, which is read and then refused by the 1–100
  // range. 4294967296 is one more than an unsigned 32-bit integer can hold.
  for (const nlohmann::json& bad : {nlohmann::json(-1), nlohmann::json(4294967296), nlohmann::json(2.5)}) {
    const Answer refused = with({{"count", bad}});
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.json.find("invalid args `filter` for command `names_generate`"), std::string::npos)
        << refused;
  }
  const Answer missing = call("names_generate", {{"filter", base}});
  EXPECT_NE(missing.json.find("missing field `count`"), std::string::npos) << missing;
}

}  // namespace
}  // namespace vorin::test
