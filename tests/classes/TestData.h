#pragma once
// The stream files in data/ that the classes tests compare against.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// The whole content of data/<name>; an unreadable file fails the test that asks for it.
inline std::string ReadFile(const std::string& name) {
  std::ifstream f(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(f.good()) << name;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
