// The Qt application every GUI test executable shares, created by a gtest
// environment before the first test and destroyed after the last: the
// offscreen platform, DejaVu Sans at 11 pixels as the application font so
// that text metrics do not move, and the user settings (QSettings, the XDG
// configuration folder) kept in a temporary folder that goes with the run.
//
// Link the object library ostrilo_qt_test_env into the test executable; its
// environment registers itself. An executable that needs more once the
// application exists declares a QtTestSetUp at namespace scope:
//
//   const QtTestSetUp kChartTexts([] { KivSetConstants(); });
#pragma once

#include <functional>

class QtTestSetUp {
 public:
  // setUp runs after the application is created, tearDown (if any) before it
  // is destroyed; several run in the order they were declared in (teardowns
  // in reverse).
  explicit QtTestSetUp(std::function<void()> setUp, std::function<void()> tearDown = {});
};
