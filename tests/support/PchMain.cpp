// Holds the precompiled headers the test executables share; never run.
int main() { return 0; }
