// The base of every persistent graphics object: the class library's
// TPersistent with its property tables.
#pragma once

#include "Classes.h"

using KivPersistent = TPersistent;
