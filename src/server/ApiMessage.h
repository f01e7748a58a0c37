// ApiMessage — a request to the services API and its answer, apart from how HTTP carries them.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace ll {

struct ApiRequest {
  std::string method, path;
  std::vector<std::pair<std::string, std::string>> query;  // decoded, in order, repeats kept
  std::string authorization;                               // the header's value, "" when absent
  std::string body;
  std::string address;  // the caller's IP address
};

struct ApiResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace ll
