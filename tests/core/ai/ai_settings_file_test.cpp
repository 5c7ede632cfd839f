// ai.json: the defaults written on the first load, the tolerant reader's
// repairs, the file moved aside when it is unreadable, and the exact text.

#include <gtest/gtest.h>

#include <regex>

#include "core/ai/ai_settings_file.hpp"
#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;

// Each test works on a real ai.json in a temporary folder of its own, because the checks are about
// what a load leaves on disk as much as about the value it returns.
class AiSettingsFile : public ::testing::Test {
 protected:
  fs::path path() const { return dir_ / "ai.json"; }
  void place(const std::string& text) { write_file(path(), text); }
  // A load can also write. A missing file, an unreadable one and a malformed host_id each end with
  // a new ai.json, so the tests read the file again after this call instead of assuming it is as
  // placed.
  Result<AiFile> load() { return load_ai_settings(*fs_, dir_.path()); }
  // The directory iterator gives no fixed order, so callers may rely on the number of names, or on
  // the first one once they know there is exactly one.
  std::vector<std::string> moved_aside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("ai.json.bad-")) names.push_back(name);
    }
    return names;
  }

  TempDir dir_;
  std::shared_ptr<ProjectFs> fs_ = make_disk_fs();
};

// The text of a default file; its installation id replaced by "{id}".
std::string with_id_hidden(std::string text) {
  // The quotes belong to the pattern, so only a whole JSON string of exactly 32 lower-case hex
  // digits is replaced; a longer string that merely contains such a run stays visible and fails
  // the comparison.
  return std::regex_replace(text, std::regex("\"[0-9a-f]{32}\""), "\"{id}\"");
}

// The id cannot be known beforehand, so it is checked by its shape and hidden for the comparison,
// while every other byte, down to the indent and the final newline, is compared literally.
TEST_F(AiSettingsFile, MissingFileLoadsTheDefaultsAndIsWrittenWithExactBytes) {
  auto loaded = load();
  ASSERT_TRUE(loaded.ok()) << loaded.error().display();
  EXPECT_EQ(loaded->v, 1u);
  EXPECT_EQ(loaded->ollama_endpoint, "http://127.0.0.1:11434");
  EXPECT_FALSE(loaded->keep_fresh);
  EXPECT_TRUE(std::regex_match(loaded->host_id, std::regex("[0-9a-f]{32}"))) << loaded->host_id;
  const std::string written = read_file(path());
  EXPECT_EQ(with_id_hidden(written),
            "{\n"
            "  \"v\": 1,\n"
            "  \"host_id\": \"{id}\",\n"
            "  \"model\": null,\n"
            "  \"ollama_endpoint\": \"http://127.0.0.1:11434\",\n"
            "  \"keep_fresh\": false,\n"
            "  \"custom\": [],\n"
            "  \"consents\": {},\n"
            "  \"chatgpt\": null\n"
            "}\n");
  // The comparison above hides the id, so this ties the two together: a load that returned one id
  // and wrote another would pass everything before this line.
  EXPECT_NE(written.find(loaded->host_id), std::string::npos);
  // A second load keeps the id and writes nothing new.
  auto again = load();
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->host_id, loaded->host_id);
  // Equal text shows that the id is settled by the first load; if each load made a new one, the
  // file would differ here.
  EXPECT_EQ(read_file(path()), written);
}

TEST_F(AiSettingsFile, UnreadableTextIsMovedAsideLoggedAndReplacedByDefaults) {
  // These texts fail as a whole: two are no JSON object at all, the others give a known member the
  // wrong type or a negative version. Compare kRepairs below, where damage inside a list or in an
  // optional member is dropped and the file stays in use.
  for (const std::string text : {"[]", "not json", "{\"keep_fresh\": \"yes\"}", "{\"custom\": {}}",
                                 "{\"consents\": []}", "{\"v\": -1}"}) {
    SCOPED_TRACE(text);
    // Files set aside in earlier rounds are cleared first, since the count of exactly one below
    // must speak for this round's text alone.
    for (const auto& name : moved_aside()) fs::remove(dir_ / name);
    place(text);
    // The capture covers the load alone and is closed before the first assertion. A fatal
    // assertion in between would leave it open, and GoogleTest allows only one stderr capture at a
    // time.
    testing::internal::CaptureStderr();
    auto loaded = load();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded.ok()) << loaded.error().display();
    EXPECT_NE(log.find("[vorin] ai: ai.json unreadable: moved aside, starting fresh\n"), std::string::npos) << log;
    const auto aside = moved_aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0], std::regex("ai\\.json\\.bad-[0-9]+"))) << aside[0];
    // The file set aside holds the original text byte for byte, so nothing the user had written is
    // lost when the defaults take its place.
    EXPECT_EQ(read_file(dir_ / aside[0]), text);
    EXPECT_EQ(loaded->ollama_endpoint, "http://127.0.0.1:11434");
    EXPECT_TRUE(fs::exists(path()));
  }
}

