#pragma once
// The runtime layer in one include: dates, rounding, number and date texts, code page 1251
// and settings files.
#include "Cp1251.h"
#include "DateText.h"
#include "DateTime.h"
#include "FloatText.h"
#include "FormatSettings.h"
#include "IniFiles.h"
#include "Numeric.h"
#include "SysErrors.h"
#include "Utf8.h"
