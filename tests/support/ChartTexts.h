#pragma once
// The chart library's texts, set once the application exists. Every file of a test executable
// that needs them includes this header; the one inline set-up serves them all.
#include "KivConst.h"
#include "QtTestEnv.h"

inline const QtTestSetUp kKivgrafTexts([] { KivSetConstants(); });
