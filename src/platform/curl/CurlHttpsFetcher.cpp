/*
 * Runs each HTTP request as a libcurl transfer inside Qt's event loop, without blocking. libcurl
 * tells the Transfer which sockets and which time-out to wait for; notifiers and a timer do the
 * waiting and lead back to act, which lets libcurl move on and looks for the end. The header and
 * body callbacks enforce the request's size limits on the way. finish then turns the result into
 * an answer, calls the caller's function once and has the object deleted.
 */
#include "platform/curl/CurlHttpsFetcher.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <map>

namespace inklift {
namespace {

void initialiseCurl() {
    // A function-local static runs its initialiser once, even when several threads arrive
    // together, so later calls cost nothing.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    Q_UNUSED(initialised);
}

// One request: a multi handle with one transfer, its sockets watched by socket notifiers and its
// time-outs by a timer. Deleting it abandons the transfer and closes its connection.
class Transfer final : public QObject {
public:
    Transfer(const HttpsRequest &request, QObject *owner, std::function<void(const HttpsAnswer &)> done)
        : QObject(owner), m_request(request), m_done(std::move(done)), m_multi(curl_multi_init()),
          m_easy(curl_easy_init()) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Transfer::onSocket);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &Transfer::onTimer);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);

        // A request that starts on https may be redirected to https only, while one that starts on
        // http may move to either.
        const bool secure = request.url.scheme() == QLatin1String("https");
        curl_easy_setopt(m_easy, CURLOPT_URL, request.url.toEncoded().constData());
        curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(m_easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
        // Keeps libcurl from using signals for its time-outs, which would disturb a program with
        // several threads.
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        // A connection that failed half-way (a stalled handshake, say) must never carry a later
        // request, so none is kept or reused.
        curl_easy_setopt(m_easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
        // This can refuse a body by its announced length before it arrives; onBody counts what is
        // really delivered, after decompression.
        curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
        curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
        // libcurl writes here for as long as the handle lives, so the buffer is a member and the
        // handle is freed before it.
        curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorText);
        if (!request.extraCaCertificates.isEmpty())
            trustExtraAuthorities();
        // Added last, with the options and callbacks in place. libcurl then asks for a time-out
        // through onTimer, so the transfer starts from the event loop and not inside this
        // constructor.
        curl_multi_add_handle(m_multi, m_easy);
    }

    // libcurl wants the transfer taken out before either handle is freed. Its callbacks may still
    // run during this clean-up, which works because the members outlive the destructor's body.
    ~Transfer() override {
        curl_multi_remove_handle(m_multi, m_easy);
        curl_easy_cleanup(m_easy);
        curl_multi_cleanup(m_multi);
    }

