// Placeholder until the program's start-up exists.
#include <cstdio>
int main() {
    std::puts("Tervalonplan");
    return 0;
}
