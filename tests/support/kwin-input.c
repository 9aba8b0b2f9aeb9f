// Pointer and keyboard input for a headless KWin, through its fake-input protocol (KWin offers it
// only with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 in its environment). Commands on standard input:
//   move X Y          puts the pointer at X, Y (logical pixels of the layout)
//   down | up         presses or releases the left button
//   key CODE          presses and releases the key of evdev code CODE
//   keydown CODE | keyup CODE
// Prints "ready" once bound and "ok" after the compositor has handled each command.
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input *fake_input;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, version < 4 ? version : 4);
}
static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void) {
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "the compositor offers no fake input\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "inklift-tests", "end-to-end test input");
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        double x, y;
        unsigned code;
        if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else if (strncmp(line, "down", 4) == 0 || strncmp(line, "up", 2) == 0) {
            org_kde_kwin_fake_input_button(fake_input, BTN_LEFT, line[0] == 'd');
        } else if (sscanf(line, "keydown %u", &code) == 1 || sscanf(line, "keyup %u", &code) == 1) {
            org_kde_kwin_fake_input_keyboard_key(fake_input, code, line[3] == 'd');
        } else if (sscanf(line, "key %u", &code) == 1) {
            org_kde_kwin_fake_input_keyboard_key(fake_input, code, 1);
            org_kde_kwin_fake_input_keyboard_key(fake_input, code, 0);
        } else {
            printf("error: unknown command\n");
            fflush(stdout);
            continue;
        }
        if (wl_display_roundtrip(display) < 0)
            return 1;
        printf("ok\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
