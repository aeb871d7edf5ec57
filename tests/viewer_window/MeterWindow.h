#pragma once
// The window tests' common ground: one simulated meter per test suite, and each test in a fresh
// working folder holding a settings file that points the window at the meter's port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "DevsimLine.h"
#include "Kivrussian.h"
#include "Main.h"
#include "ScopeGuard.h"

namespace meterwindow {

namespace fs = std::filesystem;

class MeterWindowTest : public ::testing::Test {
 protected:
  // The window speaks Russian, as the program does; the tests after this one do not.
  sysutils::ScopeGuard<void (*)()> english_{[] { KivSetEnglish(); }};
  // Address 1: a seven-channel meter with three short volumes (4, 5, 6); 3: silent.
  static void SetUpTestSuite() {
    line_ = new testline::DevsimProcess();
    ASSERT_TRUE(line_->Start({"--baud", "115200", "--slave", "1,type=10,seed=7,volumes=3,pages=2,first=4,mask=31",
                              "--slave", "3,silent"}))
        << line_->Error();
  }
  static void TearDownTestSuite() {
    delete line_;
    line_ = nullptr;
  }
  void SetUp() override {
    char pattern[] = "/tmp/ostrilo-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    home_ = fs::current_path();
    // Chart layouts live in the current directory.
    fs::current_path(dir_);
    std::ofstream(dir_ / "Ostrilo.ini") << "[Сеть]\nНомер порта=" << line_->Com()
                                       << "\nСкорость обмена=115200\nБит данных=8\nЧётность=0\nСтоп бит=0\n";
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  std::unique_ptr<TFormMain> OpenWindow() { return std::make_unique<TFormMain>((dir_ / "Ostrilo.ini").string()); }

  static inline testline::DevsimProcess* line_ = nullptr;
  fs::path dir_, home_;
};

}  // namespace meterwindow
