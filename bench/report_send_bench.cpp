// Sending a bug report with a 2 MiB screenshot to a loopback report service: the form checked,
// the body built and posted, beside curl posting the same body to the same server
// (`curl --data-binary`, its own time_total, so the start of the curl program is not counted).
// Goal: at most 1.5 times curl's time.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "core/reports/bug_report.hpp"
#include "core/reports/report_sending.hpp"
#include "platform/encoding/base64.hpp"
#include "support/bench_timing.hpp"
#include "support/ratio_reporter.hpp"
#include "support/scripted_http_server.hpp"
#include "support/temp_file.hpp"

namespace {

using vorin::test::ScriptedHttpServer;
using vorin::test::ScriptedResponse;

// Shared by both benchmarks, so the curl body and our own are built from the same details.
const vorin::ReportDetails kDetails{"0.1.0-beta.1", "ai", "linux", "Debian GNU/Linux 12", "x86_64",
                                    "0f8fad5b-d9cb-469f-a165-70867728950e", std::nullopt};

// The random bytes use the default seed, so each call gives the same draft and both benchmarks
// post the same content.
vorin::ReportDraft two_mib_draft() {
  vorin::ReportDraft draft;
  draft.story = "The binder stopped answering after I moved a chapter.";
  draft.locale = "en";
  draft.recent_errors = {"node_move:io"};
  // Base64 turns each 3 bytes into 4 characters, so 2,097,152 bytes become 2,796,204 characters
  // after the data URL prefix.
  draft.screenshot = vorin::ReportScreenshot{
      "image/png", "data:image/png;base64," + vorin::base64_encode(vorin::bench::pseudo_random_bytes(2'097'152))};
  return draft;
}

// The server starts at the first call and lives until the program ends; both benchmarks post to
// this one instance.
ScriptedHttpServer& server() {
  static ScriptedHttpServer running;
  return running;
}

ScriptedResponse sent_answer() { return ScriptedResponse::ok(R"({"id":"r-1"})", "application/json"); }

void BM_CurlDataBinary(benchmark::State& state) {
  // Built once, outside the loop: curl is timed on a finished body, while BM_ReportSend builds its
  // body inside the timed part.
  const std::string body = vorin::build_bug_report(two_mib_draft(), kDetails).value().dump();
  const std::string file = vorin::bench::write_temp_file(body);
  // The reply goes to /dev/null, so the pipe carries only the time. The empty Expect header stops
  // curl from asking for a "100 Continue" before it sends a large body.
  const std::string command = "curl -s -o /dev/null -w '%{time_total}' -H 'Content-Type: application/json' "
                              "-H 'Expect:' --data-binary @" + file + " " + server().url("/v1/report");
  for (auto _ : state) {
    // Queued before curl starts, one answer for each post.
    server().enqueue(sent_answer());
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 64> out{};
    const std::size_t got = pipe ? std::fread(out.data(), 1, out.size() - 1, pipe) : 0;
    // The order matters: pclose runs only on an open pipe, and a non-zero exit status or empty
    // output ends the benchmark before stod could throw on an empty string.
    if (!pipe || ::pclose(pipe) != 0 || got == 0) {
      state.SkipWithError("curl did not run");
      break;
    }
    state.SetIterationTime(std::stod(std::string(out.data(), got)));
  }
  std::remove(file.c_str());
}

void BM_ReportSend(benchmark::State& state) {
  const vorin::ReportDraft draft = two_mib_draft();
  const vorin::ReportEndpoint endpoint{server().url("/v1/report"), "vorin-report-v1-0123abcd"};
  for (auto _ : state) {
    server().enqueue(sent_answer());
    // The draft is made and the answer queued outside the stopwatch; building the body and the
    // whole exchange fall inside it.
    const double seconds = vorin::bench::seconds_of([&] {
      auto body = vorin::build_bug_report(draft, kDetails);
      auto result = vorin::send_bug_report(endpoint, body.value());
      if (!std::holds_alternative<vorin::ReportSent>(result)) state.SkipWithError("the report was not sent");
      benchmark::DoNotOptimize(result);
    });
    state.SetIterationTime(seconds);
  }
}

}  // namespace

// Manual time makes the library use the seconds given to SetIterationTime; 10 iterations in 3
// repetitions make 30 posts.
BENCHMARK(BM_CurlDataBinary)->UseManualTime()->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportSend)->UseManualTime()->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv, vorin::bench::RatioReporter("BM_CurlDataBinary", "BM_ReportSend", "report_send / curl", "<= 1.5"));
}
