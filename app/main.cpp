#include <cstdio>
int main() { std::puts("gobble"); return 0; }
