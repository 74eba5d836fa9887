"""The framework's notifications, pushed to the current client on a test's
request (installed with the framework module, or "load notices"):

  notify NAME KEY=VALUE...   -> ok CODE LENGTH   pushes one notification

Numbers are decimal; texts are hex bytes (code page 936, "-" for none) and
get their NUL; lists are comma-separated. Fields not given are 0.

  table-over       chair forced score silver   (the player who left; forced 1: a forced exit)
  player-left      uid chair table
  player-entered   uid chair table portrait silver level score seconds name second
  watcher-left     uid
  hall-forward     value
  random-table     table ids (a,b,...) names (hex,hex,...) data (hex, the game's bytes after the entries)
  players-update   entries (uid:score:silver:level:titlehex,...)
  silver-short | score-short | score-over-limit   uid
  total-rounds-over uid limit
  table-rounds-over limit
  out-of-hours     periods (830-1200,1400-2230)
  server-text      text
  game-result      text (message|URL)
  chat             uid text
  chat-message     uid type text
  call-player      caller callee

Run as a script (notices.py NAME KEY=VALUE...) it prints the body in hex.
"""

import struct
import sys

CODES = {
    "call-player": 201200,
    "chat": 201210,
    "table-over": 211000,
    "player-left": 211010,
    "player-entered": 211011,
    "watcher-left": 211020,
    "hall-forward": 211025,
    "random-table": 211028,
    "players-update": 211030,
    "silver-short": 211110,
    "score-short": 211130,
    "score-over-limit": 211132,
    "total-rounds-over": 211134,
    "table-rounds-over": 211136,
    "out-of-hours": 211137,
    "server-text": 211138,
    "chat-message": 211200,
    "game-result": 211410,
}

ENTRY_SIZE = 136


def unhex(text):
    return b"" if text in ("", "-") else bytes.fromhex(text)


def ints(size, fields):
    out = bytearray(size)
    for offset, value in fields:
        struct.pack_into("<i", out, offset, value)
    return out


def text_at(offset, text):
    return bytes(offset) + text + b"\0"


def fixed_text(text, size):
    """The text in a field of size bytes, cut to leave its NUL."""
    return text[:size - 1] + bytes(size - min(len(text), size - 1))


def player_entry(a, uid=None, chair=None):
    """A PlayerEntry: the server's record of a seated player."""
    out = ints(ENTRY_SIZE, [
        (0, a.num("uid") if uid is None else uid),
        (12, a.num("table")),
        (16, a.num("chair") if chair is None else chair),
        (24, a.num("portrait")),
        (84, a.num("silver")),
        (88, a.num("level")),
        (92, a.num("score")),
        (116, a.num("seconds")),
    ])
    out[36:68] = fixed_text(a.text("name"), 32)
    out[68:84] = fixed_text(a.text("second"), 16)
    return bytes(out)


class Args:
    def __init__(self, pairs):
        self.values = {}
        for pair in pairs:
            key, sep, value = pair.partition("=")
            if not sep:
                raise ValueError("not KEY=VALUE: %r" % pair)
            self.values[key] = value

    def num(self, key):
        return int(self.values.get(key, "0"))

    def text(self, key):
        return unhex(self.values.get(key, "-"))

    def items(self, key):
        value = self.values.get(key, "")
        return value.split(",") if value else []


def random_table(a):
    ids = [int(x) for x in a.items("ids")]
    names = a.items("names")
    head = bytearray(64)
    struct.pack_into("<ii", head, 4, a.num("table"), len(ids))
    for i, uid in enumerate(ids):
        struct.pack_into("<i", head, 12 + 4 * i, uid)
    out = bytes(head)
    for i, uid in enumerate(ids):
        seat = Args(["uid=%d" % uid, "chair=%d" % i, "table=%d" % a.num("table"),
                     "name=" + (names[i] if i < len(names) else ("r%d" % uid).encode().hex())])
        out += player_entry(seat)
    return out + a.text("data")


def players_update(a):
    entries = a.items("entries")
    out = bytearray(ints(20, [(0, len(entries))]))
    for item in entries:
        uid, score, silver, level, title = item.split(":")
        entry = ints(52, [(0, int(uid)), (8, int(score)), (12, int(silver)), (16, int(level))])
        entry[20:52] = fixed_text(unhex(title), 32)
        out += entry
    return bytes(out)


def out_of_hours(a):
    periods = [p.split("-") for p in a.items("periods")]
    out = ints(92, [(8, len(periods))])
    for i, (start, end) in enumerate(periods):
        struct.pack_into("<i", out, 28 + 4 * i, int(start))
        struct.pack_into("<i", out, 60 + 4 * i, int(end))
    return bytes(out)


BUILDERS = {
    "table-over": lambda a: bytes(ints(28, [(4, a.num("chair")), (8, a.num("forced")), (20, a.num("score")),
                                            (24, a.num("silver"))])),
    "player-left": lambda a: bytes(ints(32, [(0, a.num("uid")), (4, a.num("chair")), (28, a.num("table"))])),
    "player-entered": player_entry,
    "watcher-left": lambda a: bytes(ints(4, [(0, a.num("uid"))])),
    "hall-forward": lambda a: bytes(ints(4, [(0, a.num("value"))])),
    "random-table": random_table,
    "players-update": players_update,
    "silver-short": lambda a: bytes(ints(4, [(0, a.num("uid"))])),
    "score-short": lambda a: bytes(ints(4, [(0, a.num("uid"))])),
    "score-over-limit": lambda a: bytes(ints(4, [(0, a.num("uid"))])),
    "total-rounds-over": lambda a: bytes(ints(16, [(0, a.num("uid")), (12, a.num("limit"))])),
    "table-rounds-over": lambda a: bytes(ints(12, [(8, a.num("limit"))])),
    "out-of-hours": out_of_hours,
    "server-text": lambda a: text_at(8, a.text("text")),
    "game-result": lambda a: text_at(32, a.text("text")),
    "chat": lambda a: bytes(ints(48, [(0, a.num("uid"))])) + a.text("text") + b"\0",
    "chat-message": lambda a: bytes(ints(36, [(0, a.num("uid")), (8, a.num("type"))])) + a.text("text") + b"\0",
    "call-player": lambda a: bytes(ints(40, [(0, a.num("caller")), (16, a.num("callee"))])),
}


def build(name, pairs):
    """(code, body) of the named notification."""
    if name not in BUILDERS:
        raise ValueError("unknown notification %r" % name)
    try:
        return CODES[name], BUILDERS[name](Args(pairs))
    except struct.error as e:  # more entries than the layout has room for
        raise ValueError(str(e))


def install(server):
    def notify(words):
        code, body = build(words[1], words[2:])
        server.client().push(code, body)
        return "ok %d %d" % (code, len(body))
    server.commands["notify"] = notify


if __name__ == "__main__":
    code, body = build(sys.argv[1], sys.argv[2:])
    print(code, body.hex() if body else "-")
