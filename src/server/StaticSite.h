// StaticSite — the browser page's folder served beside the API as a static host serves it: the right
// types, a precompressed .br or .gz beside a file when the browser takes it, validators with 304 answers,
// fingerprinted files kept for good and everything else asked again; nothing outside the folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ll {

class StaticSite {
 public:
  struct Request {
    std::string path;  // decoded, as the address gave it
    std::string acceptEncoding, ifNoneMatch, ifModifiedSince;
  };
  struct Answer {
    int status = 404;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
  };

  // Throws std::runtime_error when `folder` is not one.
  explicit StaticSite(const std::string& folder);

  Answer serve(const Request& request) const;
  // A file's type by its name's last extension.
  static std::string typeOf(const std::string& name);

 private:
  Answer file(const std::filesystem::path& path, const Request& request) const;

  std::filesystem::path root_;  // canonical
};

}  // namespace ll
