#!/usr/bin/env python3
"""A local cross-promotion feed for trying the game and taking its pictures: serves /tolvek/tolvek.xml with an
entry for app 7 and the two pictures it names, drawn here, on 127.0.0.1 only.

    python3 tools/feed_server.py [--port N]      (0, the default: a free port; the address is printed)
    ./build/src/app/boatgame --feed-base http://127.0.0.1:PORT
"""
import argparse
import http.server
import math
import struct
import sys
import zlib


def png(width, height, pixel):
    """An RGBA PNG of width x height from pixel(x, y) -> (r, g, b) or (r, g, b, a) in 0..1, top row first."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            c = tuple(pixel(x, y))
            rows += bytes(max(0, min(255, int(v * 255 + 0.5))) for v in (c + (1.0,))[:4])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def promo(x, y, w=440, h=250):
    """A sunset harbour: sky, sun, sea with a swell, a sailing boat and a lighthouse."""
    u, v = x / w, y / h
    horizon = 0.62
    if v < horizon:
        c = mix((0.98, 0.55, 0.30), (0.35, 0.20, 0.55), (horizon - v) / horizon)
        d = math.hypot(u - 0.70, (v - 0.50) * h / w)
        if d < 0.075:
            c = (1.0, 0.86, 0.45)
        elif d < 0.12:
            c = mix((1.0, 0.80, 0.40), c, (d - 0.075) / 0.045)
    else:
        swell = 0.012 * math.sin(u * 40 + v * 9)
        c = mix((0.10, 0.45, 0.62), (0.03, 0.18, 0.35), (v - horizon + swell) / (1 - horizon))
        if abs(u - 0.70) < 0.05 * (1 - (v - horizon) * 2) and int(y / 3) % 2 == 0:
            c = mix(c, (1.0, 0.75, 0.40), 0.55)
    # The boat: a hull on the water and a triangle of sail.
    bx, by = 0.36, 0.70
    if by - 0.035 < v < by and abs(u - bx) < 0.11 - (v - (by - 0.035)) * 1.2:
        c = (0.55, 0.12, 0.10)
    if by - 0.42 < v < by - 0.045 and bx - 0.005 < u < bx + 0.12 * (v - (by - 0.42)) / 0.375:
        c = (0.97, 0.95, 0.88)
    if by - 0.44 < v < by - 0.035 and abs(u - bx) < 0.004:
        c = (0.25, 0.15, 0.10)
    # A lighthouse on a rock at the left.
    if v > 0.55 and v < 0.64 and u < 0.12 - (v - 0.55) * 0.2:
        c = (0.18, 0.16, 0.20)
    if 0.28 < v < 0.56 and abs(u - 0.06) < 0.018 + (v - 0.28) * 0.03:
        c = (0.92, 0.92, 0.90) if int((v - 0.28) / 0.055) % 2 == 0 else (0.80, 0.15, 0.15)
    return c


def download_now(x, y, s=160):
    """A round badge with a fish, clear around it."""
    u, v = x / s - 0.5, y / s - 0.5
    r = math.hypot(u, v)
    if r > 0.5:
        return (0.10, 0.30, 0.50, 0.0)
    c = mix((0.20, 0.70, 0.95), (0.05, 0.35, 0.70), r * 2)
    if r > 0.45:
        c = (1.0, 0.80, 0.20)
    fx, fy = u + 0.05, v
    if (fx / 0.26) ** 2 + (fy / 0.14) ** 2 < 1:
        c = (1.0, 0.55, 0.15)
    if 0.18 < fx < 0.36 and abs(fy) < (fx - 0.18) * 0.9:
        c = (1.0, 0.55, 0.15)
    if math.hypot(fx + 0.14, fy + 0.03) < 0.03:
        c = (0.05, 0.05, 0.10)
    return c


def feed(base):
    entry = (f'<g7 imagep="{base}/promo.png" imagel="{base}/promo.png" linkto="https://example.com/harbour-lights" '
             f'ratetext="Enjoying the sea? Rate us five stars and get a new boat!" unlockmode="0" '
             f'downloadnow="{base}/downloadnow.png" downloadnow_goto="https://example.com/harbour-lights/download"/>')
    return f'<?xml version="1.0" encoding="utf-8"?>\n<tolvek>\n  <g3 linkto="https://example.com/other"/>\n  {entry}\n</tolvek>\n'.encode()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    pictures = {"/promo.png": png(440, 250, promo), "/downloadnow.png": png(160, 160, download_now)}

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            base = f"http://127.0.0.1:{self.server.server_address[1]}"
            body, kind = (feed(base), "text/xml") if self.path == "/tolvek/tolvek.xml" else (pictures.get(self.path), "image/png")
            if body is None:
                body, kind = b"<html><body>not here</body></html>", "text/html"
                self.send_response(404)
            else:
                self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, fmt, *values):
            sys.stderr.write("feed: " + fmt % values + "\n")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
