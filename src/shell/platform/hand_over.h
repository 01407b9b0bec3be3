#pragma once
// A second start of the configurator hands its project to the running copy:
// the running copy listens on a local socket (a named pipe on Windows) that
// only its own user can reach, the second start connects, sends the project's
// absolute path (hand_over_message.h) and ends.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace zenod {

class HandOverServer : public QObject {
    Q_OBJECT
public:
    explicit HandOverServer(QObject* parent = nullptr);
    ~HandOverServer() override;

    // Listens at `address` (handOverAddress). The caller holds the
    // single-instance guard, so an address left behind by a copy that
    // ended abruptly is taken over. False when this build or the system
    // cannot listen: second starts then end without handing over.
    bool listen(const QString& address);

signals:
    // A second start asked for the window; `path` is the project it names,
    // empty when it named none.
    void handedOver(const QString& path);

private:
    void acceptConnections();

    QLocalServer* server_ = nullptr;
    // The Windows build's named pipe (hand_over_win.cpp), a child of this.
    class Pipe;
    Pipe* pipe_ = nullptr;
};

// Sends `absolutePath` (empty: only bring the window forward) to the copy
// listening at `address`; a copy that is still starting is given a few
// seconds to begin listening. False when no copy took the message.
bool handOverToRunningCopy(const QString& address, const QString& absolutePath);

}  // namespace zenod
