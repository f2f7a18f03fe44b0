#include "io/printer.h"
