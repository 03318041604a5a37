// A game file that reaches past the engine: the layering check must refuse it.
#include "engine/backend/Backend.h"
#include <SDL.h>
