#!/usr/bin/env python3
"""HTTP and HTTPS test server for the HTTP client's tests; listens on 127.0.0.1 only.

Usage: tls_test_server.py FOLDER

Makes a test CA and certificates in FOLDER with openssl, opens its listeners on ports that the
system chooses, prints one line

    ready plain=P tls=P wrongname=P stranger=P mute=P ca=PATH

and serves until its standard input closes (the test program ended, however it ended) or its
lifetime runs out. Listeners: "plain" speaks HTTP, "tls" HTTPS with a certificate for localhost
and 127.0.0.1 from the CA, "wrongname" HTTPS with a certificate from the CA for another name,
"stranger" HTTPS with a certificate from a CA nobody trusts, "mute" accepts and never answers. The paths that the listeners serve are listed in respond().
"""

import os
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

HOST = "127.0.0.1"
LIFETIME_SECONDS = 300  # a backstop should the test program's end go unnoticed
SOCKET_TIMEOUT_SECONDS = 30
MAX_HEAD_BYTES = 65536
TRICKLE_INTERVAL_SECONDS = 0.1  # 10 bytes a second: slow, yet never a stall

OPENSSL_CONFIG = """
[req]
distinguished_name = dn
prompt = no
[dn]
CN = unused
[ca]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[leaf_local]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost,IP:127.0.0.1
[leaf_elsewhere]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:elsewhere.invalid
"""


