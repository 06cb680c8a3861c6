#include <cstdio>

int main() {
    std::puts("screw puzzle: the game is not built yet");
    return 0;
}
