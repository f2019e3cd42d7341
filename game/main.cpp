// The game's entry point: run from the repository root, where Assets/ lives.
// The command line is ignored. The engine gets the game's hooks and the editor.
#include <memory>

#include "editor/Editor.h"
#include "engine/core/Application.h"
#include "game/states/GameStateTable.h"

int main() { return ENGINE::RunGame(GAME::EngineHooks(), std::make_unique<ENGINE::Editor>()); }
