// Built against zenod_checker alone: the plain C++ core has no Qt.
#include <QString>
