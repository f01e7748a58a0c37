// DesktopOptions — the command line of the desktop window.
#include "platform/desktop/DesktopOptions.h"

#include <cstdio>

#include "platform/common/OptionParser.h"
#include "platform/common/ServicesNetwork.h"

namespace ll {

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
  char x = 0;
  int end = 0;
  // sscanf does not count %n, so a full match returns 3. The end position must then equal the
  // text's length, which refuses trailing characters: 540x960px stops at 7 of 9.
  if (std::sscanf(text.c_str(), "%d%c%d%n", &w, &x, &h, &end) != 3 || (x != 'x' && x != 'X')) return false;
  return static_cast<size_t>(end) == text.size() && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

}  // namespace

std::string DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out) {
  out = DesktopOptions{};
  // Needed because 0 is both the default of `after` and a value that may be given, so the number
  // alone cannot show that --after was used.
  bool afterGiven = false;
  OptionParser parser;
  parser.text("--scene", out.scene);
  parser.text("--prefs", out.prefs);
  parser.text("--script", out.script);
  parser.text("--screenshot", out.screenshot);
  parser.flag("--fullscreen", out.fullscreen);
  parser.flag("--verbose", out.verbose);
  parser.text("--services", out.services);
  parser.value("--size", "WIDTHxHEIGHT from 64x64 to 16384x16384, like 540x960",
               [&out](const std::string& v) { return parseSize(v, out.width, out.height); });
  parser.value("--after", "a number of seconds", [&](const std::string& v) {
    afterGiven = true;
    return OptionParser::readNumber(v, out.after) && out.after >= 0 && out.after < 1e6;
  });
  if (std::string error = parser.parse(args); !error.empty()) return error;
  if (afterGiven && out.screenshot.empty()) return "--after goes with --screenshot FILE";
  if (out.services.empty()) return "";
  // The address is checked before the network, so a malformed one gets its own message even in a
  // build that has no network client.
  if (std::string problem = serverAddressProblem(out.services); !problem.empty()) return problem;
  if (!servicesNetwork()) return "this build has no network client, so --services cannot be used";
  return "";
}

}  // namespace ll
