// The game's entry point: run from the repository root, where Assets/ lives.
// The engine gets the game's hooks, the editor and the command line ("--editor"
// starts with the editor shown; other arguments are ignored).
#include <memory>

#include "editor/Editor.h"
#include "engine/core/Application.h"
#include "game/states/GameStateTable.h"

int main(int argc, char** argv)
{
    return ENGINE::RunGame(GAME::EngineHooks(), std::make_unique<ENGINE::Editor>(),
                           ENGINE::ParseCommandLine(argc, argv));
}
