#!/usr/bin/env python3
"""Runs the art generator twice into fresh folders and fails unless both runs
write exactly the files it lists, byte for byte the same."""
import filecmp
import os
import subprocess
import sys
import tempfile


def run(generator, out):
    subprocess.run([sys.executable, generator, out], check=True, timeout=100)
    found = set()
    for folder, _, files in os.walk(out):
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), out))
    return found


def main(generator):
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        listed = subprocess.run([sys.executable, generator, "--list", a], check=True, capture_output=True,
                                text=True, timeout=100).stdout.split()
        expected = {os.path.relpath(p, a) for p in listed}
        first, second = run(generator, a), run(generator, b)
        if not expected or first != expected or second != expected:
            print("files written differ from the list: %s" % sorted(first ^ expected | second ^ expected))
            return 1
        differing = [n for n in sorted(expected) if not filecmp.cmp(os.path.join(a, n), os.path.join(b, n), False)]
        if differing:
            print("not the same bytes twice: %s" % differing)
            return 1
        print("%d files, the same bytes in both runs" % len(expected))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