private:
    // Which limit made a callback stop the transfer. libcurl reports both as the same write error,
    // so describe needs this to tell them apart.
    enum class Overflow { None, Body, Headers };

    // The system's authorities and the extra ones, as one bundle.
    void trustExtraAuthorities() {
        // The blob set below takes the place of the default bundle file, so that file's
        // certificates are read and put in front of the extra ones. The added newline keeps its
        // last line from running into the next certificate.
        char *systemBundle = nullptr;
        curl_easy_getinfo(m_easy, CURLINFO_CAINFO, &systemBundle);
        QByteArray bundle;
        if (systemBundle) {
            QFile file(QString::fromLocal8Bit(systemBundle));
            if (file.open(QIODevice::ReadOnly))
                bundle = file.readAll() + '\n';
        }
        bundle += m_request.extraCaCertificates.join('\n');
        // The bundle is a local variable, so libcurl is told to take its own copy.
        curl_blob blob{bundle.data(), size_t(bundle.size()), CURL_BLOB_COPY};
        curl_easy_setopt(m_easy, CURLOPT_CAINFO_BLOB, &blob);
    }

    static int onSocket(CURL *, curl_socket_t socket, int what, void *self, void *) {
        static_cast<Transfer *>(self)->watch(socket, what);
        return 0;
    }

    static int onTimer(CURLM *, long timeoutMs, void *self) {
        QTimer &timer = static_cast<Transfer *>(self)->m_timer;
        // A negative value means that no timer is wanted, and zero fires on the next turn of the
        // loop. The cap of a day, 86400000 ms, keeps a long value within the int that QTimer
        // takes.
        if (timeoutMs < 0)
            timer.stop();
        else
            timer.start(int(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
        return 0;
    }

    // The count is not reset between responses, so the headers of redirects add up: with a limit
    // of 1000, blocks of 600 and 500 bytes fail at 1100. Returning less than was delivered makes
    // libcurl abort the transfer.
    static size_t onHeader(char *, size_t size, size_t count, void *data) {
        auto *self = static_cast<Transfer *>(data);
        self->m_headerBytes += qint64(size * count);
        if (self->m_headerBytes > self->m_request.maxHeaderBytes) {
            self->m_overflow = Overflow::Headers;
            return 0;
        }
        return size * count;
    }

    static size_t onBody(char *bytes, size_t size, size_t count, void *data) {
        auto *self = static_cast<Transfer *>(data);
        self->m_bodyStarted = true;
        const qsizetype length = qsizetype(size * count);
        // Tested before appending, so m_body stays within the limit. With a limit of 100 and 90
        // bytes held, 10 more are accepted and 11 are refused.
        if (self->m_body.size() + length > self->m_request.maxBodyBytes) {
            self->m_overflow = Overflow::Body;
            return 0;
        }
        self->m_body.append(bytes, length);
        return size * count;
    }

    // The notifiers of one socket, null until that direction is first wanted. They are children of
    // the Transfer and go with it.
    struct Watch {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    // `what` is the complete set of directions wanted now, not a change to the last one, so both
    // notifiers are set on each call. On removal the entry is erased too, because the system may
    // give the same number to a later socket.
    void watch(curl_socket_t socket, int what) {
        Watch &watch = m_watches[socket];
        if (what == CURL_POLL_REMOVE) {
            drop(watch.read);
            drop(watch.write);
            m_watches.erase(socket);
            return;
        }
        setWatched(watch.read, socket, QSocketNotifier::Read, what == CURL_POLL_IN || what == CURL_POLL_INOUT,
                   CURL_CSELECT_IN);
        setWatched(watch.write, socket, QSocketNotifier::Write, what == CURL_POLL_OUT || what == CURL_POLL_INOUT,
                   CURL_CSELECT_OUT);
    }

    void setWatched(QSocketNotifier *&notifier, curl_socket_t socket, QSocketNotifier::Type type, bool wanted,
                    int event) {
        // An unwanted notifier is only switched off, since libcurl often switches between reading
        // and writing on the same socket.
        if (!wanted) {
            if (notifier)
                notifier->setEnabled(false);
            return;
        }
        if (!notifier) {
            notifier = new QSocketNotifier(socket, type, this);
            connect(notifier, &QSocketNotifier::activated, this, [this, socket, event] { act(socket, event); });
        }
        notifier->setEnabled(true);
    }

    // A notifier may be the one whose signal is being handled, so it goes on a later turn.
    static void drop(QSocketNotifier *&notifier) {
        if (!notifier)
            return;
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }

    void act(curl_socket_t socket, int events) {
        // The object lives on for a moment after finish, and a signal arriving then must not
        // report a second result.
        if (m_finished)
            return;
        int running = 0;
        curl_multi_socket_action(m_multi, socket, events, &running);
        int queued = 0;
        while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                finish(message->data.result);
                return;
            }
        }
    }

    // Ends the transfer, whether it succeeded or failed. A failed answer carries only the
    // description; a partly received body is not passed on.
    void finish(CURLcode result) {
        m_finished = true;
        m_timer.stop();
        for (auto &[socket, watch] : m_watches) {
            drop(watch.read);
            drop(watch.write);
        }
        HttpsAnswer answer;
        if (result == CURLE_OK)
            answer.body = m_body;
        else
            answer.failure = describe(result);
        // Detached first: `done` may delete the owner, which must not delete this object mid-call.
        setParent(nullptr);
        // Deletion waits for the event loop, so m_done stays valid while it runs below.
        deleteLater();
        m_done(answer);
    }

    // The request's own limits are looked at first, because libcurl's code for them would give
    // only a general message. Its own text serves for the remaining errors, the detailed one if it
    // wrote any.
    QString describe(CURLcode result) const {
        if (m_overflow == Overflow::Body || result == CURLE_FILESIZE_EXCEEDED)
            return QStringLiteral("The response is larger than %1 bytes.").arg(m_request.maxBodyBytes);
        // libcurl refuses a single header line longer than it accepts as running out of memory.
        const bool headerLineTooLong = result == CURLE_OUT_OF_MEMORY && !m_bodyStarted;
        if (m_overflow == Overflow::Headers || headerLineTooLong)
            return QStringLiteral("The response headers are larger than %1 bytes.").arg(m_request.maxHeaderBytes);
        if (result == CURLE_OPERATION_TIMEDOUT)
            return QStringLiteral("The request timed out after %1 ms.").arg(m_request.timeout.count());
        return QString::fromUtf8(m_errorText[0] ? m_errorText : curl_easy_strerror(result));
    }

    // A copy, since the callbacks read its limits long after get has returned.
    const HttpsRequest m_request;
    std::function<void(const HttpsAnswer &)> m_done;
    CURLM *m_multi;
    CURL *m_easy;
    QTimer m_timer;
    std::map<curl_socket_t, Watch> m_watches;
    QByteArray m_body;
    qint64 m_headerBytes = 0;
    Overflow m_overflow = Overflow::None;
    bool m_bodyStarted = false;
    bool m_finished = false;
    char m_errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace

// The new object is held by its owner and removes itself after answering. If the owner is deleted
// first, the transfer goes with it and `done` is not called.
void CurlHttpsFetcher::get(const HttpsRequest &request, QObject *owner, std::function<void(const HttpsAnswer &)> done) {
    initialiseCurl();
    new Transfer(request, owner, std::move(done));
}

}  // namespace inklift
