#!/usr/bin/env python3
"""Loopback OAuth 2.0 token-info endpoint for Dovecot's oauth2 passdb in the IMAP tests.

GET /tokeninfo?access_token=T answers 200 with the token's user when T is listed in
<dir>/tokens (lines "token user"), else 401. Writes its port to <dir>/token-port.
"""
import http.server
import json
import os
import sys
import urllib.parse

DIR = sys.argv[1]


def tokens():
    with open(os.path.join(DIR, "tokens"), encoding="utf-8") as f:
        return dict(line.split() for line in f if line.strip())


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        query = urllib.parse.urlparse(self.path).query
        token = urllib.parse.parse_qs(query).get("access_token", [""])[0]
        header = self.headers.get("Authorization", "")
        if not token and header.startswith("Bearer "):
            token = header[len("Bearer "):]
        user = tokens().get(token)
        if user:
            body, status = {"email": user, "active": True}, 200
        else:
            body, status = {"error": "invalid_token"}, 401
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(os.path.join(DIR, "token-port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(DIR, "token-port.tmp"), os.path.join(DIR, "token-port"))
server.serve_forever()
