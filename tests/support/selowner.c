/* Prints the owner of an X selection; exits 0 when it is owned. Readiness check of the test desktop. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>
int main(int argc, char **argv) {
    if (argc != 2) { fprintf(stderr, "usage: selowner SELECTION\n"); return 2; }
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 3;
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(argv[1]), argv[1]), NULL);
    if (!a) return 3;
    xcb_get_selection_owner_reply_t *o = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a->atom), NULL);
    if (!o) return 3;
    printf("0x%x\n", o->owner);
    int rc = o->owner ? 0 : 1;
    free(a); free(o); xcb_disconnect(c);
    return rc;
}
