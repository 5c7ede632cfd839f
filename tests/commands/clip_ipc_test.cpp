// Web clips through vorin-ipc against scripted loopback servers: an article's
// pictures (one used twice, one that is no picture, one on the local machine,
// more than the limit), a PDF, a text page, pasted text, cancelling, and two
// clips under one job id.

#include <gtest/gtest.h>

#include <thread>

#include "commands/ipc_session.hpp"
#include "support/picture_fixtures.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin::test {
namespace {

// One sentence six times over, so that an article has a long stretch of running text on each side
// of its pictures.
std::string prose() {
  std::string out;
  for (int i = 0; i < 6; ++i) out += "The harbour master counted the ships, one by one, as the tide came in. ";
  return out;
}

std::string article_page(const std::string& pictures) {
  return "<html><head><title>Ships at dusk</title></head><body><article><p>" + prose() + "</p><p>" + pictures +
         "</p><p>" + prose() + "</p></article></body></html>";
}

// Polls up to 500 times, 10 ms apart, so it gives up after about five seconds. The count is read
// once more at the end, so a request that came in during the last sleep still counts.
bool wait_for_requests(const ScriptedHttpServer& server, std::size_t count) {
  for (int i = 0; i < 500 && server.request_count() < count; ++i) std::this_thread::sleep_for(10ms);
  return server.request_count() >= count;
}

class ClipIpc : public ::testing::Test {
 protected:
  ClipIpc() : s_(home_, {"VORIN_IPC_TEST_HOOKS=1"}) {
    s_.ok("project_create", {{"path", (books_.path() / "Book").string()}, {"title", "Book"}});
    // "pictures.test" is a remote name that leads to the second loopback server.
    s_.ok("vorin_test:clip_client",
          {{"resolve", {"pictures.test:" + std::to_string(pictures_.port()) + ":127.0.0.2"}},
           {"public", {"127.0.0.2"}}});
  }
  std::string picture_url(const std::string& name) const {
    return "http://pictures.test:" + std::to_string(pictures_.port()) + "/" + name;
  }
  std::string project_file(const std::string& path) const { return read_file(books_.path() / "Book" / path); }

