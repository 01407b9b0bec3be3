// Built against zenod_link alone: the dialogs sit above the link.
#include "dialogs/exchange_dialog.h"