TEST_F(AiSettingsFile, TypeFailuresAfterTheRepairsAreLoggedWithTheirLine) {
  // The first text is valid JSON and fails only when keep_fresh is read as a boolean, which logs a
  // line of its own. The second fails as JSON and the parser stays silent; the "moved aside"
  // message in the test above comes from the load around it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ai_settings_parse("{\"keep_fresh\": \"yes\"}"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[vorin] ai: ai.json unreadable (line 0)\n");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ai_settings_parse("not json"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Both texts are partial. `file` has no host_id, which the test adds, and `written` is a run of
// members without braces that the test completes with v and host_id.
struct RepairCase {
  const char* what;
  const char* file;
  const char* written;  // the members after "host_id" as written back
};

// A damaged element costs only itself; a damaged record member only that member.
const RepairCase kRepairs[] = {
    {"consents keep known providers; empty and non-list entries go",
     R"({"consents": {"p1": ["openai", "nope", 3], "p2": "x", "p3": []}})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {"p1": ["openai"]}, "chatgpt": null)"},
    {"an endpoints text is dropped, the rest stays",
     R"({"endpoints": "x", "keep_fresh": true})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": true, "custom": [],)"
     R"( "consents": {}, "chatgpt": null)"},
    {"an endpoints object is no endpoint", R"({"endpoints": {}})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {}, "chatgpt": null)"},
    {"of two endpoints the incomplete one goes; the extra member of the other is kept",
     R"({"endpoints": [{"id": "a1b2c3d4", "name": "Box", "base_url": "http://h", "format": "openai_chat", "z": [1]},)"
     R"( {"id": "e5f6a7b8"}]})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {}, "chatgpt": null, "endpoints": [{"id": "a1b2c3d4", "name": "Box", "base_url": "http://h",)"
     R"( "format": "openai_chat", "z": [1]}])"},
    {"a model of an unknown provider is none",
     R"({"model": {"provider": "nope", "model": "m"}, "keep_fresh": true})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": true, "custom": [],)"
     R"( "consents": {}, "chatgpt": null)"},
    {"custom models that do not read go; a missing context is null",
     R"({"custom": [{"provider": "openai", "id": "x"}, {"provider": "openai"}, 7]})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false,)"
     R"( "custom": [{"provider": "openai", "id": "x", "context": null}], "consents": {}, "chatgpt": null)"},
    {"a ChatGPT account without client id is no account",
     R"({"chatgpt": {"sub": "s"}})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {}, "chatgpt": null)"},
    {"a ChatGPT account with only its client id",
     R"({"chatgpt": {"client_id": "c"}})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {}, "chatgpt": {"client_id": "c", "sub": null, "account": null, "plan_usage": null})"},
    {"an empty route is private and unpinned", R"({"openrouter": {}})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {}, "chatgpt": null, "openrouter": {"private": true, "pin": null})"},
    {"a route that does not read is none", R"({"openrouter": {"private": 3}})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {}, "chatgpt": null)"},
    {"consent kinds: unknown providers and kinds go, providers written in their order",
     R"({"consent_sends": {"p": {"ollama": ["scene_text", "nope"], "anthropic": "x", "zz": []}, "q": 5}})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {}, "chatgpt": null, "consent_sends": {"p": {"anthropic": [], "ollama": ["scene_text"]}, "q": {}})"},
    {"consent kinds that are no object go", R"({"consent_sends": []})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {}, "chatgpt": null)"},
    {"members this version does not know follow the known ones, by key",
     R"({"zeta": {"a": 1}, "alpha": [true], "v": 3})",
     R"("model": null, "ollama_endpoint": "http://127.0.0.1:11434", "keep_fresh": false, "custom": [],)"
     R"( "consents": {}, "chatgpt": null, "alpha": [true], "zeta": {"a": 1})"},
};

