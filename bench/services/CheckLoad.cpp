// CheckLoad — a load of checked submissions for a running `lumberlanes serve`: one recorded game submitted
// GAMES times (each its own submission) by up to ten players at once, then every submission followed
// until it is verified or rejected. Prints what was checked (games, frames, game time, verified and
// rejected) and how fast: games a second, and a second per core when the server's cores are named.
// Loopback only; bounded by --games and --max-seconds. Run by bench/services/checks.sh.
// Usage: ll_check_load --port N --replay FILE [--games 300] [--players 10] [--cores N] [--server-pid PID]
//                      [--max-seconds 300]
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/replay/ReplayFile.h"

namespace {

constexpr const char* kBoard = "leaderboard-the-best-woodcutters";
using Clock = std::chrono::steady_clock;

struct Options {
  int port = 0, games = 300, players = 10, cores = 0, serverPid = 0;
  double maxSeconds = 300;
  std::string replay;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--port")
      o.port = std::atoi(value.c_str());
    else if (flag == "--replay")
      o.replay = value;
    else if (flag == "--games")
      o.games = std::atoi(value.c_str());
    else if (flag == "--players")
      o.players = std::atoi(value.c_str());
    else if (flag == "--cores")
      o.cores = std::atoi(value.c_str());
    else if (flag == "--server-pid")
      o.serverPid = std::atoi(value.c_str());
    else if (flag == "--max-seconds")
      o.maxSeconds = std::atof(value.c_str());
    else
      return false;
  }
  return o.port > 0 && !o.replay.empty() && o.games > 0 && o.players > 0 && o.maxSeconds > 0;
}

// The CPU seconds a process has used (user and system), from /proc; 0 when it cannot be read.
double cpuSeconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (pid <= 0 || close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());  // utime, stime
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string randomUuid(std::mt19937_64& random) {
  const uint64_t a = random(), b = random();
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-8%03x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                static_cast<unsigned>(b >> 48 & 0xfff),
                static_cast<unsigned long long>(b & 0xffffffffffffull));
  return text;
}

// Waits as the server asks (Retry-After), a little when it does not say.
void backOff(const httplib::Result& r) {
  const double seconds =
      r && r->has_header("Retry-After") ? std::atof(r->get_header_value("Retry-After").c_str()) : 0.05;
  std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 5.0)));
}

bool busy(const httplib::Result& r) {
  return !r || r->status == 429 || r->status == 503;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: ll_check_load --port N --replay FILE [--games N] [--players N] [--cores N] "
                 "[--server-pid PID] [--max-seconds S]\n");
    return 2;
  }
  std::ifstream file(o.replay, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const ll::ReplayFile::Decoded decoded = ll::ReplayFile::decode(bytes);
  if (decoded.fault != ll::ReplayFile::Decoded::kNone) {
    std::fprintf(stderr, "%s: %s\n", o.replay.c_str(), decoded.error.c_str());
    return 2;
  }
  const ll::ReplayResult& game = decoded.replay.result;
  std::printf("game: %u frames, %.1f s of play, score %d, %zu bytes\n", game.frames, game.seconds, game.score,
              bytes.size());
  const auto until = Clock::now() + std::chrono::duration<double>(o.maxSeconds);
  const auto late = [&] { return Clock::now() > until; };

  httplib::Client client("127.0.0.1", o.port);
  client.set_read_timeout(30);
  std::vector<std::string> tokens;
  while (static_cast<int>(tokens.size()) < o.players && !late()) {
    const httplib::Result r = client.Post("/v1/players", "", "application/json");
    if (busy(r)) {
      backOff(r);
      continue;
    }
    if (r->status != 201) {
      std::fprintf(stderr, "a new player was answered %d: %s\n", r->status, r->body.c_str());
      return 1;
    }
    tokens.push_back(nlohmann::json::parse(r->body).at("token").get<std::string>());
  }
  if (late()) return std::fprintf(stderr, "no players in time\n"), 1;

  std::mt19937_64 random(std::random_device{}());
  std::vector<std::string> ids(static_cast<size_t>(o.games));
  for (std::string& id : ids) id = randomUuid(random);
  const double cpuBefore = cpuSeconds(o.serverPid);
  const auto began = Clock::now();
  // One sender per player, each sending every players-th submission, again while the server is busy.
  std::atomic<int> refused{0}, retries{0};
  std::vector<std::thread> senders;
  for (size_t p = 0; p < tokens.size(); ++p)
    senders.emplace_back([&, p] {
      httplib::Client sender("127.0.0.1", o.port);
      sender.set_read_timeout(30);
      const httplib::Headers auth = {{"Authorization", "Bearer " + tokens[p]}};
      for (size_t i = p; i < ids.size() && !late(); i += tokens.size()) {
        const std::string target = "/v1/scores?leaderboard=" + std::string(kBoard) +
                                   "&score=" + std::to_string(game.score) + "&submission=" + ids[i];
        for (;;) {
          const httplib::Result r = sender.Post(target, auth, bytes, "application/octet-stream");
          if (!busy(r)) {
            if (r->status != 202 && r->status != 200) ++refused;
            break;
          }
          ++retries;
          backOff(r);
          if (late()) break;
        }
      }
    });
  for (std::thread& t : senders) t.join();
  const double sent = std::chrono::duration<double>(Clock::now() - began).count();

  // Followed in the order sent: by the time the first is settled most of the rest are too.
  int verified = 0, rejected = 0, polls = 0;
  std::string reason;
  for (const std::string& id : ids) {
    for (; !late(); std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
      ++polls;
      const httplib::Result r = client.Get("/v1/scores/" + id);
      if (!r || r->status != 200) continue;
      const nlohmann::json status = nlohmann::json::parse(r->body);
      const std::string word = status.value("status", "");
      if (word == "pending") continue;
      if (word == "verified") ++verified;
      if (word == "rejected") {
        ++rejected;
        if (reason.empty()) reason = status.value("reason", "");
      }
      break;
    }
  }
  const double wall = std::chrono::duration<double>(Clock::now() - began).count();
  const double cpu = cpuSeconds(o.serverPid) - cpuBefore;
  const int checked = verified + rejected;
  std::printf("submitted %d in %.2f s (%d refused, %d retries after 429/503), %d polls\n", o.games, sent,
              refused.load(), retries.load(), polls);
  std::printf("checked %d games in %.2f s: %d verified, %d rejected%s%s\n", checked, wall, verified, rejected,
              reason.empty() ? "" : ", first reason: ", reason.c_str());
  std::printf("frames checked: %llu (%.0f minutes of play)\n",
              static_cast<unsigned long long>(game.frames) * static_cast<unsigned long long>(checked),
              game.seconds * checked / 60);
  std::printf("checked games/s: %.1f\n", checked / wall);
  if (o.cores > 0)
    std::printf("checked games/s per core (%d cores): %.1f\n", o.cores, checked / wall / o.cores);
  if (cpu > 0) std::printf("server CPU: %.2f s, %.1f checked games per CPU-second\n", cpu, checked / cpu);
  return checked == o.games && !late() ? 0 : 1;
}
