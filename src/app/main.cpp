#include <cstdio>

int main() {
    std::puts("sizeway");
    return 0;
}
