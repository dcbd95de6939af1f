#include <cstdio>

int main() {
    std::puts("sprintline-race: headless races arrive with the race loop.");
    return 0;
}