def openssl(config, *args):
    subprocess.run(["openssl", "req", "-config", config, "-x509", "-nodes", "-days", "2",
                    "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", *args],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_certificates(folder):
    """Returns the trusted CA's file and the (certificate, key) file pairs of the listeners."""
    os.makedirs(folder, exist_ok=True)
    config = os.path.join(folder, "openssl.cnf")
    with open(config, "w") as out:
        out.write(OPENSSL_CONFIG)

    def path(name):
        return os.path.join(folder, name)

    def make_ca(name):
        openssl(config, "-extensions", "ca", "-subj", f"/CN=Ulvaren {name} CA",
                "-keyout", path(name + "-ca.key"), "-out", path(name + "-ca.pem"))

    def make_leaf(name, ca, section):
        openssl(config, "-extensions", section, "-subj", f"/CN={name}",
                "-CA", path(ca + "-ca.pem"), "-CAkey", path(ca + "-ca.key"),
                "-keyout", path(name + ".key"), "-out", path(name + ".pem"))
        return path(name + ".pem"), path(name + ".key")

    make_ca("test")
    make_ca("stranger")
    leaves = {
        "tls": make_leaf("local", "test", "leaf_local"),
        "wrongname": make_leaf("elsewhere", "test", "leaf_elsewhere"),
        "stranger": make_leaf("stranger", "stranger", "leaf_local"),
    }
    return path("test-ca.pem"), leaves


class Counters:
    def __init__(self):
        self.lock = threading.Lock()
        self.connections = 0
        self.redirect_target_hits = 0

    def add(self, name):
        with self.lock:
            setattr(self, name, getattr(self, name) + 1)

    def text(self):
        with self.lock:
            return f"connections={self.connections} redirect_target_hits={self.redirect_target_hits}"


COUNTERS = Counters()


def pattern(size):
    """The body of /reply: every byte value in turn, so any decoding or cut shows."""
    return bytes(i % 256 for i in range(size))


def read_head(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        if len(data) > MAX_HEAD_BYTES:
            return None
        piece = conn.recv(4096)
        if not piece:
            return None
        data += piece
        if not data[:1].isupper():  # not HTTP (a TLS handshake, say): hang up as a real server would
            return None
    return data.split(b"\r\n\r\n", 1)[0].decode("latin-1")


def response(status, body=b"", headers=()):
    head = [f"HTTP/1.1 {status} Status {status}", "Connection: close"]
    head += [f"{name}: {value}" for name, value in headers]
    if not any(name == "Transfer-Encoding" for name, _ in headers):
        head.append(f"Content-Length: {len(body)}")
    return ("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + body


def chunked(body, chunk_bytes=4096):
    pieces = [b"%x\r\n%s\r\n" % (len(body[i:i + chunk_bytes]), body[i:i + chunk_bytes])
              for i in range(0, len(body), chunk_bytes)]
    return b"".join(pieces) + b"0\r\n\r\n"


def wait_for_close(conn):
    try:
        while conn.recv(4096):
            pass
    except OSError:
        pass


def reply(query):
    """/reply?status=S&size=N[&chunked=1][&retry=V][&encoding=E]: a body of N pattern bytes."""
    status = int(query.get("status", ["200"])[0])
    body = pattern(int(query.get("size", ["0"])[0]))
    headers = []
    for value in query.get("retry", []):
        headers.append(("Retry-After", value))
    for value in query.get("encoding", []):
        headers.append(("Content-Encoding", value))
    if query.get("chunked") == ["1"]:
        headers.append(("Transfer-Encoding", "chunked"))
        return response(status, chunked(body), headers)
    return response(status, body, headers)


def respond(conn, head):
    request_line, _, header_text = head.partition("\r\n")
    parts = request_line.split(" ")
    if len(parts) != 3:
        conn.sendall(response(400))
        return
    method, target, _ = parts
    if method != "GET":
        conn.sendall(response(405, b"only GET"))
        return
    if not target.startswith("/"):  # a proxy request: the client was sent here by a proxy setting
        conn.sendall(response(200, b"proxied " + target.encode("utf-8", "surrogateescape")))
        return
    url = urllib.parse.urlsplit(target)
    query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
    if url.path == "/json":
        conn.sendall(response(200, b'{"version":"1.2.3"}', [("Content-Type", "application/json")]))
    elif url.path == "/reply":
        conn.sendall(reply(query))
    elif url.path == "/text":  # /text?body=B: B as a JSON document (the update check's feed)
        body = query.get("body", [""])[0].encode("utf-8")
        conn.sendall(response(200, body, [("Content-Type", "application/json")]))
    elif url.path == "/redirect":
        conn.sendall(response(302, b"moved", [("Location", "/redirect-target")]))
    elif url.path == "/redirect-target":
        COUNTERS.add("redirect_target_hits")
        conn.sendall(response(200, b"arrived"))
    elif url.path == "/echo":
        conn.sendall(response(200, header_text.replace("\r\n", "\n").encode("latin-1")))
    elif url.path == "/set-cookie":
        conn.sendall(response(200, b"cookie set", [("Set-Cookie", "session=abc; Path=/")]))
    elif url.path.startswith("/any/"):
        conn.sendall(response(200, b"any"))
    elif url.path == "/stats":
        conn.sendall(response(200, COUNTERS.text().encode()))
    elif url.path == "/stall":
        wait_for_close(conn)
    elif url.path == "/trickle":
        size = int(query.get("size", ["1000"])[0])
        conn.sendall(b"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: %d\r\n\r\n" % size)
        for _ in range(size):
            conn.sendall(b"x")
            time.sleep(TRICKLE_INTERVAL_SECONDS)
    else:
        conn.sendall(response(404, b"not found"))


def serve_connection(conn, context):
    try:
        conn.settimeout(SOCKET_TIMEOUT_SECONDS)
        if context is not None:
            conn = context.wrap_socket(conn, server_side=True)
        head = read_head(conn)
        if head is not None:
            respond(conn, head)
    except (OSError, ValueError):
        pass  # clients that reject a certificate or give up early are part of the tests
    finally:
        conn.close()


def listen():
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind((HOST, 0))
    sock.listen(64)
    return sock


def accept_loop(sock, context):
    while True:
        conn, _ = sock.accept()
        COUNTERS.add("connections")
        threading.Thread(target=serve_connection, args=(conn, context), daemon=True).start()


def mute_loop(sock):
    held = []  # kept open, never read: the client waits for a handshake or an answer
    while True:
        conn, _ = sock.accept()
        COUNTERS.add("connections")
        held.append(conn)


def tls_context(certificate, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    return context


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tls_test_server.py FOLDER")
    try:
        ca, leaves = make_certificates(sys.argv[1])
    except (OSError, subprocess.CalledProcessError) as error:
        detail = getattr(error, "stderr", b"") or b""
        sys.exit(f"cannot make the test certificates: {error} {detail.decode(errors='replace')}")

    ports = {}
    for name in ("plain", "tls", "wrongname", "stranger", "mute"):
        sock = listen()
        ports[name] = sock.getsockname()[1]
        if name == "mute":
            loop, args = mute_loop, (sock,)
        else:
            loop, args = accept_loop, (sock, tls_context(*leaves[name]) if name in leaves else None)
        threading.Thread(target=loop, args=args, daemon=True).start()

    threading.Timer(LIFETIME_SECONDS, os._exit, (0,)).start()
    print("ready " + " ".join(f"{name}={port}" for name, port in ports.items()) + f" ca={ca}",
          flush=True)
    sys.stdin.buffer.read()
    os._exit(0)


if __name__ == "__main__":
    main()
