#include "io/fatal_report.h"
