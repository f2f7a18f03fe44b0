#include "app/acceleration_run.h"
