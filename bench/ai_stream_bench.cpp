// A model call reading a 4 MiB streamed answer of about 40,000 Messages-dialect events from a
// loopback fake provider, beside `curl -sN -o /dev/null` fetching the same stream from the same
// server in the same run (curl's start-up is part of its time, as a call's thread and handle
// are part of ours). Counters: events per second of the call; the closing line gives the
// ratio call / curl (goal: at most 1.5).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/ai/call_with_retries.hpp"
#include "support/program_run.hpp"
#include "support/ratio_reporter.hpp"
#include "support/scripted_http_server.hpp"

namespace {

using vorin::test::ScriptedHttpServer;
using vorin::test::ScriptedResponse;

constexpr int kDeltas = 40000;

// message_start, 40,000 text deltas, message_delta and message_stop: about 4 MiB.
const std::string& answer_stream() {
  static const std::string stream = [] {
    std::string out =
        "event: message_start\ndata: {\"type\":\"message_start\",\"message\":{\"id\":\"msg_1\",\"type\":\"message\","
        "\"role\":\"assistant\",\"usage\":{\"input_tokens\":1200,\"output_tokens\":1}}}\n\n";
    for (int i = 0; i < kDeltas; ++i) {
      out += "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":"
             "{\"type\":\"text_delta\",\"text\":\"word ";
      out += std::to_string(i % 1000);
      out += " of the scene \"}}\n\n";
    }
    out += "event: message_delta\ndata: {\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"end_turn\"},"
           "\"usage\":{\"output_tokens\":40000}}\n\nevent: message_stop\ndata: {\"type\":\"message_stop\"}\n\n";
    return out;
  }();
  return stream;
}

ScriptedHttpServer& fake_provider() {
  static ScriptedHttpServer server;
  return server;
}

void enqueue_stream() {
  ScriptedResponse response = ScriptedResponse::ok(answer_stream(), "text/event-stream");
  response.announce_length = false;
  fake_provider().enqueue(std::move(response));
}

void BM_CurlReadsTheStream(benchmark::State& state) {
  const std::string url = fake_provider().url("/v1/messages");
  for (auto _ : state) {
    enqueue_stream();
    state.SetIterationTime(vorin::bench::run_program_timed({"curl", "-sN", "-o", "/dev/null", url}));
  }
  state.counters["MiB"] = static_cast<double>(answer_stream().size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CurlReadsTheStream)->UseManualTime()->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_CallReadsTheStream(benchmark::State& state) {
  const std::string origin = fake_provider().url("");
  static const vorin::AiHttp http = MUST(vorin::ai_http_new({origin, origin, origin, origin, origin, origin},
                                                            vorin::AiHttpLimits{}, true));
  vorin::AiCallContext context;
  context.target.provider = vorin::AiProviderId::anthropic;
  context.target.origins = http.origins;
  context.target.context_window = 200000;
  context.transport = &http;
  context.credential = [] { return vorin::AiResult<std::string>(std::string("sk-bench")); };
  const vorin::AiPrompt prompt{"model-1", "You are a careful editor.", "Continue the scene.", std::nullopt, 60000, 0};
  const std::atomic<bool> cancel{false};
  double seconds = 0;
  for (auto _ : state) {
    enqueue_stream();
    const auto start = std::chrono::steady_clock::now();
    const auto answer = vorin::call_with_retries(context, prompt, cancel);
    const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!answer.ok() || answer->output_tokens != 40000) {
      state.SkipWithError("the call did not read the whole answer");
      return;
    }
    state.SetIterationTime(taken);
    seconds += taken;
  }
  state.counters["events_per_s"] = static_cast<double>(kDeltas + 3) * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_CallReadsTheStream)->UseManualTime()->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_CurlReadsTheStream", "BM_CallReadsTheStream", "call / curl", "at most 1.5"));
}
