#include "FloatText.h"
