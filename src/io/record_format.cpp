#include "io/record_format.h"
