#!/usr/bin/env python3
"""Measures a 32-bit float WAV (plain or extensible, as Ardour writes it): prints one JSON line
with the format, the frame count and, per channel, the peak, the RMS level in dBFS and whether
any sample is not finite. Exits 1 when the file is not a 32-bit float WAV."""
import json
import math
import struct
import sys

WAVE_FORMAT_IEEE_FLOAT = 3
WAVE_FORMAT_EXTENSIBLE = 0xFFFE


def chunks(data):
    pos = 12
    while pos + 8 <= len(data):
        tag, size = struct.unpack_from("<4sI", data, pos)
        yield tag, data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)


def measure(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF/WAVE file")
    fmt = samples = None
    for tag, body in chunks(data):
        if tag == b"fmt ":
            fmt = body
        elif tag == b"data":
            samples = body
    if fmt is None or samples is None:
        raise ValueError("missing fmt or data chunk")
    tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", fmt, 0)
    if tag == WAVE_FORMAT_EXTENSIBLE and len(fmt) >= 26:
        tag = struct.unpack_from("<H", fmt, 24)[0]
    if tag != WAVE_FORMAT_IEEE_FLOAT or bits != 32 or channels < 1:
        raise ValueError(f"not 32-bit float (format {tag}, {bits} bits)")
    frames = len(samples) // (4 * channels)
    values = struct.unpack_from(f"<{frames * channels}f", samples, 0)
    result = {"rate": rate, "channels": channels, "frames": frames, "peak": [], "rms_db": [], "non_finite": []}
    for c in range(channels):
        ch = values[c::channels]
        finite = [v for v in ch if math.isfinite(v)]
        result["non_finite"].append(len(ch) - len(finite))
        result["peak"].append(max((abs(v) for v in finite), default=0.0))
        mean_square = sum(v * v for v in finite) / max(1, len(finite))
        result["rms_db"].append(10 * math.log10(mean_square) if mean_square > 0 else -999.0)
    return result


if __name__ == "__main__":
    try:
        print(json.dumps(measure(sys.argv[1])))
    except (OSError, ValueError, struct.error) as e:
        print(f"measure_wav: {sys.argv[1] if len(sys.argv) > 1 else '?'}: {e}", file=sys.stderr)
        sys.exit(1)
