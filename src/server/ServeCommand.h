// ServeCommand — `lumberlanes serve`: the game-services server on SQLite or PostgreSQL until stopped.
#pragma once
#include <string>
#include <vector>

namespace ll {

int runServe(const std::vector<std::string>& args);

}  // namespace ll
