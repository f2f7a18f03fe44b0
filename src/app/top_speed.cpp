#include "app/top_speed.h"
