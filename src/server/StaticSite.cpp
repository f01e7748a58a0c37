// StaticSite — the browser page's folder served beside the API as a static host serves it.
#include "server/StaticSite.h"

#include <sys/stat.h>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ll {

namespace {

namespace fs = std::filesystem;

// A fingerprinted name (NAME.<12 hex>.EXT) changes with its content, so a copy of it never goes stale.
bool fingerprinted(const std::string& path) {
  // In "/app.0123456789ab.js" the last dot is at 17 and the one before the digits at 17 - 13 = 4.
  // The test ext < 13 keeps that subtraction from wrapping. Digits and extension must be
  // lowercase, and the extension letters only.
  const size_t ext = path.rfind('.');
  if (ext == std::string::npos || ext == path.size() - 1 || ext < 13 || path[ext - 13] != '.') return false;
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  return std::all_of(path.begin() + static_cast<long>(ext) + 1, path.end(), lower) &&
         std::all_of(path.begin() + static_cast<long>(ext) - 12, path.begin() + static_cast<long>(ext), hex);
}

std::string trimmed(std::string text) {
  // For a text of blanks alone, the first erase removes everything; the second then finds nothing,
  // and npos + 1 wraps to 0, which is a valid position in the empty string.
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t") + 1);
  return text;
}

std::string httpDate(time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return text;
}

// Takes just the form that httpDate writes, with nothing after it. Any other text gives -1, which
// file() treats as no date. timegm reads the fields as UTC, where mktime would apply the local
// zone.
time_t parseHttpDate(const std::string& text) {
  std::tm tm{};
  const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return end && *end == '\0' ? timegm(&tm) : -1;
}

// Whether Accept-Encoding takes `coding`: named, and not with q=0.
bool accepts(const std::string& header, const std::string& coding) {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(',', start);
    if (end == std::string::npos) end = header.size();
    std::string item = header.substr(start, end - start);
    // Steps past the comma before any continue, so every pass moves on.
    start = end + 1;
    const size_t semi = item.find(';');
    if (trimmed(item.substr(0, semi)) != coding) continue;
    if (semi == std::string::npos) return true;
    // "q=0" (or 0.0, 0.00) refuses the coding; any other weight takes it.
    const std::string weight = trimmed(item.substr(semi + 1));
    const size_t equals = weight.find('=');
    if (equals == std::string::npos || trimmed(weight.substr(0, equals)) != "q") return true;
    const std::string value = trimmed(weight.substr(equals + 1));
    // A weight is zero when it starts with 0 and holds nothing but zeros and dots: "0.00" refuses,
    // while "0.5" takes the coding because of its 5. An empty value also takes it.
    return value.empty() || value[0] != '0' || value.find_first_not_of("0.") != std::string::npos;
  }
  return false;
}

// Looks for tag, quotes included, in an If-None-Match list. "*" matches whatever the tag is, and a
// W/ prefix is dropped, because the weak comparison is enough to answer 304.
bool tagMatches(const std::string& header, const std::string& tag) {
  if (header.find('*') != std::string::npos) return true;
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(',', start);
    if (end == std::string::npos) end = header.size();
    std::string item = header.substr(start, end - start);
    start = end + 1;
    item = trimmed(item);
    if (item.rfind("W/", 0) == 0) item.erase(0, 2);
    if (item == tag) return true;
  }
  return false;
}

// A path the folder can answer: every segment a plain name, none hidden (".", "..", ".git").
bool plainPath(const std::string& path) {
  // The leading slash is required because serve() cuts off the first character. A NUL would end
  // the name early in system calls, and a backslash separates folders on some systems.
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
      path.find('\\') != std::string::npos)
    return false;
  size_t start = 1;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // An empty segment or a leading dot always gives false here, since start is still below the
    // size. A trailing slash is accepted: for "/a/" start reaches 3, the size, and the loop ends,
    // as it does at once for "/".
    if (end == start || path[start] == '.') return end == path.size() && end == start;  // "//" or ".x"
    start = end + 1;
  }
  return true;
}

StaticSite::Answer notFound() {
  StaticSite::Answer a;
  a.status = 404;
  a.body = "Not found\n";
  return a;
}

}  // namespace

StaticSite::StaticSite(const std::string& folder) {
  std::error_code error;
  // Links are resolved once here, so that serve() can compare this path with other resolved paths.
  root_ = fs::canonical(folder, error);
  if (error || !fs::is_directory(root_, error))
    throw std::runtime_error("--web " + folder + " is not a folder");
}

