/* A second X client for the hot-key tests.
 *   grabkey hold KEYSYM MODMASK...   grabs the key with each modifier mask, prints "held" and keeps
 *                                    the grabs until it is killed
 *   grabkey probe KEYSYM MODMASK...  prints how many of the masks another client holds (0: all free)
 * KEYSYM is a keysym name ("c"), MODMASK an X modifier mask such as 0x41 (Mod4 + Shift). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon.h>

int main(int argc, char **argv) {
    if (argc < 4 || (strcmp(argv[1], "hold") != 0 && strcmp(argv[1], "probe") != 0)) {
        fprintf(stderr, "usage: grabkey hold|probe KEYSYM MODMASK...\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(connection))
        return 3;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t *keycodes = xcb_key_symbols_get_keycode(symbols, xkb_keysym_from_name(argv[2], 0));
    if (!keycodes || !keycodes[0]) {
        fprintf(stderr, "no key for %s\n", argv[2]);
        return 4;
    }
    int taken = 0;
    for (int i = 3; i < argc; ++i) {
        uint16_t modifiers = (uint16_t)strtoul(argv[i], NULL, 0);
        xcb_generic_error_t *error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 0, root, modifiers, keycodes[0], XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
        if (error) {
            ++taken;
            free(error);
        } else if (strcmp(argv[1], "probe") == 0) {
            xcb_ungrab_key(connection, keycodes[0], root, modifiers);
        }
    }
    if (strcmp(argv[1], "probe") == 0) {
        printf("%d\n", taken);
        xcb_disconnect(connection);
        return 0;
    }
    if (taken) {
        fprintf(stderr, "could not grab %d of the combinations\n", taken);
        return 5;
    }
    printf("held\n");
    fflush(stdout);
    xcb_generic_event_t *event;
    while ((event = xcb_wait_for_event(connection)))
        free(event);
    return 0;
}
