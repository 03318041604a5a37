#pragma once
// A low folder reaching up: the folder check must refuse it, and the cycle it closes.
#include "high/High.h"
