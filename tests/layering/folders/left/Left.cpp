// A peer including its neighbour's box instead of asking a port: refused.
#include "high/High.h"
#include "right/Right.h"
