// The main of every test program that links a chart library: the program registers the chart
// library it links (and those below it) before the first test, as the viewer does at start-up,
// and takes everything out again after the last. The build names the library's functions.
#include <gtest/gtest.h>

#include KIVGRAF_UNITS_HEADER

int main(int argc, char** argv) {
  KIVGRAF_REGISTER();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  KIVGRAF_UNREGISTER();
  return result;
}
