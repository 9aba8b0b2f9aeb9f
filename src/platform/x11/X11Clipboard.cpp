/*
 * Fetches an image from the X11 clipboard without blocking on the program that owns it. A read
 * first asks the owner which types it offers, picks one that can be decoded, then asks for the
 * selection again in that type. The data comes back either whole in one window property or as a
 * series of pieces through that same property. Whatever the outcome, image bytes or a message, it
 * passes through one function that reports it a single time. State moves forward only on X events
 * or timers, so the calling thread needs a running Qt event loop.
 */
#include "platform/x11/X11Clipboard.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace inklift {
namespace {

// Why no image was read, as the notification says it: in the interface's language.
struct ClipboardTexts {
    // SelectionReader has no Q_OBJECT, so its inherited tr() would look the texts up under
    // QObject's context; this gives them one of their own.
    Q_DECLARE_TR_FUNCTIONS(inklift::Clipboard)
};

constexpr uint32_t kPieceWords = 256 * 1024;  // a property is read 1 MiB at a time
constexpr int kMaxTargets = 1024;

// xcb allocates replies and events with malloc, so they must be released with free, not delete.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// One read of the clipboard's image, as the requestor of the selection conversions the ICCCM
// describes (the incremental INCR transfer included), on an X connection of its own whose events
// reach it through the event loop. It deletes itself once `done` has been called.
class SelectionReader : public QObject {
public:
    // `decodable` is the set of MIME types accepted; its order does not matter, as the owner's
    // order decides.
    SelectionReader(X11Clipboard::Limits limits, QStringList decodable, std::function<void(Clipboard::ImageRead)> done)
        : m_limits(limits), m_decodable(std::move(decodable)), m_done(std::move(done)) {}
    ~SelectionReader() override {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // destructor still disconnects it.
    void start() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            finish(ClipboardTexts::tr("The clipboard could not be read: there is no connection to the X server."));
            return;
        }
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // Property changes must be selected for the pieces of an incremental transfer to be
        // noticed. SelectionNotify arrives without any mask.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // The window is never mapped; it only receives the answers and holds the property they are
        // written to.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        m_clipboard = atom("CLIPBOARD");
        m_targets = atom("TARGETS");
        m_incr = atom("INCR");
        m_property = atom("INKLIFT_CLIPBOARD");

        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SelectionReader::handleEvents);
        m_answerTimer.setSingleShot(true);
        connect(&m_answerTimer, &QTimer::timeout, this, [this] {
            finish(m_incremental ? ClipboardTexts::tr("The program that holds the clipboard stopped sending its image.")
                                 : ClipboardTexts::tr("The program that holds the clipboard did not answer."));
        });
        // Limits the whole read, while m_answerTimer restarts with each request and piece. An
        // owner that keeps sending slowly is therefore still cut off here. With `this` as context,
        // the call is dropped if the reader is gone first.
        QTimer::singleShot(m_limits.readTimeout, this, [this] {
            finish(ClipboardTexts::tr("The program that holds the clipboard took more than %1 s to send its image.")
                       .arg(m_limits.readTimeout.count() / 1000));
        });
        ask(m_targets);
    }

