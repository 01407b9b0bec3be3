// The timing is a pure function of what the project holds: it reads no file.
#include "project/traffic_file.h"
