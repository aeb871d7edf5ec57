"""The web server of the URL tests: serves a folder on 127.0.0.1 at a free port, prints
"PORT <n>" when it listens, and writes every request's path to a log file. A few paths are
made up: /redirect-file sends a 302 to file:///etc/passwd, /redirect?to=<path> a 302 to that
path, /big?size=<n> n bytes with their length, /stream?size=<n> n bytes without a length,
/status?code=<n> an error page with that status, /trickle?size=<n> n bytes announced and
sent one every tenth of a second, /silent?secs=<n> an answer only after n seconds."""
import http.server
import sys
import time
import urllib.parse


def main():
    root, log_path = sys.argv[1], sys.argv[2]
    log = open(log_path, "a", buffering=1)

    class Handler(http.server.SimpleHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def log_message(self, *args):
            pass

        def send_body(self, code, body, length=True):
            self.send_response(code)
            self.send_header("Content-Type", "application/octet-stream")
            if length:
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            else:
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                for i in range(0, len(body), 4096):
                    part = body[i:i + 4096]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
                self.wfile.write(b"0\r\n\r\n")

        def do_GET(self):
            log.write(self.path + "\n")
            url = urllib.parse.urlparse(self.path)
            query = urllib.parse.parse_qs(url.query)
            if url.path == "/redirect-file":
                self.send_response(302)
                self.send_header("Location", "file:///etc/passwd")
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif url.path == "/redirect":
                self.send_response(302)
                self.send_header("Location", query["to"][0])
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif url.path in ("/big", "/stream"):
                self.send_body(200, b"x" * int(query["size"][0]), url.path == "/big")
            elif url.path == "/trickle":
                size = int(query["size"][0])
                self.send_response(200)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                try:
                    for _ in range(size):
                        self.wfile.write(b"x")
                        self.wfile.flush()
                        time.sleep(0.1)
                except (BrokenPipeError, ConnectionResetError):
                    pass
            elif url.path == "/silent":
                time.sleep(float(query["secs"][0]))
                try:
                    self.send_body(200, b"late")
                except (BrokenPipeError, ConnectionResetError):
                    pass
            elif url.path == "/status":
                self.send_body(int(query["code"][0]), b"<html>error page</html>")
            else:
                super().do_GET()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
