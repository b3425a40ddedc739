#!/usr/bin/env python3
"""A local stand-in for the maker's version service, for tests and the demo.

HTTPS on 127.0.0.1 with a certificate from the test CA, plus a plain-HTTP port for the cases that
must be refused. Every answer is chosen by the request's own address, so parallel tests need no
shared state:

  POST /answer?version=V&updateurl=U   {"result":true,"version":V,"updateurl":U} (U may be left out)
  POST /refuse?message=M               {"result":false,"message":M}
  POST /raw?body=B                     B as it stands (bad JSON, wrong types)
  POST /echo                           {"result":false,"message":"<content type>|<body>"}
  *    /status/N                       status N with a valid newer answer
  *    /redirect?to=U                  302 to U
  *    /stall                          reads the request, then never answers
  *    /endless                        200 with an answer that never ends ({"result":true,... then padding)
  *    /trickle                        200 with a valid answer sent a byte every 0.2 s (about 30 s)
  GET  /files/NAME                     a file of the files folder
  GET  /quit                           ends the service

A third port speaks HTTPS with a certificate that no trusted CA issued, as an attacker would.

Usage: version_service.py --cert C --key K --untrusted-cert C --untrusted-key K --files DIR
                          --portfile F [--port P] [--lifetime S]
The port file receives "<https port> <http port> <untrusted port>" once all listen.
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse

NEWER = {"result": True, "version": "99.0", "updateurl": ""}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    files = "."

    def log_message(self, *args):
        pass

    def send(self, status, body, content_type="application/json", headers=()):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def route(self, body):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        path = url.path
        if path.startswith("/status/"):
            return self.send(int(path[len("/status/"):]), json.dumps(NEWER))
        if path == "/stall":
            return self.stall()
        if path == "/endless":
            return self.endless()
        if path == "/trickle":
            return self.trickle()
        if path == "/redirect":
            return self.send(302, "", "text/plain", [("Location", query.get("to", "/"))])
        if path == "/quit":
            self.send(200, "bye", "text/plain")
            threading.Thread(target=stop_all, daemon=True).start()
            return
        if self.command == "GET" and path.startswith("/files/"):
            name = os.path.basename(urllib.parse.unquote(path[len("/files/"):]))
            full = os.path.join(self.files, name)
            if not name or not os.path.isfile(full):
                return self.send(404, "<html><body>Not found</body></html>", "text/html")
            with open(full, "rb") as f:
                return self.send(200, f.read(), "application/octet-stream")
        if self.command != "POST":
            return self.send(405, "", "text/plain")
        if path == "/answer":
            answer = {"result": True, "version": query.get("version", "")}
            if "updateurl" in query:
                answer["updateurl"] = query["updateurl"]
            return self.send(200, json.dumps(answer))
        if path == "/refuse":
            return self.send(200, json.dumps({"result": False, "message": query.get("message", "")}))
        if path == "/raw":
            return self.send(200, query.get("body", ""))
        if path == "/echo":
            seen = self.headers.get("Content-Type", "") + "|" + body.decode("utf-8", "replace")
            return self.send(200, json.dumps({"result": False, "message": seen}))
        return self.send(404, "{}")

    def stall(self):
        # Until the client gives up and closes the connection.
        self.close_connection = True
        try:
            while self.connection.recv(1024):
                pass
        except OSError:
            pass

    def endless(self):
        self.close_connection = True
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Connection", "close")
        self.end_headers()
        pad = b" " * 65536
        try:
            self.wfile.write(b'{"result":true,"version":"99.0","padding":"')
            while True:
                self.wfile.write(pad)
        except OSError:
            pass

    def trickle(self):
        # Each byte comes well within any receive time-out; only a limit on the whole answer ends it.
        self.close_connection = True
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Connection", "close")
        self.end_headers()
        answer = b'{"result":true,"version":"99.0","padding":"' + b" " * 100 + b'"}'
        try:
            self.wfile.write(answer[:40])
            for i in range(40, len(answer)):
                self.wfile.flush()
                time.sleep(0.2)
                self.wfile.write(answer[i:i + 1])
        except OSError:
            pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        self.route(body)

    do_GET = do_POST = do_HEAD = handle_any


servers = []


def stop_all():
    for server in servers:
        server.shutdown()


def tls_server(port, cert, key):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--untrusted-cert", required=True)
    parser.add_argument("--untrusted-key", required=True)
    parser.add_argument("--files", required=True)
    parser.add_argument("--portfile", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--lifetime", type=float, default=1200)
    args = parser.parse_args()

    Handler.files = args.files
    secure = tls_server(args.port, args.cert, args.key)
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    untrusted = tls_server(0, args.untrusted_cert, args.untrusted_key)
    servers.extend([secure, plain, untrusted])

    ports = " ".join(str(server.server_address[1]) for server in servers)
    with open(args.portfile + ".tmp", "w") as f:
        f.write(ports)
    os.replace(args.portfile + ".tmp", args.portfile)
    print("version service on https://127.0.0.1:%s/" % ports.split()[0], flush=True)

    # A forgotten service stops by itself.
    threading.Timer(args.lifetime, stop_all).start()
    for server in (plain, untrusted):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    secure.serve_forever()
    os._exit(0)


if __name__ == "__main__":
    sys.exit(main())
