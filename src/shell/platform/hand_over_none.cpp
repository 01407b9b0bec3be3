// A build without Qt Network: a second start hands nothing over and ends, as
// the single-instance guard makes it.

#include "hand_over.h"

namespace zenod {

HandOverServer::HandOverServer(QObject* parent) : QObject(parent) {}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::listen(const QString&) { return false; }

void HandOverServer::acceptConnections() {}

bool handOverToRunningCopy(const QString&, const QString&) { return false; }

}  // namespace zenod
