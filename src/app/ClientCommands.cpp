// ClientCommands — the console commands that read and steer the stand-in ad network and
// game-services client, so scripts decide every outcome.
#include "app/ClientCommands.h"

#include <cmath>
#include <cstdint>

#include "platform/headless/HeadlessRunner.h"
#include "platform/standin/StandInAdNetwork.h"
#include "platform/standin/StandInGameServices.h"

namespace ll {

namespace {

// "" from a client means done; anything else is its reason for refusing.
Json done(const std::string& refusal) {
  // Throwing here lets a handler finish with `return done(...)`: a refusal leaves as the reply's
  // error, and the ok reply is built only when the client accepted.
  if (!refusal.empty()) throw ConsoleError(refusal);
  return okReply();
}

// Matches the exact word, so "OK" is refused where "ok" is expected. It reads args[i] without
// checking the count itself, so the command's minArgs in kCommands has to cover index i.
bool choice(const Args& args, size_t i, const char* yes, const char* no) {
  if (args[i] != yes && args[i] != no)
    throw ConsoleError(std::string("give ") + yes + " or " + no + ", not \"" + args[i] + "\"");
  return args[i] == yes;
}

// ---- ads

Json runAds(ConsoleContext& context, const Args&) {
  Json list = Json::array();
  for (const StandInAdInfo& ad : context.runner.ads().ads())
    list.push_back(Json{{"id", ad.id},
                        {"kind", ad.kind},
                        {"placement", ad.placement},
                        {"state", ad.state},
                        {"childDirected", ad.childDirectedSet ? Json(ad.childDirected) : Json(nullptr)}});
  Json reply = okReply();
  reply["ads"] = std::move(list);
  return reply;
}

Json runAdsMode(ConsoleContext& context, const Args& args) {
  context.runner.ads().setAuto(choice(args, 0, "auto", "manual"));
  return okReply();
}

Json runAdsLoad(ConsoleContext& context, const Args& args) {
  const int id = static_cast<int>(args.integer(0, "ID", 1, INT32_MAX));
  const bool ok = choice(args, 1, "ok", "fail");
  if (ok && args.size() > 2) throw ConsoleError("usage: ads load ID ok (a message goes only with fail)");
  return done(context.runner.ads().resolveLoad(id, ok, ok ? std::string() : args.rest(2)));
}

Json runAdsWatch(ConsoleContext& context, const Args&) {
  return done(context.runner.ads().watch());
}

Json runAdsClose(ConsoleContext& context, const Args&) {
  return done(context.runner.ads().close());
}

Json runAdsShowFail(ConsoleContext& context, const Args& args) {
  const bool on = choice(args, 0, "on", "off");
  if (!on && args.size() > 1) throw ConsoleError("usage: ads showfail off (a message goes only with on)");
  context.runner.ads().setShowFailure(on ? std::optional<std::string>(args.rest(1)) : std::nullopt);
  return okReply();
}

// ---- services

// Whole values (scores, 100 percent) are written as integers.
Json reportValue(double value) {
  // 1200.0 becomes 1200, while 99.5 stays a double. Below 9e15 a double still holds whole numbers
  // exactly and fits int64_t; NaN fails the first test and infinity the second, so neither reaches
  // the cast.
  if (std::trunc(value) == value && std::fabs(value) < 9e15) return static_cast<int64_t>(value);
  return value;
}

Json runServices(ConsoleContext& context, const Args&) {
  StandInGameServices& services = context.runner.services();
  Json reports = Json::array();
  for (const StandInGameServices::Report& report : services.takeReports())
    reports.push_back(Json{{"kind", report.kind}, {"id", report.id}, {"value", reportValue(report.value)}});
  Json reply = okReply();
  reply["signedIn"] = services.signedIn();
  reply["signins"] = services.signins();
  reply["reports"] = std::move(reports);
  reply["leaderboardShown"] = services.leaderboardShown();
  return reply;
}

Json runServicesSignIn(ConsoleContext& context, const Args& args) {
  context.runner.services().setSignInResult(choice(args, 0, "ok", "fail"));
  return okReply();
}

Json runServicesReports(ConsoleContext& context, const Args& args) {
  context.runner.services().setReportResult(choice(args, 0, "ok", "fail"));
  return okReply();
}

// The two numbers bound the words after the command's own: "ads load 3 ok" counts 2. Handlers
// index their arguments relying on that minimum, so one that reads a further argument
// unconditionally needs it raised here.
const Command kCommands[] = {
    {"ads", "ads", "lists every ad object of this process: id, kind, placement, state, childDirected", 0, 0,
     runAds},
    {"ads mode", "ads mode auto|manual",
     "auto: every load succeeds on the next frame; manual: scripts resolve each", 1, 1, runAdsMode},
    {"ads load", "ads load ID ok | ads load ID fail MESSAGE",
     "resolves a pending load (notified on the next frame)", 2, kRestOfLine, runAdsLoad},
    {"ads watch", "ads watch", "the showing ad is watched to the end: reward earned, then closed", 0, 0,
     runAdsWatch},
    {"ads close", "ads close", "the showing ad is closed early: closed only", 0, 0, runAdsClose},
    {"ads showfail", "ads showfail on MESSAGE | ads showfail off", "the next shows fail with that message", 1,
     kRestOfLine, runAdsShowFail},
    {"services", "services",
     "the services client: signedIn, signins, reports since the last call, leaderboardShown", 0, 0,
     runServices},
    {"services signin", "services signin ok|fail", "how the next sign-in attempts resolve", 1, 1,
     runServicesSignIn},
    {"services reports", "services reports ok|fail", "how later reports resolve", 1, 1, runServicesReports},
};

}  // namespace

std::span<const Command> clientCommands() {
  // The span views an array with static storage, so it stays valid for the whole run.
  return kCommands;
}

}  // namespace ll
