#include "io/line_input.h"