std::string StaticSite::typeOf(const std::string& name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".webmanifest", "application/manifest+json"},
      {".json", "application/json"},
      {".css", "text/css; charset=utf-8"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".svg", "image/svg+xml"},
      {".txt", "text/plain; charset=utf-8"},
  };
  // Only the last extension counts, and its case matters: "app.0123456789ab.js" gives ".js", while
  // ".JS" is not in the table and falls through to the general binary type.
  const std::string ext = fs::path(name).extension().string();
  for (const auto& [suffix, type] : kTypes)
    if (ext == suffix) return type;
  return "application/octet-stream";
}

StaticSite::Answer StaticSite::serve(const Request& request) const {
  if (!plainPath(request.path)) return notFound();
  // The slash must go, because joining an absolute path would replace root_ altogether. plainPath
  // has refused "//", so what remains is relative.
  fs::path path = root_ / request.path.substr(1);
  std::error_code error;
  if (fs::is_directory(path, error)) {
    if (request.path.back() != '/') {  // the folder's own address, so its page's relative links work
      Answer a;
      a.status = 301;
      a.headers.emplace_back("Location", request.path + "/");
      a.body = "Moved\n";
      return a;
    }
    path /= "index.html";
  }
  // A link inside the folder that leads out of it is not followed.
  const fs::path real = fs::canonical(path, error);
  if (error || !fs::is_regular_file(real, error)) return notFound();
  // Compares whole path elements, not characters: with the root /srv/web, the file /srv/web2/a
  // stops at the second element and is refused. Both ranges have ends, so a path shorter than the
  // root is handled too.
  const auto [end, prefix] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  if (end != root_.end()) return notFound();
  return file(real, request);
}

StaticSite::Answer StaticSite::file(const fs::path& path, const Request& request) const {
  fs::path chosen = path;
  std::string encoding;
  std::error_code error;
  // br is tried first and wins when the browser takes both. With neither accepted or present, the
  // plain file is sent.
  for (const char* coding : {"br", "gzip"}) {
    const fs::path beside = path.string() + (std::string(coding) == "br" ? ".br" : ".gz");
    if (accepts(request.acceptEncoding, coding) && fs::is_regular_file(beside, error)) {
      chosen = beside;
      encoding = coding;
      break;
    }
  }
  struct stat info {};
  std::ifstream in(chosen, std::ios::binary);
  if (!in || stat(chosen.c_str(), &info) != 0) return notFound();
  Answer a;
  // Each encoding is its own representation, so its own tag.
  const int64_t nanos = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  char tag[96];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"", static_cast<unsigned long long>(info.st_size),
                static_cast<unsigned long long>(nanos), encoding.empty() ? "" : "-", encoding.c_str());
  // Set before the freshness test, so a 304 carries the same validators and cache rules as a 200.
  // The year-long rule looks at the requested name, not at the .br or .gz chosen for it.
  a.headers = {
      {"ETag", tag},
      {"Last-Modified", httpDate(info.st_mtim.tv_sec)},
      {"Vary", "Accept-Encoding"},
      {"Cache-Control", fingerprinted(request.path) ? "public, max-age=31536000, immutable" : "no-cache"},
      // The page asks for the boards only where this says they are (platform/web/WebServices.cpp).
      {"Set-Cookie", "lumberlanes-services=1; Path=/; Max-Age=31536000; SameSite=Strict"}};
  const time_t since = request.ifModifiedSince.empty() ? -1 : parseHttpDate(request.ifModifiedSince);
  // If-None-Match decides alone when present, and the date counts only without it. HTTP dates have
  // whole seconds, so the file's seconds are compared without the nanoseconds. The since >= 0 test
  // keeps an absent or unreadable date from counting as fresh.
  const bool fresh = !request.ifNoneMatch.empty() ? tagMatches(request.ifNoneMatch, tag)
                                                  : since >= 0 && info.st_mtim.tv_sec <= since;
  // Uses the plain name, because chosen may end in .br or .gz; the coding is told by
  // Content-Encoding instead.
  a.contentType = typeOf(path.string());
  if (fresh) {
    a.status = 304;
    return a;
  }
  a.status = 200;
  if (!encoding.empty()) a.headers.emplace_back("Content-Encoding", encoding);
  a.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return a;
}

}  // namespace ll
