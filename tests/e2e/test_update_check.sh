#!/bin/bash
# The launch-time update check of the real app: it runs on the first launch and once a whole day
# has passed, not on a launch within a day; it records its time in the settings file; and it
# refuses a feed server whose certificate no trusted authority signed. The feed server is a TLS
# listener on the 127.0.0.1 feed URL of the test build (scripts/test), with a self-signed certificate.
source "$(dirname "$0")/lib.sh"

feed_url=$(sed -n 's/^INKLIFT_RELEASES_URL:STRING=//p' "$INKLIFT_BIN/../CMakeCache.txt")
[[ "$feed_url" =~ ^https://127\.0\.0\.1:([0-9]+)/ ]] ||
  skip_test "the build's feed URL ($feed_url) is not on 127.0.0.1; scripts/test builds with one"
port=${BASH_REMATCH[1]}
settings_file="$XDG_CONFIG_HOME/inklift/inklift.conf"
connections="$E2E_DIR/connections"
: >"$connections"

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 \
        -addext subjectAltName=IP:127.0.0.1 -keyout "$E2E_DIR/feed.key" -out "$E2E_DIR/feed.pem" 2>/dev/null
python3 - "$port" "$connections" "$E2E_DIR/feed.pem" "$E2E_DIR/feed.key" <<'PY' &
import socket, ssl, sys
port, log, cert, key = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", port))
server.listen(8)
open(log + ".ready", "w").close()
while True:
    connection, _ = server.accept()
    with open(log, "a") as f:
        f.write("connection\n")
    connection.settimeout(5)
    try:
        with context.wrap_socket(connection, server_side=True) as tls:
            tls.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n{\"releases\":[]}")
    except (ssl.SSLError, OSError):
        pass
    connection.close()
PY
E2E_PIDS+=("$!")
wait_until 10 test -e "$connections.ready" || { echo "the feed server did not start"; exit 1; }

connection_count() { wc -l <"$connections"; }
connections_are() { [ "$(connection_count)" -eq "$1" ]; }
connections_differ_from() { ! connections_are "$1"; }
stored_check() { sed -n 's/^lastUpdateCheck=//p' "$settings_file" 2>/dev/null; }
stored_in_iso_form() {
  [[ "$(stored_check)" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}(Z|[+-][0-9]{2}:[0-9]{2})$ ]]
}
store_check() {
  mkdir -p "$(dirname "$settings_file")"
  printf '[General]\nlastUpdateCheck=%s\n' "$1" >"$settings_file"
}
stored_after() { [[ "$(stored_check)" > "$1" ]]; }
failed_on_the_certificate() { wait_log "Update check failed: SSL certificate problem" && [ "$(count_log "Received update data")" -eq 0 ]; }

# First launch: never checked before.
rm -f "$settings_file"
app_start
check "the first launch checks the feed" wait_until 10 connections_are 1
check "the self-signed feed server is refused" failed_on_the_certificate
check "the check time is stored as ISO 8601 with its offset" wait_until 5 stored_in_iso_form
first_check=$(stored_check)
app_stop

# A launch within a day: no request. Nothing signals that a check was skipped, so after the app is
# up this waits a few seconds for a connection that must not come.
app_start
check "the app is up" wait_log "Screen recording permission granted"
no_request_for_3_s() { ! wait_until 3 connections_differ_from 1; }
check "a launch within a day makes no request" no_request_for_3_s
check "the stored check time is unchanged" test "$(stored_check)" = "$first_check"
app_stop

# Once a whole day has passed, and when the stored value is not a date-time with its zone, it checks again.
store_check "$(date -u -d '25 hours ago' +%Y-%m-%dT%H:%M:%S.000+00:00)"
app_start
check "a launch 25 hours later checks again" wait_until 10 connections_are 2
check "the new check time is stored" wait_until 5 stored_after "$first_check"
app_stop

store_check "2024-05-02"
app_start
check "a date without time and zone reads as no check" wait_until 10 connections_are 3
app_stop

finish
