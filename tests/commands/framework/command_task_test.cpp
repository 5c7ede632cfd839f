// Command tasks in process: argument reading, the open-project slot, blocking
// jobs, dropped calls and the worker pool's waiting sections.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/framework/command_table.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/framework/dispatcher.hpp"
#include "commands/framework/long_job_count.hpp"

namespace vorin {
namespace {

struct Answer {
  bool ok = false;
  std::string json;
};

// Runs small test commands through a real dispatcher. Members are initialised in declared order,
// so the dispatcher is built from the state and the table before the constructor body registers
// the commands.
class CommandTasks : public ::testing::Test {
 protected:
  CommandTasks() {
    table_.add_any("echo", command(
                               [](AppState&, std::string text, std::optional<std::uint32_t> count) -> IpcResult<std::string> {
                                 return text + "/" + (count ? std::to_string(*count) : "none");
                               },
                               arg<std::string>("text"), arg<std::optional<std::uint32_t>>("count")));
    // No test here opens a project, so the bodies of the project and history commands never run.
    // Their value of 1 would appear in an answer only if the check for an open project were
    // skipped.
    table_.add_any("in_project", project_command([](OpenProject&) -> Result<int> { return 1; }));
    table_.add_any("shared_project",
                   shared_project_command([](OpenProject&) -> Result<int> { return 1; }));
    table_.add_any("blocking_project", blocking_project_command([](OpenProject&, bool) -> Result<int> { return 1; },
                                                                arg<bool>("flag")));
    table_.add_any("in_history", history_command([](HistoryContext&) -> Result<int> { return 1; }));
    table_.add_any("no_state",
                   stateless_command([](const std::string& text) -> Result<std::string> { return text + "!"; },
                                     arg<std::string>("text")));
    // This body returns a plain vector, not a Result, to cover commands that have no way to fail.
    table_.add_any("cannot_fail", command([](AppState&, std::uint32_t n) { return std::vector<std::uint32_t>{n, n}; },
                                          arg<std::uint32_t>("n")));
    table_.add_any("blocking_fail", blocking_command([](AppState&) -> Status { throw std::runtime_error("boom"); }));
    table_.add_any("blocking_ok", blocking_command([](AppState&, bool flag) -> Result<bool> { return !flag; },
                                                   arg<bool>("flag")));
    table_.add_any("app_error", command([](AppState&) -> Status { return AppError::invalid("no"); }));
    // The reply is moved into a local and destroyed without being used. Its end has to produce an
    // answer by itself, or the caller would wait forever.
    table_.add_any("drop", [](CommandCall& call) { CommandReply dropped = std::move(call.reply); });
  }
  // A destructor's body runs before the members are destroyed, so the runtime is shut down while
  // the table and the dispatcher still exist.
  ~CommandTasks() override { state_->runtime().shutdown(); }

  // Turns the asynchronous call into a blocking one. A command that never answers would hang the
  // test here, and one that answers twice would make set_value throw.
  Answer call(const std::string& name, nlohmann::json args) {
    std::promise<Answer> answer;
    auto future = answer.get_future();
    // The callback refers to a promise on this stack frame. That holds because get() below doesn't
    // let the function return before the answer has arrived.
    IpcCall ipc{name, std::move(args), [&answer](bool ok, std::string json) { answer.set_value({ok, json}); }};
    dispatcher_.dispatch(std::move(ipc));
    return future.get();
  }

