// The addresses `play --services` and `bot --services` take.
#include "platform/common/ServicesNetwork.h"

#include <gtest/gtest.h>

namespace ll::test {
namespace {

TEST(ServicesNetworkTest, AServerIsNamedByItsSchemeHostAndPortAndPlainHttpStaysOnThisMachine) {
  struct Case {
    const char* url;
    const char* problem;  // how the answer begins; "" for none
  };
  for (const Case& c : {
           // Plain http passes only for the loopback names here. The port may be absent and a lone
           // trailing slash is accepted, but "/v1", a colon with nothing after it, and 70000, past
           // the largest TCP port of 65535, are refused.
           Case{"http://127.0.0.1:8080", ""},
           Case{"http://localhost:8080/", ""},
           Case{"http://[::1]:8080", ""},
           Case{"https://games.example.org", ""},
           Case{"https://games.example.org:8443", ""},
           Case{"http://192.168.1.5:8080", "a server on another machine is reached over https"},
           Case{"127.0.0.1:8080", "\"127.0.0.1:8080\" is not a server's address"},
           Case{"ftp://127.0.0.1", "\"ftp://127.0.0.1\" is not"},
           Case{"http://127.0.0.1:8080/v1", "\"http://127.0.0.1:8080/v1\" is not"},
           Case{"http://127.0.0.1:", "\"http://127.0.0.1:\" is not"},
           Case{"http://127.0.0.1:70000", "\"http://127.0.0.1:70000\" is not"},
           Case{"http://host name", "\"http://host name\" is not"},
           Case{"http://[::1", "\"http://[::1\" is not"},
           Case{"", "\"\" is not"},
       }) {
    SCOPED_TRACE(c.url);
    const std::string problem = serverAddressProblem(c.url);
    // Expected texts are prefixes, so the rest of a message may change freely. The empty one needs
    // its own branch: starts_with("") is true of every string, so an address wrongly refused would
    // still pass.
    EXPECT_TRUE(std::string_view(c.problem).empty() ? problem.empty() : problem.starts_with(c.problem))
        << problem;
  }
}

}  // namespace
}  // namespace ll::test
