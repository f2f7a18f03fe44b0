#include "io/fd_record_target.h"
