"""Bytes of the game-server transport, written from the protocol's description
alone (zlib's CRC-32, the cryptography package's AES), so that it can check
the client's own implementation instead of repeating it.

Layers of one message, sender side:
  record   = 6 u32 header words (word 1 = message id) + u32 length + data
  payload  = encrypt stage over (compress stage over the record); each stage is
             a 16-byte stage header {flags, original length, 0, 0} + u32 m + m bytes
  chunks   = the payload cut into pieces of at most MAX_CHUNK bytes
  frame    = u32 L + 52-byte frame header + u32 n + chunk, L = 56 + n
All integers are u32 little-endian.
"""

import struct
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

MAX_CHUNK = 4000
FRAME_HEADER = 52
FRAME_MESSAGE = 1
FRAME_REPLY = 2
CODEC_AES = 0x100
CODEC_ZLIB = 0x400
EVENT_CLOSED = 1
EVENT_ERROR = 2

# Offsets inside the frame header (from the byte after L).
_TYPE, _CHUNK_SERIAL, _CRC_FLAG, _CRC = 0, 4, 8, 12
_MESSAGE_SERIAL, _INDEX, _LAST, _REPLY_EXPECTED = 24, 28, 32, 40


class WireError(Exception):
    """Bytes that break the protocol."""


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def read_u32(data, offset):
    if offset + 4 > len(data):
        raise WireError("u32 at %d past the end (%d bytes)" % (offset, len(data)))
    return struct.unpack_from("<I", data, offset)[0]


# --- message record ---------------------------------------------------------

def record(message_id, body, header=None):
    words = list(header) if header else [0, message_id, 0, 0, 0, 0]
    words[1] = message_id
    return struct.pack("<6I", *words) + u32(len(body)) + bytes(body)


def parse_record(data):
    """(header words, body) of a decoded record."""
    if len(data) < 28:
        raise WireError("record of %d bytes" % len(data))
    words = struct.unpack_from("<6I", data, 0)
    length = struct.unpack_from("<i", data, 24)[0]
    if length < 0 or length > len(data) - 28:
        raise WireError("record data length %d with %d bytes left" % (length, len(data) - 28))
    return list(words), bytes(data[28:28 + length])


# --- codec stages -----------------------------------------------------------

def _aes(key):
    return Cipher(algorithms.AES(bytes(key)), modes.ECB())


def _stage(flags, original, output):
    return struct.pack("<4I", flags, original, 0, 0) + u32(len(output)) + output


def encrypt(data, key):
    """ECB over the data zero-padded to whole blocks, always one block more
    when the length is already a multiple of 16."""
    padded = bytes(data) + bytes(16 - len(data) % 16)
    enc = _aes(key).encryptor()
    return enc.update(padded) + enc.finalize()


def decrypt(data, key):
    dec = _aes(key).decryptor()
    return dec.update(bytes(data)) + dec.finalize()


def deflate_sync(data):
    """A zlib stream flushed with Z_SYNC_FLUSH and never finished."""
    c = zlib.compressobj()
    return c.compress(bytes(data)) + c.flush(zlib.Z_SYNC_FLUSH)


def encode_payload(rec, key, encrypt_on=True, compress_on=False):
    rec = bytes(rec)
    if compress_on:
        inner = _stage(CODEC_ZLIB, len(rec), deflate_sync(rec))
    else:
        inner = _stage(0, len(rec), rec)
    if encrypt_on:
        return _stage(CODEC_AES, len(inner), encrypt(inner, key))
    return _stage(0, len(inner), inner)


def _read_stage(data):
    if len(data) < 20:
        raise WireError("stage of %d bytes" % len(data))
    flags, original, _, _ = struct.unpack_from("<4I", data, 0)
    m = read_u32(data, 16)
    return flags, original, m, data[20:]


def decode_payload(payload, key, max_length=8 * 1024 * 1024):
    flags, original, m, rest = _read_stage(bytes(payload))
    if flags & CODEC_AES:
        if m != len(rest) or m < original or m % 16:
            raise WireError("cipher length %d, %d bytes left, original %d" % (m, len(rest), original))
        rest = decrypt(rest, key)[:original]
    elif flags:
        raise WireError("encrypt stage flags %#x" % flags)
    flags, original, m, rest = _read_stage(rest)
    if flags & CODEC_ZLIB:
        if m != len(rest):
            raise WireError("compressed length %d, %d bytes left" % (m, len(rest)))
        d = zlib.decompressobj()
        rest = d.decompress(rest, max_length + 1)
        if len(rest) != original:
            raise WireError("inflated %d bytes, header says %d" % (len(rest), original))
    elif flags:
        raise WireError("compress stage flags %#x" % flags)
    return rest


# --- chunks and frames ------------------------------------------------------

def split_chunks(payload, max_chunk=MAX_CHUNK):
    payload = bytes(payload)
    return [payload[i:i + max_chunk] for i in range(0, len(payload), max_chunk)]


