#!/usr/bin/env python3
"""Loopback HTTP front of `openssl ts -reply` for the time-stamp tests."""
import base64
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

DIR = sys.argv[1]
LOCK = threading.Lock()
MAX_REQUEST = 64 * 1024
# The user and password pairs /auth accepts: the second holds every character a typed
# address might take for the end of its user information.
CREDENTIALS = (b"stamper:s3cret pw", b"stamper:Se,C/r@t:%zz")


def der(tag, content):
    n = len(content)
    if n < 128:
        length = bytes([n])
    else:
        b = n.to_bytes((n.bit_length() + 7) // 8, "big")
        length = bytes([0x80 | len(b)]) + b
    return bytes([tag]) + length + content


def refusal(text):
    status = der(0x02, b"\x02")
    free_text = der(0x30, der(0x0C, text.encode("utf-8")))
    return der(0x30, der(0x30, status + free_text))


def openssl_reply(query):
    with LOCK, tempfile.TemporaryDirectory(dir=DIR) as work:
        qpath = os.path.join(work, "q.tsq")
        rpath = os.path.join(work, "r.tsr")
        with open(qpath, "wb") as f:
            f.write(query)
        subprocess.run(
            ["openssl", "ts", "-reply", "-config", os.path.join(DIR, "tsa.cnf"),
             "-queryfile", qpath, "-out", rpath],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
        with open(rpath, "rb") as f:
            return f.read()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write("tsa: " + (fmt % args) + "\n")

    def send(self, code, body, content_type="application/timestamp-reply", extra=None):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        if length < 0 or length > MAX_REQUEST:
            self.send(413, b"", "text/plain")
            return
        query = self.rfile.read(length)
        if self.headers.get("Content-Type") != "application/timestamp-query":
            self.send(415, b"", "text/plain")
            return
        path = self.path
        if path == "/auth":
            expected = ["Basic " + base64.b64encode(pair).decode() for pair in CREDENTIALS]
            if self.headers.get("Authorization") not in expected:
                self.send(401, b"", "text/plain", {"WWW-Authenticate": 'Basic realm="tsa"'})
                return
            path = "/tsr"
        if path == "/refuse":
            self.send(200, refusal("request refused for testing"))
        elif path == "/garbage":
            self.send(200, b"this is not a time-stamp reply\n")
        elif path == "/huge":
            self.send(200, b"\x00" * (2 * 1024 * 1024))
        elif path == "/redirect":
            self.send(302, b"", "text/plain", {"Location": "/tsr"})
        elif path == "/redirect-https":
            # This server speaks no TLS: a client that follows fails in the handshake.
            port = self.server.server_address[1]
            self.send(307, b"moved", "text/plain", {"Location": "https://127.0.0.1:%d/tsr" % port})
        elif path in ("/tsr", "/slow", "/created"):
            try:
                reply = openssl_reply(query)
            except Exception as e:  # noqa: BLE001 - any failure is a 500 for the client
                sys.stderr.write("tsa: openssl failed: %s\n" % e)
                self.send(500, b"", "text/plain")
                return
            if path == "/slow":
                time.sleep(8)
            self.send(201 if path == "/created" else 200, reply)
        else:
            self.send(404, b"", "text/plain")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    port_file = os.path.join(DIR, "port")
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
