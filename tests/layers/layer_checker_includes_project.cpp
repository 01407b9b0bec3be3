// Built against zenod_checker alone: the project format is not below it.
#include "project/project_format.h"