def frame(chunk, frame_type, chunk_serial, message_serial, index, last,
          reply_expected=0, crc=True):
    header = bytearray(FRAME_HEADER)
    struct.pack_into("<I", header, _TYPE, frame_type)
    struct.pack_into("<I", header, _CHUNK_SERIAL, chunk_serial)
    struct.pack_into("<I", header, _MESSAGE_SERIAL, message_serial)
    struct.pack_into("<I", header, _INDEX, index)
    struct.pack_into("<I", header, _LAST, 1 if last else 0)
    struct.pack_into("<I", header, _REPLY_EXPECTED, reply_expected)
    out = bytearray(u32(56 + len(chunk)) + header + u32(len(chunk)) + bytes(chunk))
    if crc:
        value = zlib.crc32(bytes(out)) & 0xFFFFFFFF
        struct.pack_into("<I", out, 4 + _CRC, value)
        struct.pack_into("<I", out, 4 + _CRC_FLAG, 1)
    return bytes(out)


def message_frames(payload, frame_type, message_serial, first_chunk_serial,
                   reply_expected=0, crc=True, max_chunk=MAX_CHUNK):
    chunks = split_chunks(payload, max_chunk)
    return [frame(c, frame_type, first_chunk_serial + i, message_serial, i + 1,
                  i == len(chunks) - 1, reply_expected, crc)
            for i, c in enumerate(chunks)]


def valid_length(length, max_chunk=MAX_CHUNK):
    return length == 24 or 57 <= length <= max_chunk + 56


class Frame:
    """One received frame. crc_flag is the flag as sent."""

    def __init__(self, body):
        self.length = len(body)
        (self.type, self.chunk_serial, self.crc_flag, self.crc) = struct.unpack_from("<4I", body, 0)
        self.message_serial = read_u32(body, _MESSAGE_SERIAL)
        self.index = read_u32(body, _INDEX)
        self.last = read_u32(body, _LAST)
        self.reply_expected = read_u32(body, _REPLY_EXPECTED)
        n = read_u32(body, FRAME_HEADER)
        if n != len(body) - 56:
            raise WireError("chunk length %d in a frame of L=%d" % (n, len(body)))
        self.chunk = bytes(body[56:])

    def describe(self):
        return "%d:%d:%d:%d:%d:%d:%d:%d" % (self.type, self.chunk_serial, self.message_serial,
                                            self.index, self.last, self.reply_expected,
                                            self.crc_flag, len(self.chunk))


def check_crc(whole):
    """whole = the L + 4 bytes of a frame. Checked only when its flag is set."""
    flag = read_u32(whole, 4 + _CRC_FLAG)
    if not flag:
        return True
    stored = read_u32(whole, 4 + _CRC)
    zeroed = bytearray(whole)
    struct.pack_into("<II", zeroed, 4 + _CRC_FLAG, 0, 0)
    return (zlib.crc32(bytes(zeroed)) & 0xFFFFFFFF) == stored


class FrameReader:
    """Cuts frames out of a byte stream. take() returns the frames that are
    complete; a bad length or CRC raises WireError (the stream is then lost)."""

    def __init__(self, max_chunk=MAX_CHUNK):
        self.max_chunk = max_chunk
        self.data = bytearray()

    def feed(self, data):
        self.data += data

    def take(self):
        frames = []
        while len(self.data) >= 4:
            length = read_u32(self.data, 0)
            if not valid_length(length, self.max_chunk) or length == 24:
                raise WireError("frame length word %d" % length)
            if len(self.data) < length + 4:
                break
            whole = bytes(self.data[:length + 4])
            del self.data[:length + 4]
            if not check_crc(whole):
                raise WireError("CRC mismatch in frame %s" % Frame(whole[4:]).describe())
            frames.append(Frame(whole[4:]))
        return frames


class Message:
    def __init__(self, first, payload):
        self.type = first.type
        self.serial = first.message_serial
        self.reply_expected = first.reply_expected
        self.payload = payload
        self.id = None
        self.header = None
        self.body = None

    def decode(self, key):
        self.header, self.body = parse_record(decode_payload(self.payload, key))
        self.id = self.header[1]
        return self


class Assembler:
    """Joins the frames of one sender into messages. The client sends its
    frames strictly in order, so anything else is a protocol error here."""

    def __init__(self):
        self.first = None
        self.chunks = []

    def add(self, f):
        if f.type not in (FRAME_MESSAGE, FRAME_REPLY) or f.message_serial == 0:
            raise WireError("bad frame %s" % f.describe())
        if self.first is None:
            if f.index != 1:
                raise WireError("message starts at index %d" % f.index)
            self.first = f
        elif f.message_serial != self.first.message_serial or f.index != len(self.chunks) + 1:
            raise WireError("frame %s inside message %d" % (f.describe(), self.first.message_serial))
        self.chunks.append(f.chunk)
        if not f.last:
            return None
        done = Message(self.first, b"".join(self.chunks))
        self.first = None
        self.chunks = []
        return done


def pattern(n):
    """The body of a pattern message: byte i is i mod 251."""
    return bytes(i % 251 for i in range(n))
