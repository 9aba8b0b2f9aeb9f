/*
 * Listens from construction on a port that the system picks, and url() builds the feed address
 * from that port. When a read from a connection holds the blank line that ends the HTTP headers,
 * answer() sends the body as it stands at that moment and closes the connection. A test can
 * therefore hand out the URL first and fill in the body later.
 */
#pragma once

// A release feed on 127.0.0.1 over plain HTTP, answering each request with `body`.

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace inklift::test {

class LocalFeedServer : public QObject {
public:
    LocalFeedServer() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    answer(socket);
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/releases.json").arg(m_server.serverPort())); }
    // A feed of one release.
    static QByteArray feedOf(const QString &version, const QString &notes, bool isRequired,
                             const QString &downloadURL = QStringLiteral("https://example.org/download")) {
        // The strings go into the JSON unescaped, so they must hold no double quote or backslash.
        // The single arg() call replaces all four markers in one pass, so a %1 inside the notes
        // stays as it is.
        return QStringLiteral(R"({"releases":[{"version":"%1","buildNumber":1,"downloadURL":"%2",)"
                              R"("releaseNotes":"%3","isRequired":%4}]})")
            .arg(version, downloadURL, notes, isRequired ? QStringLiteral("true") : QStringLiteral("false"))
            .toUtf8();
    }

    QByteArray body;

private:
    void answer(QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

}  // namespace inklift::test
