"""The values the client shares with the server and the hall, read from the
client's own source file (framework/SharedValues.cpp), never copied here."""

import os
import re

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "framework", "SharedValues.cpp")
KEY_BYTES = 16  # of each 128-byte table, the cipher takes a 128-bit key


def _text():
    with open(SOURCE, encoding="ascii") as f:
        return f.read()


def table(name):
    """The 128 bytes of the table called name."""
    m = re.search(r"const BYTE %s\[SHARED_KEY_TABLE_SIZE\] = \{([^}]*)\};" % re.escape(name), _text())
    if not m:
        raise ValueError("no table %s in %s" % (name, SOURCE))
    data = bytes(int(x, 16) for x in re.findall(r"0x([0-9a-fA-F]{2})", m.group(1)))
    if len(data) != 128:
        raise ValueError("table %s holds %d bytes" % (name, len(data)))
    return data


def packet_key():
    return table("kPacketKey")[:KEY_BYTES]


def hall_key():
    return table("kHallKey")[:KEY_BYTES]


def whitelist_key():
    return table("kWhitelistKey")[:KEY_BYTES]


def greeting():
    """The start block's text with its NUL (21 bytes)."""
    m = re.search(r'const char kGreeting\[SHARED_GREETING_LENGTH \+ 1\] = "([^"]*)";', _text())
    if not m or len(m.group(1)) != 20:
        raise ValueError("no 20-character greeting in %s" % SOURCE)
    return m.group(1).encode("ascii") + b"\0"


if __name__ == "__main__":
    print("packet", packet_key().hex())
    print("hall", hall_key().hex())
    print("whitelist", whitelist_key().hex())
    print("greeting", greeting().hex())
