#include <cstdio>

int main()
{
    std::puts("Mivorel: the main window is not built yet.");
    return 0;
}
