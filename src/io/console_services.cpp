#include "io/console_services.h"