  std::shared_ptr<AppState> state_ = std::make_shared<AppState>();
  CommandTable table_ = CommandTable::with_all_names();
  Dispatcher dispatcher_{state_, table_};
};

TEST_F(CommandTasks, ArgumentsAndAnswers) {
  struct Case {
    std::string name;
    std::string cmd;
    nlohmann::json args;
    bool ok;
    std::string json;
  };
  // Refusals come in two forms: a bad argument or an unknown name gives a plain JSON string, an
  // error from the command itself an object with a kind and a message. Some rows have two faults
  // to fix the order of the checks: `blocking_project` lacks both its flag and a project, and the
  // flag is reported. The last name has a trailing space, so names are matched exactly.
  const std::vector<Case> cases = {
      {"both arguments", "echo", {{"text", "a"}, {"count", 2}}, true, R"("a/2")"},
      {"optional absent", "echo", {{"text", "a"}}, true, R"("a/none")"},
      {"optional null", "echo", {{"text", "a"}, {"count", nullptr}}, true, R"("a/none")"},
      {"unknown keys ignored", "echo", {{"text", "a"}, {"other", 1}}, true, R"("a/none")"},
      {"first bad argument refuses", "echo", {{"count", "x"}},
       false, R"("invalid args `text` for command `echo`: command echo missing required key text")"},
      {"optional of the wrong form", "echo", {{"text", "a"}, {"count", -1}},
       false, R"("invalid args `count` for command `echo`: invalid value: integer `-1`, expected u32")"},
      {"arguments before the project", "blocking_ok", nlohmann::json::object(),
       false, R"("invalid args `flag` for command `blocking_ok`: command blocking_ok missing required key flag")"},
      {"no project in the slot", "in_project", nlohmann::json::object(),
       false, R"({"kind":"no_project","message":"no project is open"})"},
      {"no project to share", "shared_project", nlohmann::json::object(),
       false, R"({"kind":"no_project","message":"no project is open"})"},
      {"arguments before the shared project", "blocking_project", nlohmann::json::object(),
       false, R"("invalid args `flag` for command `blocking_project`: command blocking_project missing required key flag")"},
      {"no project on the blocking pool", "blocking_project", {{"flag", true}},
       false, R"({"kind":"no_project","message":"no project is open"})"},
      {"no project for the history", "in_history", nlohmann::json::object(),
       false, R"({"kind":"no_project","message":"no project is open"})"},
      {"a body that needs no app state", "no_state", {{"text", "a"}}, true, R"("a!")"},
      {"a value that cannot fail", "cannot_fail", {{"n", 3}}, true, "[3,3]"},
      {"blocking job", "blocking_ok", {{"flag", true}}, true, "false"},
      {"blocking job throws", "blocking_fail", nlohmann::json::object(),
       false, R"({"kind":"io","message":"the command didn't finish: the job failed: boom"})"},
      {"AppError converted", "app_error", nlohmann::json::object(),
       false, R"({"kind":"invalid","message":"invalid request: no"})"},
      {"dropped call", "drop", nlohmann::json::object(),
       false, R"({"kind":"io","message":"the command didn't finish: the command was dropped"})"},
      {"unknown name", "echo ", nlohmann::json::object(), false, R"("Command echo  not found")"},
  };
  for (const auto& c : cases) {
    const Answer answer = call(c.cmd, c.args);
    EXPECT_EQ(answer.ok, c.ok) << c.name;
    EXPECT_EQ(answer.json, c.json) << c.name;
  }
}

// The answer is read straight after invoke() with no waiting and no lock. That works only if the
// callback has already run on this thread by the time invoke() returns.
TEST_F(CommandTasks, PointerShowAnswersOnTheCallingThread) {
  std::optional<Answer> answer;
  IpcCall ipc{"pointer_show", {{"x", 1}}, [&](bool ok, std::string json) { answer = Answer{ok, json}; }};
  ASSERT_TRUE(dispatcher_.invoke(ipc));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->json, "null");
}

TEST_F(CommandTasks, ArgumentTextFromTheShell) {
  struct Case {
    std::string args;
    std::string json;
  };
  // The text null counts as having no arguments, so the complaint is about the first missing key.
  // An array is refused as a whole, before any key is looked for.
  const std::vector<Case> cases = {
      {R"({"text":"t","count":1})", R"("t/1")"},
      {"", R"("invalid args `text` for command `echo`: command echo missing required key text")"},
      {"null", R"("invalid args `text` for command `echo`: command echo missing required key text")"},
      {"[1]", R"("invalid args for command `echo`: the arguments are not a JSON object")"},
  };
  for (const auto& c : cases) {
    // A promise can be fulfilled only once, so each case needs its own.
    std::promise<Answer> answer;
    dispatcher_.dispatch_text("echo", c.args, [&answer](bool ok, std::string json) { answer.set_value({ok, json}); });
    EXPECT_EQ(answer.get_future().get().json, c.json) << c.args;
  }
}

// With a single worker, a task that waits for another task in the same pool would block it for
// good. The waiting section tells the pool to let other work run in the meantime.
TEST(ThreadPoolWaiting, AWaitingWorkerLetsTheNextTaskRun) {
  ThreadPool pool("test", 1, std::chrono::seconds(5));
  std::promise<void> second_ran;
  auto second = second_ran.get_future();
  std::promise<bool> first_saw;
  pool.submit([&] {
    pool.submit([&] { second_ran.set_value(); });
    ThreadPool::WaitingSection waiting(&pool);
    // The time limit turns a blocked pool into a false value and a failed check, where a plain
    // wait would hang the test.
    first_saw.set_value(second.wait_for(std::chrono::seconds(10)) == std::future_status::ready);
  });
  EXPECT_TRUE(first_saw.get_future().get());
  pool.shutdown();
}

// The first task holds the only worker until it is released, so the second is certain to be still
// in the queue when shutdown begins.
TEST(ThreadPoolWaiting, ShutdownDropsQueuedTasks) {
  ThreadPool pool("test", 1, std::chrono::seconds(5));
  std::promise<void> release;
  auto released = release.get_future().share();
  int ran = 0;
  pool.submit([released] { released.wait(); });
  pool.submit([&ran] { ++ran; });
  // Shutdown runs on a thread of its own because the first task can't end until this thread
  // releases it. Called from here, it could wait for a task that never finishes.
  std::thread stopper([&] { pool.shutdown(); });
  // Gives shutdown time to begin before the worker is freed. Without the pause the worker could
  // finish the first task and properly take the second.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  release.set_value();
  stopper.join();
  // The plain int can be read here without a lock because the stopper has been joined. A pool that
  // is shut down also refuses new tasks by returning false.
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(pool.submit([] {}));
}

// What a pool thread leaves at its end (a library's per-thread state) is gone
// when shutdown returns: the program's own end must never run beside it. The
// thread-local value here takes its time to go, as a library's cleanup may.
struct SlowThreadEnd {
  // Stays null on threads that never ran a task of the test, and their cleanup then does nothing.
  // Once set, it points at a local of the test, which must live until the thread has ended.
  std::atomic<int>* ended = nullptr;
  bool counted = false;  // the thread ran a task of the test
  ~SlowThreadEnd() {
    if (ended == nullptr) return;
    // The delay comes before the count, so a shutdown that returned while a thread was still
    // cleaning up would leave the count too low.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ++*ended;
  }
};
// Each thread has its own copy, destroyed when that thread ends.
thread_local SlowThreadEnd t_slow_end;

TEST(ThreadPoolWaiting, ShutdownWaitsForEachThreadsWholeEnd) {
  // With a long idle time the threads wait for work; with a short one the first thread
  // most likely ends by itself and the next task starts a new thread, which joins it.
  // Each thread that ran a task is counted, so however the tasks fell on a slow machine
  // every one of those threads must have ended whole when shutdown returns.
  for (const auto idle : {std::chrono::milliseconds(5000), std::chrono::milliseconds(1)}) {
    SCOPED_TRACE(idle.count());
    std::atomic<int> ended{0};
    std::atomic<int> threads{0};
    ThreadPool pool("test", 2, idle);
    std::promise<void> first, second;
    pool.submit([&] {
      t_slow_end.ended = &ended;
      // exchange gives back the old value, so a thread is counted at its first task only. If both
      // tasks land on one thread the count is 1, and if they land on two it is 2.
      if (!std::exchange(t_slow_end.counted, true)) ++threads;
      // The promise is set last, so the count is already up to date when the test goes on.
      first.set_value();
    });
    first.get_future().wait();
    // With an idle time of 1 ms, a pause of 50 ms gives the first thread a good chance to end
    // before the second task arrives.
    if (idle < std::chrono::seconds(1)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pool.submit([&] {
      t_slow_end.ended = &ended;
      if (!std::exchange(t_slow_end.counted, true)) ++threads;
      second.set_value();
    });
    second.get_future().wait();
    pool.shutdown();
    EXPECT_EQ(ended.load(), threads.load());
  }
}

// Compares with the count found at the start instead of zero, so the test doesn't depend on what
// else is counted. The exception leaves the block early, and the ticket's destructor has to take
// the job off the count on that path too.
TEST(LongJobs, CountedOnEveryPath) {
  const std::size_t before = long_job_count();
  try {
    LongJobTicket ticket;
    EXPECT_EQ(long_job_count(), before + 1);
    throw std::runtime_error("ended early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(long_job_count(), before);
}

TEST(LongJobs, AWrappedOperationCountsWhileItRuns) {
  const std::size_t before = long_job_count();
  const auto counted = long_job([&](int a, const std::string& b) -> Result<std::size_t> {
    if (b.empty()) return AppError::invalid("empty");
    // While the body runs the count is one above the start, so with a = 10 the result is 1 + 10 =
    // 11. A wrapper that didn't count would give 10.
    return long_job_count() - before + static_cast<std::size_t>(a);
  });
  const Result<std::size_t> ran = counted(10, std::string("x"));
  ASSERT_TRUE(ran.ok());
  EXPECT_EQ(ran.value(), 11u);
  // A body that returns an error must release its count just as a successful one does; the check
  // below covers both calls.
  EXPECT_FALSE(counted(0, std::string()).ok());
  EXPECT_EQ(long_job_count(), before);
}

// The contract each registration records: the declared keys with their shapes, and the
// body's result, as the front end's generated command types read them.
TEST(CommandContracts, RecordDeclaredArgumentsAndTheBodysResult) {
  // A flat picture of a JsonShape, one level deep, so that two shapes can be compared field by
  // field.
  struct Shape {
    JsonShapeKind kind;
    JsonShapeKind element = JsonShapeKind::null;  // optional, list: the element's kind
    const void* type = nullptr;                   // declared (or the declared element): its type key
  };
  struct Case {
    std::string name;
    CommandDef def;
    std::vector<std::pair<std::string_view, Shape>> args;
    Shape result;
  };
  // Follows the element function when there is one and takes the type key from the element,
  // otherwise from the shape itself. An optional number becomes {optional, number}; a list of
  // IpcError becomes {list, declared, key of IpcError}.
  const auto shape_of = [](JsonShapeOf of) {
    const JsonShape shape = of();
    Shape seen{shape.kind};
    if (shape.element) {
      const JsonShape element = shape.element();
      seen.element = element.kind;
      seen.type = element.type;
    } else {
      seen.type = shape.type;
    }
    return seen;
  };
  // The bodies are never called here. What counts is the signature of each one and the wrapper
  // around it, so the returned values are only there to compile. Between them the rows use every
  // kind of wrapper that takes a body in this file.
  const std::vector<Case> cases = {
      {"keys in declared order",
       {"doc_read", command([](AppState&, std::string, std::optional<std::uint32_t>) -> IpcResult<std::string> { return std::string(); },
                            arg<std::string>("text"), arg<std::optional<std::uint32_t>>("count"))},
       {{"text", {JsonShapeKind::text}}, {"count", {JsonShapeKind::optional, JsonShapeKind::number}}},
       {JsonShapeKind::text}},
      {"in the project slot",
       {"doc_write", project_command([](OpenProject&) -> Result<int> { return 1; })},
       {},
       {JsonShapeKind::number}},
      {"sharing the project, a declared record in a list",
       {"binder_tree", shared_project_command([](OpenProject&, bool) -> Result<std::vector<IpcError>> {
          return std::vector<IpcError>{};
        }, arg<bool>("flag"))},
       {{"flag", {JsonShapeKind::boolean}}},
       {JsonShapeKind::list, JsonShapeKind::declared, &json_type_key<IpcError>}},
      {"without app state, an operation that cannot fail answering its value",
       {"names_info", stateless_command([](std::string) { return true; }, arg<std::string>("text"))},
       {{"text", {JsonShapeKind::text}}},
       {JsonShapeKind::boolean}},
      {"on the open project, on the blocking pool",
       {"research_import",
        blocking_project_command(long_job([](OpenProject&, std::vector<std::string>) -> Result<std::string> {
          return std::string();
        }), arg<std::vector<std::string>>("paths"))},
       {{"paths", {JsonShapeKind::list, JsonShapeKind::text}}},
       {JsonShapeKind::text}},
      {"on the open project's history",
       {"history_status", history_command([](HistoryContext&) -> Result<std::uint32_t> { return 0u; })},
       {},
       {JsonShapeKind::number}},
      {"without a value",
       {"project_close", blocking_command([](AppState&, nlohmann::json) -> Status { return {}; }, arg<nlohmann::json>("any"))},
       {{"any", {JsonShapeKind::any}}},
       {JsonShapeKind::null}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTable table = CommandTable::with_all_names();
    // add() takes a span of definitions, so the single one is passed as a span of length 1. Each
    // case has a new table, so no contract carries over from the case before.
    table.add(std::span<const CommandDef>(&c.def, 1));
    const CommandContract* contract = table.contract(c.def.name);
    ASSERT_NE(contract, nullptr);
    // This has to stop the test on a mismatch, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(contract->args.size(), c.args.size());
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      EXPECT_EQ(contract->args[i].key, c.args[i].first);
      const Shape seen = shape_of(contract->args[i].shape);
      // For arguments only the kind and the element are compared; the type key is checked for the
      // result alone.
      EXPECT_EQ(seen.kind, c.args[i].second.kind) << c.args[i].first;
      EXPECT_EQ(seen.element, c.args[i].second.element) << c.args[i].first;
    }
    const Shape result = shape_of(contract->result);
    EXPECT_EQ(result.kind, c.result.kind);
    EXPECT_EQ(result.element, c.result.element);
    EXPECT_EQ(result.type, c.result.type);
    // A test hook put in place under the same name carries no contract; a name never added has none.
    table.add_any(c.def.name, [](CommandCall&) {});
    EXPECT_EQ(table.contract(c.def.name), nullptr);
    EXPECT_EQ(table.contract("trash_empty"), nullptr);
  }
}

}  // namespace
}  // namespace vorin
