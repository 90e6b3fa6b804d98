#!/usr/bin/env python3
"""Serves the web build's page on 127.0.0.1, cross-origin isolated (the game's threads need it).
   scripts/web-serve.py [folder] [port]     (default build-web/www, 8080; port 0 picks a free one)
   MARVASK_WEB_SLOW=BYTES sends the packed content at BYTES per second (to see the loading bar)."""
import functools
import http.server
import os
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm',
                      '.webmanifest': 'application/manifest+json', '.js': 'text/javascript'}

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass

    def copyfile(self, source, outputfile):
        rate = int(os.environ.get('MARVASK_WEB_SLOW', '0'))
        if not rate or not self.path.split('?')[0].endswith('.data'):
            return super().copyfile(source, outputfile)
        chunk = max(1, rate // 10)
        while True:
            block = source.read(chunk)
            if not block:
                return
            outputfile.write(block)
            time.sleep(0.1)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else 'build-web/www'
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder))
    print(f'serving {folder} on http://127.0.0.1:{server.server_address[1]}/', flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
