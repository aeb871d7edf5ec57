// The base of the chart library's persistent formatting objects: the class
// library's TPersistent with its property tables.
#pragma once

#include "Classes.h"

using KivPersistent = TPersistent;
