// ServicesNetwork — how this build reaches a services server: the entry point that links a network (the
// desktop's HTTP library, the page's fetch) hands its transport maker in as the program starts.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/online/ServicesTransport.h"

namespace ll {

// A transport to the server at `url` ("" for the origin the page came from).
using ServicesNetwork = std::function<std::unique_ptr<ServicesTransport>(const std::string& url)>;

void setServicesNetwork(ServicesNetwork network);
// Empty when this build has no network: a server cannot be chosen.
const ServicesNetwork& servicesNetwork();

// "" when `url` names a server the way the command line takes one (https://HOST:PORT, or http:// for this
// machine's own loopback; the port optional, nothing after it), else what is wrong with it in one
// sentence.
std::string serverAddressProblem(const std::string& url);

}  // namespace ll
