// Built against zenod_sim_engine alone: the grids belong to the window.
#include "views/time_diagram.h"
