// Entry of the standalone game executable (filled in by the linker work).
int krandleStandaloneMain(int argc, char** argv) { return 0; }