TEST_F(AiSettingsFile, RepairsCostOnlyWhatIsDamaged) {
  // A well-formed id keeps the load from making a new one, so the expected text can name it.
  const std::string id = std::string(32, 'a');
  for (const RepairCase& c : kRepairs) {
    SCOPED_TRACE(c.what);
    nlohmann::json file = nlohmann::json::parse(c.file);
    file["host_id"] = id;
    place(file.dump());
    auto loaded = load();
    ASSERT_TRUE(loaded.ok()) << loaded.error().display();
    // Several expected results equal the defaults except for the id, so this check tells a repair
    // in place from a file that was given up and started fresh.
    ASSERT_TRUE(moved_aside().empty());
    // The save puts the repaired value on disk, so the comparison covers what the reader kept as
    // well as how the writer spells it.
    ASSERT_TRUE(ai_settings_save(*fs_, dir_.path(), *loaded).ok());
    // A version in the file is written back as it was: the last case places 3 and expects 3, and a
    // case without one expects the default 1.
    const std::string v = file.contains("v") ? file["v"].dump() : "1";
    // nlohmann::json keeps object members sorted by key, so this comparison is about content only
    // and passes whatever order was written. The order needs the separate check below.
    const nlohmann::json expected =
        nlohmann::json::parse("{\"v\": " + v + ", \"host_id\": \"" + id + "\", " + c.written + "}");
    const std::string text = read_file(path());
    EXPECT_EQ(nlohmann::json::parse(text), expected) << text;
    // Member order as written: the known ones first, in the file's order.
    nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : ordered.items()) keys.push_back(item.key());
    // Only the member names are compared from here on, so the values of v and host_id are mere
    // fillers that keep the text parseable.
    nlohmann::ordered_json want = nlohmann::ordered_json::parse("{\"v\": 1, \"host_id\": \"\", " +
                                                                std::string(c.written) + "}");
    std::vector<std::string> want_keys;
    for (const auto& item : want.items()) want_keys.push_back(item.key());
    EXPECT_EQ(keys, want_keys);
  }
}

TEST_F(AiSettingsFile, AMalformedInstallationIdIsReplacedAndTheFileRewritten) {
  // Upper-case digits and an id one digit short each break the rule of exactly 32 lower-case hex
  // digits in a different way.
  for (const std::string id : {std::string(32, 'A'), std::string(31, 'a'), std::string("")}) {
    SCOPED_TRACE(id);
    place("{\"host_id\": \"" + id + "\", \"keep_fresh\": true}");
    auto loaded = load();
    ASSERT_TRUE(loaded.ok());
    EXPECT_NE(loaded->host_id, id);
    EXPECT_TRUE(std::regex_match(loaded->host_id, std::regex("[0-9a-f]{32}")));
    // keep_fresh defaults to false, so true here shows that only the id was replaced and the rest
    // of the file was read as usual.
    EXPECT_TRUE(loaded->keep_fresh);
    // The new id must reach the disk during the load itself; otherwise every later load would meet
    // the malformed one again and make yet another.
    EXPECT_NE(read_file(path()).find(loaded->host_id), std::string::npos);
  }
}

TEST_F(AiSettingsFile, AReadFailureOtherThanAMissingFileChangesNothing) {
  // Opening a folder as a file fails with an error other than "not found", and does so without
  // relying on permissions, which would not stop a privileged user.
  fs::create_directories(path());  // a folder where the file should be
  auto loaded = load();
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error().kind(), ErrorKind::Io);
  // Neither the move aside nor the writing of defaults may happen here: a read that failed says
  // nothing about the content, so the settings must stay where they are.
  EXPECT_TRUE(fs::is_directory(path()));
  EXPECT_TRUE(moved_aside().empty());
}

}  // namespace
}  // namespace vorin::test
