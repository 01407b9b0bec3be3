/*
 * Carries a project path from a second start to the running copy over QLocalServer and
 * QLocalSocket. The listening side works from the event loop and gives each connection its own
 * HandOverReader, while the sending side blocks, with a time limit on each wait. The sender counts
 * the hand-over as done only when a "1" comes back, which the listener writes after the complete
 * message has passed the reader's checks.
 */
#include "hand_over.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <memory>

#include "hand_over_message.h"

namespace zenod {

namespace {

using namespace std::chrono_literals;

// A copy that holds the guard but is still building its window.
constexpr auto ListenerStartLimit = 5s;
constexpr auto ConnectAttemptPause = 100ms;
constexpr auto ConnectLimit = 1s;
// Applies twice, to the writing and then to the wait for the answer, so a stalled copy can hold
// the sender for about four seconds.
constexpr auto SendLimit = 2s;
// A peer that connects and then says nothing is dropped.
constexpr auto PeerSilenceLimit = 5s;

}  // namespace

HandOverServer::HandOverServer(QObject* parent) : QObject(parent) {}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::listen(const QString& address)
{
    if (address.isEmpty())
        return false;
    // A repeated call starts afresh; on the first one the pointer is null and delete does nothing.
    // Connections still open are the old server's children and go with it.
    delete server_;
    server_ = new QLocalServer(this);
    // Only the user who runs the configurator reaches its socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // On Unix a socket file left by a crashed copy would make listen() fail, so it is removed
    // first.
    QLocalServer::removeServer(address);
    if (!server_->listen(address))
        return false;
    connect(server_, &QLocalServer::newConnection, this, &HandOverServer::acceptConnections);
    return true;
}

void HandOverServer::acceptConnections()
{
    // One newConnection signal may stand for several waiting peers, so the queue is emptied.
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        auto reader = std::make_shared<HandOverReader>();
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        // The time runs from acceptance and is not renewed by arriving bytes, so half a message
        // does not hold the connection either. With peer as the context, the timer lapses if the
        // socket is deleted first.
        QTimer::singleShot(PeerSilenceLimit, peer, [peer] { peer->abort(); });
        connect(peer, &QLocalSocket::readyRead, this, [this, peer, reader] {
            const QByteArray bytes = peer->readAll();
            switch (reader->append(std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
            case HandOverReader::State::NeedMore: return;
            case HandOverReader::State::Damaged: peer->abort(); return;
            case HandOverReader::State::Complete:
                // The answer tells the second start that its message arrived.
                peer->write("1", 1);
                // Unlike abort(), this lets the pending answer go out before closing.
                peer->disconnectFromServer();
                emit handedOver(QString::fromStdString(reader->path()));
                return;
            }
        });
    }
}

bool handOverToRunningCopy(const QString& address, const QString& absolutePath)
{
    const auto message = handOverMessage(absolutePath.toStdString());
    if (!message || address.isEmpty())
        return false;
    const QDeadlineTimer listenerStart(ListenerStartLimit);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(address);
        if (socket.waitForConnected(int(std::chrono::milliseconds(ConnectLimit).count())))
            break;
        // Tested only after a failed attempt, so at least one is made and the last may end
        // somewhat past the limit.
        if (listenerStart.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(std::chrono::milliseconds(ConnectAttemptPause).count()));
    }
    socket.write(message->data(), qint64(message->size()));
    const int sendLimit = int(std::chrono::milliseconds(SendLimit).count());
    // waitForBytesWritten also returns false when nothing was left to write, so only bytes still
    // queued count as a failure.
    if (!socket.waitForBytesWritten(sendLimit) && socket.bytesToWrite() > 0)
        return false;
    // The running copy answers once it has the whole message.
    return socket.waitForReadyRead(sendLimit) && socket.read(1) == "1";
}

}  // namespace zenod
