// Built against zenod_model alone: the link is a higher layer.
#include "link/link.h"
