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
//
// Process-wide settings a test pins are put back by a scoped object, never by hand:
// ScopedFormatSettings (number and date texts, FormatSettings.h), ScopedDefaultLocale (the
// default QLocale, below) and sysutils::ScopedAssign (any other global, ScopeGuard.h).
#pragma once

#include <QLocale>
#include <functional>

class QtTestSetUp {
 public:
  // setUp runs after the application is created, tearDown (if any) before it
  // is destroyed; several run in the order they were declared in (teardowns
  // in reverse).
  explicit QtTestSetUp(std::function<void()> setUp, std::function<void()> tearDown = {});
};

// Makes locale the default QLocale for its lifetime and puts the previous one back.
class ScopedDefaultLocale {
 public:
  explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedDefaultLocale() { QLocale::setDefault(FSaved); }
  ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
  ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

 private:
  QLocale FSaved;  // the default when constructed
};
