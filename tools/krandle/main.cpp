// krandle: the developer's tool (build, bind, dump, run, symbols).
#include <cstdio>

int main(int argc, char** argv) {
  std::fprintf(stderr, "usage: krandle build|bind|dump|run|symbols ...\n");
  return 2;
}
