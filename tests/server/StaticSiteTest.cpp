// The page's folder served beside the API: the types a browser needs, the precompressed copy it takes
// sent once compressed, validators answered 304, fingerprinted files kept for good, nothing outside the
// folder, and the API's own answers never kept.
#include "server/StaticSite.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "server/ServiceFixture.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

namespace fs = std::filesystem;

// Checks StaticSite twice over: directly, by handing `serve` a path with header values, and
// through a running server with a real HTTP client. Each test makes a PageFolder before it starts
// a StaticSite or the server on it. The compressed copies hold short marker texts, so the body of
// an answer tells which file was picked. `header` gives the first match, or an empty string when
// the header is absent, so a test can expect "" for one that must not be there.
std::string header(const StaticSite::Answer& a, const std::string& name) {
  for (const auto& [key, value] : a.headers)
    if (key == name) return value;
  return "";
}

// A built page in miniature: a fingerprinted module with its compressed copies, the loader page, the
// service worker, and a secret beside the folder that a path or a link might reach for.
struct PageFolder {
  // `root` is built from `base`, so `base` must stay declared first: members are initialised in
  // declaration order.
  fs::path base = tempDir("static-site"), root = base / "web";
  const std::string wasm = "lumberlanes.0123456789ab.wasm";
  PageFolder() {
    fs::create_directories(root / "sub");
    write(root / "index.html", "<!doctype html>page");
    write(root / "index.html.br", "BROTLI-PAGE");
    write(root / "index.html.gz", "GZIP-PAGE");
    write(root / wasm, std::string(1000, 'w'));
    // No .br lies beside the module, so a browser that takes both br and gzip must be given gzip.
    write(root / (wasm + ".gz"), "GZIP-WASM");
    write(root / "sw.js", "self.addEventListener('fetch', () => {});");
    write(root / "manifest.webmanifest", "{}");
    write(root / "sub" / "index.html", "sub page");
    write(root / ".hidden", "hidden");
    // Each name misses the fingerprint form in one way: no extension after the twelve hex digits,
    // eleven digits, or capitals.
    for (const char* unlike : {"x.0123456789ab", "x.0123456789a.wasm", "x.0123456789AB.wasm"})
      write(root / unlike, "not fingerprinted");
    write(base / "secret.txt", "secret");
    fs::create_symlink(base / "secret.txt", root / "link.txt");
  }
  static void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
};

TEST(StaticSite, ServesTheFolderAsAStaticHostWould) {
  PageFolder page;
  StaticSite site(page.root.string());
  // The accept values trace the choice of copy: br goes before gzip when both are taken, q=0
  // refuses an encoding, and a q as low as 0.01 still takes it. With "br; q=0.000, gzip;q=0" both
  // are refused, so the plain file is expected with no encoding.
  const struct {
    const char* path;
    const char* accept;
    int status;
    std::string body, type, encoding;
  } cases[] = {
      {"/", "gzip, deflate, br", 200, "BROTLI-PAGE", "text/html; charset=utf-8", "br"},
      {"/index.html", "gzip", 200, "GZIP-PAGE", "text/html; charset=utf-8", "gzip"},
      {"/index.html", "br;q=0, gzip;q=0.5", 200, "GZIP-PAGE", "text/html; charset=utf-8", "gzip"},
      {"/index.html", "br; q=0.000, gzip;q=0", 200, "<!doctype html>page", "text/html; charset=utf-8", ""},
      {"/index.html", "gzip;q=0.01", 200, "GZIP-PAGE", "text/html; charset=utf-8", "gzip"},
      {"/index.html", "", 200, "<!doctype html>page", "text/html; charset=utf-8", ""},
      {"/lumberlanes.0123456789ab.wasm", "br, gzip", 200, "GZIP-WASM", "application/wasm", "gzip"},
      {"/sw.js", "br", 200, "self.addEventListener('fetch', () => {});", "text/javascript; charset=utf-8",
       ""},
      {"/manifest.webmanifest", "", 200, "{}", "application/manifest+json", ""},
      {"/sub/", "", 200, "sub page", "text/html; charset=utf-8", ""},
      {"/sub", "", 301, "", "", ""},
      {"/missing.js", "", 404, "", "", ""},
      {"/../secret.txt", "", 404, "", "", ""},
      {"/sub/../../secret.txt", "", 404, "", "", ""},
      {"/link.txt", "", 404, "", "", ""},  // a link that leads out of the folder
      {"/.hidden", "", 404, "", "", ""},
      {"//etc/passwd", "", 404, "", "", ""},
      {"/index.html\\..", "", 404, "", "", ""},
      {"relative", "", 404, "", "", ""},
  };
  for (const auto& c : cases) {
    // The fields are the path, then the Accept-Encoding, If-None-Match and If-Modified-Since
    // values; empty stands for a header not sent.
    const StaticSite::Answer a = site.serve({c.path, c.accept, "", ""});
    const std::string where = std::string(c.path) + " with " + c.accept;
    EXPECT_EQ(a.status, c.status) << where;
    if (c.status == 301) {
      EXPECT_EQ(header(a, "Location"), "/sub/") << where;
    }
    // The empty type and body in the 301 and 404 rows are fillers and are not compared.
    if (c.status != 200) continue;
    EXPECT_EQ(a.body, c.body) << where;
    EXPECT_EQ(a.contentType, c.type) << where;
    EXPECT_EQ(header(a, "Content-Encoding"), c.encoding) << where;
    // Expected on plain answers too: without it a shared cache could hand one browser's copy to
    // another that takes different encodings.
    EXPECT_EQ(header(a, "Vary"), "Accept-Encoding") << where;
    // The page asks a host for its boards only when this mark says the host has them.
    EXPECT_EQ(header(a, "Set-Cookie").rfind("lumberlanes-services=1;", 0), 0u) << where;
  }
  // 31536000 seconds is 365 days; a changed module gets a new name, so the old one need not be
  // asked for again.
  EXPECT_EQ(header(site.serve({"/" + page.wasm, "", "", ""}), "Cache-Control"),
            "public, max-age=31536000, immutable");
  for (const char* asked : {"/", "/sw.js", "/x.0123456789ab", "/x.0123456789a.wasm", "/x.0123456789AB.wasm"})
    EXPECT_EQ(header(site.serve({asked, "", "", ""}), "Cache-Control"), "no-cache")
        << asked << " is asked again";
  EXPECT_THROW(StaticSite((page.base / "secret.txt").string()), std::runtime_error);
}

