/*
 * Asks sway which output has the focus, over the local socket named by SWAYSOCK. The exchange is a
 * single blocking request and reply, and the first output marked as focused in the JSON gives the
 * name. Each failure on the way ends in an empty result, so callers have one case to handle.
 */
#include "platform/portal/FocusedOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QtEndian>

namespace inklift {
namespace {

constexpr int kTimeoutMs = 1000;
constexpr quint32 kGetOutputs = 3;
const QByteArray kMagic = QByteArrayLiteral("i3-ipc");

// One request of sway's IPC: the magic, the payload length and the message type (native byte
// order), then the payload; the reply has the same form.
QByteArray swayRequest(const QString &socketPath, quint32 type) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kTimeoutMs))
        return {};
    QByteArray request = kMagic;
    // A payload length of 0 and the type: with the 6 bytes of the magic, the whole request is 14
    // bytes.
    const quint32 header[2] = {0, type};
    request.append(reinterpret_cast<const char *>(header), sizeof header);
    socket.write(request);
    if (!socket.waitForBytesWritten(kTimeoutMs))
        return {};
    const qsizetype headerSize = kMagic.size() + qsizetype(sizeof header);
    QByteArray reply;
    // A local socket is a stream, so the reply may arrive in pieces and even the header can be
    // split.
    while (reply.size() < headerSize && socket.waitForReadyRead(kTimeoutMs))
        reply += socket.readAll();
    if (reply.size() < headerSize || !reply.startsWith(kMagic))
        return {};
    // The length lies at offset 6, which is not aligned for a 32-bit read.
    const quint32 length = qFromUnaligned<quint32>(reply.constData() + kMagic.size());
    // For a payload of 200 bytes this reads until 214 have arrived, or until a wait brings nothing
    // more.
    while (reply.size() < headerSize + qsizetype(length) && socket.waitForReadyRead(kTimeoutMs))
        reply += socket.readAll();
    if (reply.size() < headerSize + qsizetype(length))
        return {};
    return reply.mid(headerSize, length);
}

}  // namespace

QString focusedOutputName() {
    const QString swaySocket = qEnvironmentVariable("SWAYSOCK");
    if (swaySocket.isEmpty())
        return {};
    // An empty or unreadable reply parses to a null document, whose array is empty, so the loop is
    // skipped.
    const QJsonArray outputs = QJsonDocument::fromJson(swayRequest(swaySocket, kGetOutputs)).array();
    for (const QJsonValue &output : outputs) {
        if (output.toObject().value(QStringLiteral("focused")).toBool())
            return output.toObject().value(QStringLiteral("name")).toString();
    }
    return {};
}

}  // namespace inklift
