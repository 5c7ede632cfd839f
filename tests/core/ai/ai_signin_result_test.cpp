/*
 * Checks the JSON written for each outcome of a sign-in, and that an end without an error becomes
 * an ok result carrying the current status, while an end with an error becomes a failed one
 * carrying only its failure.
 */
#include "core/ai/ai_signin_result.hpp"

#include <gtest/gtest.h>

#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

// Stands in for the provider status the service answers with.
struct ShownStatus {
  bool key_saved = false;
  std::optional<std::string> account;
  bool operator==(const ShownStatus&) const = default;
};

// The JSON layer finds this overload through the namespace of ShownStatus, and the fields are
// written in the order listed here.
constexpr auto json_form(JsonFormOf<ShownStatus>) {
  return json_record("ShownStatus", json_field("key_saved", &ShownStatus::key_saved),
                     json_field("account", &ShownStatus::account));
}

using Result = AiSigninResultOf<ShownStatus>;

TEST(AiSigninResult, WrittenFormsAndHowAnEndBecomesOne) {
  EXPECT_EQ(to_json_string(Result{AiSigninOk<ShownStatus>{ShownStatus{true, "a@b.test"}}}),
            R"({"kind":"ok","status":{"key_saved":true,"account":"a@b.test"}})");
  EXPECT_EQ(to_json_string(Result{AiSigninFailed{AiFailure::network, "no loopback port"}}),
            R"({"kind":"failed","failure":"network","detail":"no loopback port"})");
  EXPECT_EQ(to_json_string(Result{AiSigninFailed{AiFailure::denied, std::nullopt}}),
            R"({"kind":"failed","failure":"denied","detail":null})");

  int asked = 0;
  // Reading the status is passed in as a function and counted, to show that it runs only for a
  // sign-in that succeeded.
  const auto status_now = [&] {
    ++asked;
    return ShownStatus{true, std::nullopt};
  };
  EXPECT_EQ(signin_result<ShownStatus>(AiSigninEnd{}, status_now), (Result{AiSigninOk<ShownStatus>{{true, {}}}}));
  EXPECT_EQ(signin_result<ShownStatus>(AiSigninEnd{ai_error(AiFailure::timeout)}, status_now),
            (Result{AiSigninFailed{AiFailure::timeout, std::nullopt}}));
  EXPECT_EQ(asked, 1);  // a failed sign-in has no status to read
}

}  // namespace
}  // namespace vorin
