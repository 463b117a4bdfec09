// krandle-runtime: the standalone game executable. It runs the module attached to its own file.
int krandleStandaloneMain(int argc, char** argv);

int main(int argc, char** argv) { return krandleStandaloneMain(argc, argv); }