private:
    xcb_atom_t atom(const char *name) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Sets m_asked before the request goes out, since answered() compares it with the event.
    // Without the flush the request could stay in xcb's buffer and the owner would never see it.
    void ask(xcb_atom_t target) {
        m_asked = target;
        xcb_convert_selection(m_connection, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        m_answerTimer.start(m_limits.answerTimeout);
    }

    void handleEvents() {
        // Polls until nothing is left: waiting for a reply inside a handler can move events from
        // the socket into xcb's queue, and the notifier would not fire again for those.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const Reply<xcb_generic_event_t> owned(event);
            // The top bit marks events sent by another client, as the owner's SelectionNotify is;
            // it is masked off so that both kinds match.
            switch (event->response_type & ~0x80) {
            case XCB_SELECTION_NOTIFY:
                answered(*reinterpret_cast<xcb_selection_notify_event_t *>(event));
                break;
            case XCB_PROPERTY_NOTIFY:
                propertyChanged(*reinterpret_cast<xcb_property_notify_event_t *>(event));
                break;
            default:
                break;
            }
            // The reader is only scheduled for deletion at this point, so its members can still be
            // read, but no further event may be handled.
            if (m_finished)
                return;
        }
        if (xcb_connection_has_error(m_connection))
            finish(ClipboardTexts::tr("The clipboard could not be read: the connection to the X server was lost."));
    }

    void answered(const xcb_selection_notify_event_t &event) {
        // Skips an answer to a request other than the latest, and any answer once pieces are being
        // sent.
        if (event.requestor != m_window || event.target != m_asked || m_incremental)
            return;
        m_answerTimer.stop();
        // No property means that the owner refused the type or that the clipboard has no owner.
        if (event.property == XCB_ATOM_NONE) {
            finish(ClipboardTexts::tr("The clipboard holds no image."));
            return;
        }
        if (m_asked == m_targets) {
            chooseImageType();
            return;
        }
        xcb_atom_t type = XCB_ATOM_NONE;
        std::optional<QByteArray> value = takeProperty(&type);
        if (!value)
            return;
        if (type != m_incr) {
            finish(EncodedImage{*value, m_mimeType});
            return;
        }
        // Deleting the property (done by reading it) asks for the first piece.
        m_incremental = true;
        m_answerTimer.start(m_limits.answerTimeout);
    }

    void propertyChanged(const xcb_property_notify_event_t &event) {
        // Deletions raise this event too, including those made by takeProperty(), so only new
        // values count. Values written before the transfer became incremental are left to
        // answered().
        if (!m_incremental || event.window != m_window || event.atom != m_property ||
            event.state != XCB_PROPERTY_NEW_VALUE)
            return;
        std::optional<QByteArray> piece = takeProperty(nullptr);
        if (!piece)
            return;
        // An empty piece is how the owner marks the end of an incremental transfer.
        if (piece->isEmpty()) {
            finish(EncodedImage{m_pieces.join(), m_mimeType});
            return;
        }
        m_pieces.append(*std::move(piece));
        m_answerTimer.start(m_limits.answerTimeout);
    }

    // The first offered type that decodes as an image.
    void chooseImageType() {
        const std::optional<QByteArray> atoms = takeProperty(nullptr);
        if (!atoms)
            return;
        const auto *offered = reinterpret_cast<const xcb_atom_t *>(atoms->constData());
        const int count = std::min<int>(int(atoms->size() / sizeof(xcb_atom_t)), kMaxTargets);
        std::vector<xcb_get_atom_name_cookie_t> cookies;
        // All names are requested before the first reply is awaited, which costs about one round
        // trip instead of one for each type.
        for (int i = 0; i < count; ++i)
            cookies.push_back(xcb_get_atom_name(m_connection, offered[i]));
        std::optional<xcb_atom_t> chosen;
        for (int i = 0; i < count; ++i) {
            Reply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(m_connection, cookies[size_t(i)], nullptr));
            // The loop goes on after a choice so that the remaining replies are collected and
            // freed.
            if (!name || chosen)
                continue;
            const QString type = QString::fromLatin1(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
            if (m_decodable.contains(type)) {
                chosen = offered[i];
                m_mimeType = type;
            }
        }
        if (!chosen) {
            finish(ClipboardTexts::tr("The clipboard holds no image."));
            return;
        }
        ask(*chosen);
    }

    // Reads the whole property and deletes it, or ends the read when it would take more bytes
    // than are left.
    std::optional<QByteArray> takeProperty(xcb_atom_t *type) {
        QByteArray value;
        // The offset counts 4-byte words. The server deletes the property only with the read that
        // leaves no bytes after it: 2.5 MiB takes reads at 0, 262144 and 524288, and the third
        // deletes it.
        for (uint32_t offset = 0;;) {
            Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                m_connection,
                xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, offset, kPieceWords),
                nullptr));
            if (!reply) {
                finish(ClipboardTexts::tr("The clipboard could not be read: the X server refused the transfer."));
                return std::nullopt;
            }
            if (type)
                *type = reply->type;
            const int length = xcb_get_property_value_length(reply.get());
            // The total runs over the whole read, type list and all pieces included, so many small
            // pieces cannot pass the limit together.
            m_received += length;
            if (m_received > m_limits.maxBytes) {
                finish(ClipboardTexts::tr("The clipboard image is larger than %1 MiB.").arg(m_limits.maxBytes >> 20));
                return std::nullopt;
            }
            value.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
            if (reply->bytes_after == 0)
                return value;
            offset += kPieceWords;
        }
    }

    // Later calls do nothing, so a timer that fires after the result has no effect. Deletion is
    // deferred because callers further up the stack, such as handleEvents(), still use the object.
    void finish(Clipboard::ImageRead result) {
        if (m_finished)
            return;
        m_finished = true;
        m_answerTimer.stop();
        if (m_notifier)
            m_notifier->setEnabled(false);
        m_pieces.clear();
        m_done(std::move(result));
        deleteLater();
    }

    X11Clipboard::Limits m_limits;
    QStringList m_decodable;
    std::function<void(Clipboard::ImageRead)> m_done;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    xcb_atom_t m_asked = XCB_ATOM_NONE;
    QString m_mimeType;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_answerTimer;
    bool m_incremental = false;
    bool m_finished = false;
    qint64 m_received = 0;
    QByteArrayList m_pieces;
};

}  // namespace

void X11Clipboard::readImage(std::function<void(ImageRead)> done) {
    auto *reader = new SelectionReader(m_limits, decodableMimeTypes(), std::move(done));
    // Started on a later turn of the loop, so `done` never runs before this returns.
    QMetaObject::invokeMethod(reader, &SelectionReader::start, Qt::QueuedConnection);
}

}  // namespace inklift
