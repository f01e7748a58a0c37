// TestSupport — shared helpers for the tests: behaviour registration and temporary folders.
#pragma once
#include <string>

namespace ll::test {

// Registers every behaviour kind the tests use (the game's and the fixtures').
void registerAll();

// A fresh, empty folder under the system's temporary folder, removed at exit.
std::string tempDir(const std::string& label);

// The repository's own files, e.g. sourcePath("data/scenes/Game.json").
std::string sourcePath(const std::string& relative);

}  // namespace ll::test
