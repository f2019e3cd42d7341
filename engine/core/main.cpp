// The game's entry point: run from the repository root, where Assets/ lives.
#include <cstdio>

int main()
{
    std::puts("Marrowgale");
    return 0;
}
