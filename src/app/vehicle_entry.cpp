#include "app/vehicle_entry.h"