  // The order of the members matters: s_ is built from home_, so home_ has to come first. The
  // servers are complete before the constructor's body asks for their port, and they are destroyed
  // before the session.
  TempDir home_, books_;
  IpcCalls s_;
  ScriptedHttpServer pages_{"127.0.0.1"};
  ScriptedHttpServer pictures_{"127.0.0.2"};
};

TEST_F(ClipIpc, PicturesUsedTwiceBrokenOrLocalAndPastTheLimit) {
  // Four image tags hold three addresses: one.png twice, broken.png, and a picture on the page
  // server itself.
  pages_.enqueue(ScriptedResponse::ok(article_page(
      "<img src=\"" + picture_url("one.png") + "\" alt=\"first\"> <img src=\"" + picture_url("one.png") +
      "\" alt=\"again\"> <img src=\"" + picture_url("broken.png") + "\" alt=\"broken\"> <img src=\"" +
      pages_.url("/local.png") + "\" alt=\"local\">")));
  pictures_.enqueue(ScriptedResponse::ok(make_png(4, 3), "image/png"));
  // The answer claims to be a PNG, but its bytes are not one, so the picture is skipped in spite
  // of its content type.
  pictures_.enqueue(ScriptedResponse::ok("no picture at all", "image/png"));
  const json saved = s_.ok("web_clip", {{"url", pages_.url("/ships.html")}, {"images", true}, {"job", 1}});
  ASSERT_EQ(saved["kind"], "saved") << saved.dump();
  EXPECT_EQ(saved["images"], 1);
  // The broken and the local picture make two. The second use of one.png counts neither as saved
  // nor as skipped.
  EXPECT_EQ(saved["images_skipped"], 2);
  EXPECT_EQ(pictures_.request_count(), 2u);  // the picture used twice is fetched once
  EXPECT_EQ(pages_.request_count(), 1u);     // the local picture is never fetched
  const std::string note = project_file(saved["item"]["path"]);
  const std::size_t first = note.find("![first](../_assets/");
  ASSERT_NE(first, std::string::npos) << note;
  // "![first](" is 9 characters long, so the asset's path runs from there up to the closing
  // bracket. The second use must point to the same file.
  const std::string asset = note.substr(first + 9, note.find(')', first) - first - 9);
  EXPECT_NE(note.find("![again](" + asset + ")"), std::string::npos) << note;
  // A skipped picture keeps its web address in the note and is not dropped from it.
  EXPECT_NE(note.find("![broken](" + picture_url("broken.png") + ")"), std::string::npos) << note;
  EXPECT_NE(note.find("![local](" + pages_.url("/local.png") + ")"), std::string::npos) << note;
  EXPECT_NE(note.find("\nsource: " + pages_.url("/ships.html") + "\n"), std::string::npos) << note;
  EXPECT_EQ(saved["item"]["title"], "Ships at dusk");

  std::string many;
  for (int i = 0; i < 25; ++i) many += "<img src=\"" + picture_url("p" + std::to_string(i) + ".png") + "\" alt=\"p\"> ";
  pages_.enqueue(ScriptedResponse::ok(article_page(many)));
  // Each picture has its own width, from 2 to 21, so no two of them have the same bytes.
  for (int i = 0; i < 20; ++i) pictures_.enqueue(ScriptedResponse::ok(make_png(2 + i, 2), "image/png"));
  const json limited = s_.ok("web_clip", {{"url", pages_.url("/many.html")}, {"images", true}, {"job", 2}});
  ASSERT_EQ(limited["kind"], "saved") << limited.dump();
  EXPECT_EQ(limited["images"], 20);
  EXPECT_EQ(limited["images_skipped"], 5);
  // The 2 requests from the first clip and 20 from this one make 22: the five pictures past the
  // limit are not even asked for.
  EXPECT_EQ(pictures_.request_count(), 22u);

  pages_.enqueue(ScriptedResponse::ok(article_page("<img src=\"" + picture_url("none.png") + "\" alt=\"n\">")));
  const json without = s_.ok("web_clip", {{"url", pages_.url("/plain.html")}, {"images", false}, {"job", 3}});
  EXPECT_EQ(without["images"], 0);
  // With pictures turned off, the one on the page is not counted as skipped, and the picture
  // server sees no new request.
  EXPECT_EQ(without["images_skipped"], 0);
  EXPECT_EQ(pictures_.request_count(), 22u);
}

TEST_F(ClipIpc, PdfsTextPagesAndPastedText) {
  const std::string pdf = "%PDF-1.4\n% a small paper\n";
  pages_.enqueue(ScriptedResponse::ok(pdf, "application/pdf"));
  pages_.enqueue(ScriptedResponse::ok(pdf, "application/pdf"));
  const json first = s_.ok("web_clip", {{"url", pages_.url("/papers/report.pdf")}, {"images", true}, {"job", 1}});
  ASSERT_EQ(first["kind"], "saved") << first.dump();
  EXPECT_EQ(first["item"]["path"], "research/report.pdf");
  EXPECT_EQ(first["item"]["kind"], "pdf");
  // This address has no file name at its end, so the path can only come from the PDF stored
  // before.
  const json again = s_.ok("web_clip", {{"url", pages_.url("/other/")}, {"images", true}, {"job", 1}});
  EXPECT_EQ(again["item"]["path"], "research/report.pdf");  // the same bytes: nothing new stored
  EXPECT_EQ(again["listing"]["items"].size(), 1u);

  pages_.enqueue(ScriptedResponse::ok("Line one\r\nLine two\n\n\n", "text/plain; charset=utf-8"));
  const json text = s_.ok("web_clip", {{"url", pages_.url("/notes%20on%20ships.txt")}, {"images", true}, {"job", 4}});
  ASSERT_EQ(text["kind"], "saved") << text.dump();
  // The title comes from the address: %20 is decoded to a space and the extension is cut.
  EXPECT_EQ(text["item"]["title"], "notes on ships");
  // Line ends become plain newlines, and the blank lines at the end shrink to a single newline.
  EXPECT_TRUE(project_file(text["item"]["path"]).ends_with("---\nLine one\nLine two\n"));

  pages_.enqueue(ScriptedResponse::ok("{}", "application/json"));
  // A clip that fails is still a successful command whose result has the kind "failed". Only a
  // request that is refused, such as the blank text below, comes back under "err".
  EXPECT_EQ(s_.ok("web_clip", {{"url", pages_.url("/data")}, {"images", true}, {"job", 5}}),
            json::parse(R"({"kind":"failed","reason":"unsupported","detail":"application/json"})"));
  EXPECT_EQ(s_.ok("web_clip", {{"url", "ftp://example.org/"}, {"images", true}, {"job", 5}}),
            json::parse(R"({"kind":"failed","reason":"bad_url","detail":null})"));

  const json pasted = s_.ok("web_clip_text", {{"url", ""}, {"title", ""}, {"text", "Kept words."}});
  EXPECT_EQ(pasted["item"]["title"], "Web clip");
  EXPECT_EQ(s_.call("web_clip_text", {{"url", ""}, {"title", "x"}, {"text", "  "}})["err"]["kind"], "invalid");
}

TEST_F(ClipIpc, CancellingAClipAndTwoClipsUnderOneJobId) {
  EXPECT_EQ(s_.ok("web_clip_cancel", {{"job", 77}}), json());  // nothing runs under it

  ScriptedResponse slow = ScriptedResponse::ok(article_page(""));
  // The first piece goes out at once and the last one only after 20 seconds, so the clip is caught
  // in the middle of a download.
  slow.body.insert(slow.body.begin(), {0ms, "<html>"});
  slow.body.back().delay = 20s;
  pages_.enqueue(slow);
  const int clip = s_.send("web_clip", {{"url", pages_.url("/slow.html")}, {"images", true}, {"job", 7}}, true);
  // The cancel has to wait until the request has reached the server, or it could arrive before the
  // clip is under way.
  ASSERT_TRUE(wait_for_requests(pages_, 1));
  EXPECT_EQ(s_.ok("web_clip_cancel", {{"job", 7}}), json());
  EXPECT_EQ(s_.answer(clip)["ok"], json::parse(R"({"kind":"failed","reason":"cancelled","detail":null})"));

  // The first clip under job 9 ends (404) while the second still runs: the id stays the second's.
  ScriptedResponse missing = ScriptedResponse::with_status(404, "Not Found");
  // The delay keeps the first clip running long enough for the second to start under the same id.
  missing.delay = 1500ms;
  pages_.enqueue(missing);
  pages_.enqueue(slow);
  const int first = s_.send("web_clip", {{"url", pages_.url("/a.html")}, {"images", true}, {"job", 9}}, true);
  // The count includes the cancelled clip, so 2 means that /a.html has taken the 404. Only then is
  // /b.html sent, which makes sure that it gets the slow page.
  ASSERT_TRUE(wait_for_requests(pages_, 2));
  const int second = s_.send("web_clip", {{"url", pages_.url("/b.html")}, {"images", true}, {"job", 9}}, true);
  ASSERT_TRUE(wait_for_requests(pages_, 3));
  EXPECT_EQ(s_.answer(first)["ok"], json::parse(R"({"kind":"failed","reason":"http","detail":"404"})"));
  // The first clip has ended by now. If its end had cleared the id, this cancel would find nothing
  // to stop.
  EXPECT_EQ(s_.ok("web_clip_cancel", {{"job", 9}}), json());
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(s_.answer(second)["ok"], json::parse(R"({"kind":"failed","reason":"cancelled","detail":null})"));
  // Left alone, the slow page would take 20 seconds, so an answer within 5 shows that the cancel
  // ended it.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
  EXPECT_EQ(s_.ok("research_list")["items"], json::array());
}

}  // namespace
}  // namespace vorin::test
