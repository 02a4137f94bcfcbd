// morvik-emu: runs the programs on a simulated device for a person.
#include <cstdio>

int main() {
    std::puts("morvik-emu: not yet");
    return 0;
}
