#!/usr/bin/env python3
"""Serves the page's site on 127.0.0.1 with the headers its host should send:
a policy that no other site may frame the page (a policy in a meta tag cannot
say that) and no guessing of content types.

    scripts/serve-site.py SITE_DIR [PORT]     (PORT 0: any free port)
"""
import functools
import http.server
import sys

HEADERS = {
    'Content-Security-Policy': "frame-ancestors 'none'",
    'X-Content-Type-Options': 'nosniff',
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.js': 'text/javascript',
        '.wasm': 'application/wasm',
    }

    def end_headers(self):
        for name, value in HEADERS.items():
            self.send_header(name, value)
        super().end_headers()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(f'usage: {sys.argv[0]} SITE_DIR [PORT]')
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    handler = functools.partial(Handler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'serving on http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)',
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
