// The game's entry point: run from the repository root, where Assets/ lives.
// The command line is ignored.
#include "engine/core/Application.h"

int main() { return ENGINE::RunGame(); }
