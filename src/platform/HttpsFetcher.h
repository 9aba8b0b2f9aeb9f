#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace inklift {

struct HttpsRequest {
    QUrl url;
    // The whole transfer, connecting included, ends as a failure after this time.
    std::chrono::milliseconds timeout{30000};
    // A body or a header block larger than these ends the transfer as a failure.
    qint64 maxBodyBytes = 0;
    qint64 maxHeaderBytes = 0;
    // PEM certificates trusted in addition to the system's authorities.
    QList<QByteArray> extraCaCertificates;
};

struct HttpsAnswer {
    // Set when the request failed: what went wrong, in one sentence.
    std::optional<QString> failure;
    // The body of the server's answer, whatever its HTTP status.
    QByteArray body;
};

// One GET at a time per call, each on a connection of its own that is closed afterwards.
class HttpsFetcher {
public:
    virtual ~HttpsFetcher() = default;
    // Starts the request and returns at once. `done` runs exactly once, on the thread of `owner`,
    // unless `owner` is destroyed first: the request is then abandoned and its connection closed.
    virtual void get(const HttpsRequest &request, QObject *owner, std::function<void(const HttpsAnswer &)> done) = 0;
};

}  // namespace inklift
