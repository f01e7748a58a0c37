// FetchTransport — the services server reached with the browser's fetch.
#include "platform/web/FetchTransport.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace ll {

namespace {

// Passes requests to the browser's fetch and leads each answer back to its callback by number.
// send files the callback in waiting() under a new id; when the fetch settles, the page keeps the
// bytes and calls llFetchAnswered, which copies them, removes the entry and runs the callback.
// Timers from later carry the same live flag. Since the flag is shared, a reply arriving after the
// transport is gone can still read it and do nothing.
struct Waiting {
  std::shared_ptr<bool> live;
  ServicesTransport::Answer answer;
};

std::map<int, Waiting>& waiting() {
  static std::map<int, Waiting> requests;
  return requests;
}

// The answer's bytes wait in the page (Module["llFetched"]) until the game has room for them. Names
// are quoted: the closure compiler renames what it sees written with a dot.
// clang-format off
EM_JS(void, startFetch, (int id, const char* method, const char* url, const char* token, const char* type,
                         const char* body, int bodyLength, int timeoutMs), {
  const init = {"method": UTF8ToString(method), "headers": {}, "cache": "no-store"};
  const bearer = UTF8ToString(token);
  if (bearer) init["headers"]["Authorization"] = "Bearer " + bearer;
  if (init["method"] !== "GET") {
    init["headers"]["Content-Type"] = UTF8ToString(type);
    // slice copies the bytes, because the request is destroyed when send() returns, long before
    // the fetch is over.
    init["body"] = HEAPU8.slice(body, body + bodyLength);
  }
  const controller = new AbortController();
  init["signal"] = controller["signal"];
  const timer = setTimeout(function () { controller["abort"](); }, timeoutMs);
  const done = function (status, bytes, retryAfter) {
    // The timer runs until the body has been read, so a stalled download is aborted too and
    // reported as status 0.
    clearTimeout(timer);
    Module["llFetched"] = Module["llFetched"] || {};
    Module["llFetched"][id] = bytes;
    // The bytes must be stored first, as this call takes them at once. A missing or non-numeric
    // Retry-After becomes 0.
    _llFetchAnswered(id, status, bytes.length, Number(retryAfter) || 0);
  };
  fetch(UTF8ToString(url), init)
      .then(function (response) {
        return response["arrayBuffer"]().then(function (buffer) {
          done(response["status"], new Uint8Array(buffer), response["headers"]["get"]("Retry-After"));
        });
      })
      .catch(function () { done(0, new Uint8Array(0), 0); });
});

EM_JS(void, takeFetched, (int id, char* into), {
  HEAPU8.set(Module["llFetched"][id], into);
  delete Module["llFetched"][id];
});
// clang-format on

}  // namespace

FetchTransport::FetchTransport(std::string origin, double timeoutSeconds)
    : origin_(std::move(origin)), timeoutSeconds_(timeoutSeconds) {}

FetchTransport::~FetchTransport() {
  stop();
}

void FetchTransport::send(ServicesRequest request, Answer answer) {
  static int lastId = 0;
  const int id = ++lastId;
  waiting()[id] = {live_, std::move(answer)};
  const std::string url = origin_ + request.target;
  startFetch(id, request.method.c_str(), url.c_str(), request.token.c_str(), request.contentType.c_str(),
             request.body.data(), static_cast<int>(request.body.size()),
             static_cast<int>(std::max(1.0, timeoutSeconds_ * 1000)));
}

void FetchTransport::later(double seconds, std::function<void()> task) {
  auto* owned = new Waiting{live_, [task = std::move(task)](ServicesResponse) { task(); }};
  emscripten_set_timeout(
      [](void* p) {
        // Takes ownership back, so the task is freed even when the transport was stopped.
        std::unique_ptr<Waiting> due(static_cast<Waiting*>(p));
        if (*due->live) due->answer({});
      },
      std::max(0.0, seconds) * 1000, owned);
}

void FetchTransport::stop() {
  *live_ = false;
}

}  // namespace ll

// The page's fetch has answered request `id`; its bytes wait to be taken.
extern "C" EMSCRIPTEN_KEEPALIVE void llFetchAnswered(int id, int status, int length, double retryAfter) {
  using namespace ll;
  ServicesResponse response;
  response.status = status;
  response.retryAfter = retryAfter;
  response.body.resize(static_cast<size_t>(std::max(length, 0)));
  // Taken before the lookup, so the page's copy is released even if no entry is found.
  takeFetched(id, response.body.data());
  const auto found = waiting().find(id);
  if (found == waiting().end()) return;
  // Moved out and erased before the callback runs, since the callback may call send() and change
  // the map.
  Waiting request = std::move(found->second);
  waiting().erase(found);
  if (*request.live) request.answer(std::move(response));
}
