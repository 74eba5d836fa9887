#!/usr/bin/python3
# Writes random AES-ECB cases made by an independent AES (python3-cryptography)
# for the cipher tests to check against: one case per line,
#   <key bits> <32-byte key hex> <plain hex or -> <cipher hex>
# where the cipher text is that of the plain text padded with zeros to one
# block more than its whole blocks, under the first 4 * ceil(bits / 32) key
# bytes. Usage: aes-reference-vectors.py OUT [COUNT] [SEED]
import os
import random
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def key_bits(rng):
    low, high = rng.choice([(97, 128), (161, 192), (225, 256)])
    return rng.choice([low, high, rng.randint(low, high)])


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else int.from_bytes(os.urandom(4), "little")
    rng = random.Random(seed)
    lines = ["# seed %d" % seed]
    for _ in range(count):
        bits = key_bits(rng)
        key = bytes(rng.getrandbits(8) for _ in range(32))
        plain = bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 200)))
        padded = plain + bytes(len(plain) - len(plain) % 16 + 16 - len(plain))
        encryptor = Cipher(algorithms.AES(key[: 4 * ((bits + 31) // 32)]), modes.ECB()).encryptor()
        cipher = encryptor.update(padded) + encryptor.finalize()
        lines.append("%d %s %s %s" % (bits, key.hex(), plain.hex() or "-", cipher.hex()))
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, out)
    print("wrote %d cases with seed %d to %s" % (count, seed, out))


main()
