// family_suggest through the dispatcher: a seeded answer and its errors.

#include "commands/binder_session_fixture.hpp"

namespace vorin::test {
namespace {

using FamilyCommands = ProjectSession;

TEST_F(FamilyCommands, SuggestAnswersSuggestionsAndErrors) {
  nlohmann::json request = {
      {"person", nlohmann::json::parse(R"({"display":"John Smith","culture":"en","order":"given-family",)"
                                       R"("gender":"m","parts":[{"kind":"given","text":"John","culture":"en"},)"
                                       R"({"kind":"family","text":"Smith","native":null,"culture":"en"}]})")},
      {"members", nlohmann::json::array()},
      {"role", "sibling"},
      {"culture", ""},
      {"gender", "f"},
      {"rules", {{"keep_surname", false}, {"generation", "off"}, {"reading", false}, {"birth_order", false},
                 {"nasab", "off"}, {"line", "none"}}},
      {"count", 3},
      {"seed", 5}};
  const Answer answer = call("family_suggest", {{"request", request}});
  ASSERT_TRUE(answer.ok) << answer;
  const auto json = nlohmann::json::parse(answer.json);
  EXPECT_EQ(json.at("names").size(), 3u);
  EXPECT_EQ(json.at("derived"), nlohmann::json::array({"family"}));
  EXPECT_EQ(json.at("notes"), nlohmann::json::array());
  EXPECT_EQ(call("family_suggest", {{"request", request}}), answer);

  request["role"] = "grandparent";
  EXPECT_EQ(call("family_suggest", {{"request", request}}),
            (Answer{false, R"({"kind":"invalid","message":"invalid request: a grandparent needs a side"})"}));
  request["rules"].erase("nasab");
  const Answer missing = call("family_suggest", {{"request", request}});
  EXPECT_NE(missing.json.find("missing field `nasab`"), std::string::npos) << missing;
}

}  // namespace
}  // namespace vorin::test
