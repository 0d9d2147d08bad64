// The game's data library linked alone (src/CMakeLists.txt): it builds only
// while nothing in the data calls a screen.
int main() { return 0; }
