#include "io/list_parser.h"
