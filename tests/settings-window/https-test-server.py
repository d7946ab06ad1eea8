#!/usr/bin/env python3
"""A local HTTPS server for the update checker's tests.

    https-test-server.py <folder>

Makes a certificate authority and a certificate for 127.0.0.1 signed by it (openssl), then
serves HTTPS on a free loopback port. Writes <folder>/ca.pem and, once listening,
<folder>/port. Ends when its parent process ends or on SIGTERM. The paths it serves:

    /update/vyr.txt          a newer version with a download link and details
    /update-no-link/vyr.txt  a newer version without a link
    /same/vyr.txt            the current version (1.1.2)
    /older/vyr.txt           "1.1" (1.1.0: older)
    /no-dot/vyr.txt          "2"
    /html/vyr.txt            an HTML page whose second line holds a version
    /error/vyr.txt           status 500 with an update file as body
    /stall/vyr.txt           headers, then nothing until the client gives up
    /redirect-http/vyr.txt   a redirect to the same file over plain http
    /redirect-https/vyr.txt  a redirect to /update/vyr.txt over https
    anything else            404
"""

import http.server
import os
import ssl
import subprocess
import sys
import threading
import time

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, cwd=folder,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Vyr test CA",
        "-keyout", "ca.key", "-out", "ca.pem")
openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
        "-keyout", "server.key", "-out", "server.csr")
with open(os.path.join(folder, "san.ext"), "w") as ext:
    ext.write("subjectAltName=IP:127.0.0.1\n")
openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-days", "2", "-extfile", "san.ext", "-out", "server.pem")

FILES = {
    "/update/vyr.txt": "1.2.0\r\nhttps://orvane.audio/download/vyr-1.2.0\r\nFaster meters\r\nignored\r\n",
    "/update-no-link/vyr.txt": "1.2.0\n",
    "/same/vyr.txt": "1.1.2\n",
    "/older/vyr.txt": "1.1\n",
    "/no-dot/vyr.txt": "2\n",
    "/html/vyr.txt": "<!DOCTYPE html>\n1.2.0\n<p>Sign in to the network</p>\n",
}


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body, headers=()):
        data = body.encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        port = self.server.server_address[1]
        if self.path in FILES:
            self.reply(200, FILES[self.path])
        elif self.path == "/error/vyr.txt":
            self.reply(500, "1.2.0\nhttps://orvane.audio/download\n")
        elif self.path == "/redirect-http/vyr.txt":
            self.reply(302, "", [("Location", "http://127.0.0.1:%d/update/vyr.txt" % port)])
        elif self.path == "/redirect-https/vyr.txt":
            self.reply(302, "", [("Location", "https://127.0.0.1:%d/update/vyr.txt" % port)])
        elif self.path == "/stall/vyr.txt":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.flush()
            time.sleep(60)
        else:
            self.reply(404, "not found")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
server.socket = context.wrap_socket(server.socket, server_side=True)

parent = os.getppid()


def end_with_parent():
    while os.getppid() == parent:
        time.sleep(0.2)
    os._exit(0)


threading.Thread(target=end_with_parent, daemon=True).start()
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
