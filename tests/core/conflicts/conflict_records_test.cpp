/*
 * Pins the JSON text of the conflict records and checks that reading it back gives an equal value.
 * The first two tests compare exact strings, then set optional fields and go through text and
 * back. The last one feeds hand-written resolutions to the reader, then does the round trip for a
 * progress record that holds a conflict and a choice.
 */
#include <gtest/gtest.h>

#include "core/conflicts/conflict_info.hpp"
#include "core/conflicts/resolve_progress.hpp"
#include "core/conflicts/sidecar.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

TEST(ConflictRecords, InfoKeys) {
  ConflictInfo info{"n", "a.md", std::nullopt, "a", ConflictKind::Doc, ConflictSource::VorinSync,
                    "2024-01-01T00:00:00Z"};
  // An unset document id is written as null, whereas an unset cause leaves its key out altogether.
  EXPECT_EQ(to_json_string(info), R"({"id":"n","path":"a.md","doc_id":null,"title":"a","kind":"doc",)"
                                  R"("source":"vorin-sync","found_at":"2024-01-01T00:00:00Z"})");
  info.cause = ConflictCause::FirstSyncLocal;
  EXPECT_TRUE(to_json_string(info).ends_with(R"("found_at":"2024-01-01T00:00:00Z","cause":"first_sync_local"})"));
  auto back = read_json_text<ConflictInfo>(to_json_string(info));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), info);
}

TEST(ConflictRecords, SidecarText) {
  Sidecar sidecar{"a.md", ConflictSource::Dropbox, "2024-01-01T00:00:00Z"};
  EXPECT_EQ(sidecar_text(sidecar),
            "{\n  \"path\": \"a.md\",\n  \"source\": \"dropbox\",\n  \"found_at\": \"2024-01-01T00:00:00Z\"\n}");
  sidecar.cause = ConflictCause::Clash;
  sidecar.identity = "ff";
  auto back = read_sidecar(sidecar_text(sidecar));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), sidecar);

  // Without `source` the read fails instead of falling back on a default.
  auto missing = read_sidecar("{\n  \"path\": \"a.md\",\n  \"found_at\": \"x\"\n}");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "missing field `source`");
  EXPECT_TRUE(missing.error().has_position);
}

TEST(ConflictRecords, ResolutionAndProgress) {
  struct Case {
    const char* json;
    bool ok;
    const char* message;
  };
  // An empty message on a failing row means that only the failure is checked, not its wording. A
  // surplus `text` beside mine is ignored, and an array reads as kind and text in order.
  const Case cases[] = {
      {R"({"kind":"merged"})", false, "missing field `text`"},
      {R"({"kind":"mine","text":"x"})", true, ""},
      {R"({"kind":"both"})", false, ""},
      {R"(["merged","t"])", true, ""},
      {R"("mine")", false, ""},
  };
  for (const Case& c : cases) {
    auto r = read_json_text<Resolution>(c.json);
    EXPECT_EQ(r.ok(), c.ok) << c.json;
    if (!r.ok() && *c.message) {
      EXPECT_EQ(r.error().message, c.message) << c.json;
    }
  }

  Progress progress;
  progress.info = ConflictInfo{"n", "a.md", "d1", "a", ConflictKind::Doc, ConflictSource::Vorin, "2024"};
  progress.resolution = ResolutionTheirs{};
  progress.phase = ResolvePhase::HistoryDone;
  std::string text = progress_text(progress);
  EXPECT_NE(text.find(R"("phase": "HistoryDone")"), std::string::npos) << text;
  EXPECT_NE(text.find("\"resolution\": {\n    \"kind\": \"theirs\"\n  }"), std::string::npos) << text;
  auto back = read_progress(text);
  ASSERT_TRUE(back.ok()) << back.error().text();
  EXPECT_EQ(back.value(), progress);
  // Phase names are matched by case, so swapping the 11 characters of HistoryDone for lower case
  // makes the whole record unreadable.
  std::string lower = text;
  lower.replace(lower.find("HistoryDone"), 11, "historydone");
  EXPECT_FALSE(read_progress(lower).ok());
}

}  // namespace
}  // namespace vorin
