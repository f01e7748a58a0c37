// ServicesNetwork — how this build reaches a services server.
#include "platform/common/ServicesNetwork.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace ll {

namespace {

ServicesNetwork& network() {
  // Built on first use, so a call made during static initialisation still finds it; until a maker
  // is set it is empty and tests false.
  static ServicesNetwork theNetwork;
  return theNetwork;
}

}  // namespace

void setServicesNetwork(ServicesNetwork maker) {
  network() = std::move(maker);
}

const ServicesNetwork& servicesNetwork() {
  return network();
}

std::string serverAddressProblem(const std::string& url) {
  const std::string problem =
      "\"" + url + "\" is not a server's address (http://HOST:PORT, with nothing after the port)";
  // Both the length of the prefix to cut off and a mark of the scheme: 0 for neither, 7 for plain
  // http in the last check.
  const size_t scheme = url.starts_with("http://") ? 7 : url.starts_with("https://") ? 8 : 0;
  if (scheme == 0) return problem;
  std::string_view rest = std::string_view(url).substr(scheme);
  if (rest.ends_with('/')) rest.remove_suffix(1);
  std::string_view host = rest, port;
  if (rest.starts_with('[')) {  // an IPv6 address
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) return problem;
    // The brackets keep the address's own colons apart from the port's: "[::1]:8080" gives host
    // "::1" and leaves ":8080".
    host = rest.substr(1, close - 1);
    rest.remove_prefix(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return problem;
    port = rest.empty() ? rest : rest.substr(1);
    if (host.empty() || host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
      return problem;
  } else {
    const size_t colon = rest.find(':');
    // Without a colon, find gives npos and substr takes the whole rest as the host.
    host = rest.substr(0, colon);
    port = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // A slash or an @ ahead of the port fails here, being outside the allowed characters.
    if (host.empty() || !std::all_of(host.begin(), host.end(),
                                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; }))
      return problem;
    if (colon != std::string_view::npos && port.empty()) return problem;
  }
  // At most five digits get past this, so stoi below can neither throw nor overflow; 99999 is then
  // refused by the range check. An empty port passes both.
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) return problem;
  if (!port.empty() && (std::stoi(std::string(port)) == 0 || std::stoi(std::string(port)) > 65535))
    return problem;
  // The account's token goes with every report: plain HTTP only where it never leaves the machine.
  const bool loopback = host == "localhost" || host.starts_with("127.") || host == "::1";
  if (scheme == 7 && !loopback)
    return "a server on another machine is reached over https (put TLS in front of it: docs/SERVICES.md), "
           "so the account's token never crosses a network in the clear";
  return "";
}

}  // namespace ll
