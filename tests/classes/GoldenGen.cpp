// Writes the streams of our own writer that the Free Pascal peer checks (golden/make_goldens.sh).
// Not a test: it only produces files.
#include <cstdio>
#include <string>

#include "Classes.h"
#include "TestTree.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: classes_golden_gen <data dir>\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/";
  try {
    TTestRootX x(nullptr);
    x.FillX();
    TFileStream xs(dir + "ours_x.bin", fmCreate);
    WriteComponent(xs, &x);

    for (const char* name : {"fpc_tree", "fpc_plain", "fpc_wide"}) {
      TFileStream in(dir + name + ".bin", fmOpenRead);
      TFileStream out(dir + "ours_" + std::string(name).substr(4) + ".txt", fmCreate);
      ObjectBinaryToText(in, out);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
