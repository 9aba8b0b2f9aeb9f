/* A hostile owner of the X clipboard, for tests and the benchmark. It takes the CLIPBOARD
 * selection, offers image/png, prints "ready" once it owns it, and then, by MODE:
 *   silent       never answers a request
 *   endless-incr answers image/png with an incremental (INCR) transfer that never ends: each time
 *                the requestor takes a piece, the next 64 KiB follow
 *   stalled-incr starts an INCR transfer, sends one piece and then nothing more
 * It runs until it loses the selection or is ended. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

static xcb_atom_t intern(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), NULL);
    xcb_atom_t atom = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return atom;
}

static void notify(xcb_connection_t *c, const xcb_selection_request_event_t *req, xcb_atom_t property) {
    xcb_selection_notify_event_t n;
    memset(&n, 0, sizeof n);
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = req->time;
    n.requestor = req->requestor;
    n.selection = req->selection;
    n.target = req->target;
    n.property = property;
    xcb_send_event(c, 0, req->requestor, XCB_EVENT_MASK_NO_EVENT, (const char *)&n);
}

int main(int argc, char **argv) {
    if (argc != 2) { fprintf(stderr, "usage: clipboard-owner silent|endless-incr|stalled-incr\n"); return 2; }
    const char *mode = argv[1];
    int silent = strcmp(mode, "silent") == 0, stalled = strcmp(mode, "stalled-incr") == 0;
    if (!silent && !stalled && strcmp(mode, "endless-incr") != 0) { fprintf(stderr, "unknown mode %s\n", mode); return 2; }
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 3;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, NULL);
    xcb_atom_t clipboard = intern(c, "CLIPBOARD"), targets = intern(c, "TARGETS"), incr = intern(c, "INCR"),
               png = intern(c, "image/png");
    xcb_set_selection_owner(c, w, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *o = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), NULL);
    if (!o || o->owner != w) return 4;
    free(o);
    printf("ready\n");
    fflush(stdout);

    static char piece[64 * 1024];
    memset(piece, 'x', sizeof piece);
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    int pieces = 0;
    xcb_generic_event_t *e;
    while ((e = xcb_wait_for_event(c))) {
        switch (e->response_type & ~0x80) {
        case XCB_SELECTION_CLEAR:
            return 0;
        case XCB_SELECTION_REQUEST: {
            const xcb_selection_request_event_t *req = (const xcb_selection_request_event_t *)e;
            if (silent)
                break;
            xcb_atom_t prop = req->property ? req->property : req->target;
            if (req->target == targets) {
                xcb_atom_t offered[] = {targets, png};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, prop, XCB_ATOM_ATOM, 32, 2, offered);
                notify(c, req, prop);
            } else if (req->target == png) {
                uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, req->requestor, XCB_CW_EVENT_MASK, &events);
                uint32_t lowerBound = 1 << 20;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, prop, incr, 32, 1, &lowerBound);
                requestor = req->requestor;
                property = prop;
                pieces = 0;
                notify(c, req, prop);
            } else {
                notify(c, req, XCB_ATOM_NONE);
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const xcb_property_notify_event_t *p = (const xcb_property_notify_event_t *)e;
            /* The requestor deleted the property: it wants the next piece. */
            if (p->window != requestor || p->atom != property || p->state != XCB_PROPERTY_DELETE)
                break;
            if (stalled && pieces >= 1)
                break;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, png, 8, sizeof piece, piece);
            ++pieces;
            break;
        }
        default:
            break;
        }
        free(e);
        xcb_flush(c);
    }
    return 0;
}