TEST(StaticSite, AnswersItsValidatorsWith304PerEncoding) {
  PageFolder page;
  StaticSite site(page.root.string());
  const StaticSite::Answer br = site.serve({"/", "br", "", ""});
  const std::string tag = header(br, "ETag"), modified = header(br, "Last-Modified");
  ASSERT_FALSE(tag.empty());
  EXPECT_NE(tag, header(site.serve({"/", "", "", ""}), "ETag")) << "each encoding is its own representation";
  EXPECT_EQ(site.serve({"/", "br", tag, ""}).status, 304);
  // If-None-Match may list several tags, and a W/ prefix does not stop a match: the second entry
  // is the br copy's own tag.
  EXPECT_EQ(site.serve({"/", "br", "\"other\", W/" + tag, ""}).status, 304);
  EXPECT_EQ(site.serve({"/", "", tag, ""}).status, 200) << "the plain copy's tag differs";
  EXPECT_EQ(site.serve({"/", "br", "", modified}).status, 304);
  // A date older than the file's means the browser's copy is stale, so the whole page is sent; the
  // unreadable date below must not lead to a 304 either.
  EXPECT_EQ(site.serve({"/", "br", "", "Mon, 01 Jan 2001 00:00:00 GMT"}).status, 200);
  EXPECT_EQ(site.serve({"/", "br", "", "not a date"}).status, 200);
  EXPECT_TRUE(site.serve({"/", "br", tag, ""}).body.empty());
}

class ServedPageTest : public ServiceFixture {};

// httplib compresses text bodies by itself: the page's .br must go out as it is, compressed once.
TEST_F(ServedPageTest, ThePageAndTheApiShareTheOrigin) {
  PageFolder page;
  webDir_ = page.root.string();
  start();
  httplib::Client client("127.0.0.1", port_);
  client.set_decompress(false);  // the test's compressed copies are only marked so
  auto got = client.Get("/", {{"Accept-Encoding", "br, gzip"}});
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "BROTLI-PAGE");
  // Counted, not just read: get_header_value gives one value and would hide a header sent twice.
  EXPECT_EQ(got->get_header_value_count("Content-Encoding"), 1u);
  EXPECT_EQ(got->get_header_value_count("Cache-Control"), 1u);
  EXPECT_EQ(got->get_header_value("Cache-Control"), "no-cache");
  EXPECT_EQ(got->get_header_value("X-Content-Type-Options"), "nosniff");
  // HEAD reports the length of the plain file, the 1000 bytes PageFolder wrote, without sending
  // them.
  auto head = client.Head("/" + page.wasm, {{"Accept-Encoding", "identity"}});
  ASSERT_TRUE(head);
  EXPECT_EQ(head->get_header_value("Content-Length"), "1000");
  EXPECT_TRUE(head->body.empty());
  const Answer health = call("GET", "/v1/health");
  EXPECT_EQ(health.status, 200);
  auto api = client.Get("/v1/leaderboards");
  ASSERT_TRUE(api);
  EXPECT_EQ(api->get_header_value("Cache-Control"), "no-store") << "the API's answers are never kept";
  auto unknown = client.Get("/v1/nothing");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(unknown->get_header_value("Content-Type"), "application/json") << "the API's, not the folder's";
  auto post = client.Post("/index.html", "", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 404) << "the folder is only read";
}

}  // namespace
}  // namespace ll::test
