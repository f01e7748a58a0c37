// WebServices — whether the page plays with a server's boards: when the origin that served the page is a
// `lumberlanes serve` (it answers /v1/health), the services client is that server's; anywhere else
// (a plain static host, a file) the stand-in's. The one place the page decides it.
#pragma once
#include <functional>

namespace ll {

class WebServices {
 public:
  // Asks the origin, and calls `then` once, on the page's loop, with whether a server answered there.
  // Hands the build its network (`setServicesNetwork`) first.
  static void probe(std::function<void(bool server)> then);
};

}  // namespace ll
