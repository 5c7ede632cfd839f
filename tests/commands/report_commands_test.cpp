// The bug report's commands through vorin-ipc: the details with the crash log and the install
// id, a report sent to a loopback service with the crash lines the form kept, and a form
// refusal as the front end receives it.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "commands/ipc_session.hpp"
#include "core/app/app_identity.hpp"
#include "support/scripted_http_server.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::IpcCalls;

constexpr std::string_view kCrashLine = "ts=1700000000 version=0.1.0-beta.1 at=src/core/app/x.cpp:10:5 kind=other";

TEST(ReportCommands, DetailsThenAReportWithTheCrashLines) {
  test::TempDir home;
  const fs::path root = home.path() / std::string(kAppIdentifier);
  fs::create_directories(root);
  test::write_file(root / "crash.log", std::string(kCrashLine) + "\nnoise\n");
  test::ScriptedHttpServer server;
  server.enqueue(test::ScriptedResponse::ok(R"({"id":"r-1"})", "application/json"));
  IpcCalls s(home, {"VORIN_REPORT_URL=" + server.url("/v1/report"), "VORIN_REPORT_KEY=vorin-report-v1-0123abcd"});

  const json details = s.ok("report_details");
  EXPECT_EQ(details["version"], std::string(kAppVersion));
  EXPECT_EQ(details["os"], "linux");
  EXPECT_EQ(details["crash_log"], std::string(kCrashLine));
  EXPECT_EQ(json::parse(test::read_file(root / "report.json"))["install_id"], details["install_id"]);

  const json draft = {{"story", "It stopped."},   {"no_ai", false},           {"locale", "en"},
                      {"recent_errors", {"doc_write:io"}}, {"crash_log", details["crash_log"]},
                      {"email", nullptr},          {"window", "1280x820"}};
  EXPECT_EQ(s.ok("report_send", {{"report", draft}}), json::parse(R"({"kind":"sent","id":"r-1"})"));
  ASSERT_EQ(server.request_count(), 1u);
  const json body = json::parse(server.requests()[0].body);
  EXPECT_EQ(body["details"]["crashLog"], std::string(kCrashLine));
  EXPECT_EQ(body["details"]["installId"], details["install_id"]);

  json empty = draft;
  empty["story"] = "  ";
  EXPECT_EQ(s.call("report_send", {{"report", empty}})["err"],
            json::parse(R"({"kind":"invalid","message":"invalid request: the report is empty"})"));
  EXPECT_EQ(server.request_count(), 1u);
  EXPECT_EQ(s.end(), 0);
}

}  // namespace
}  // namespace vorin
