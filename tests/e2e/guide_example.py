#!/usr/bin/python3
"""The example of the guide's "A first scene" compiles as a game's entry,
marked [GameEntry], against pelko's C# API as a game's own assembly does."""

import argparse
import os
import subprocess
import sys
import tempfile


def example(page):
    """The first indented code block after the section's heading that holds
    C# (any before it would be commands or output)."""
    lines = open(page, encoding="utf-8").read().splitlines()
    start = lines.index("## A first scene")
    blocks, block = [], []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if line.startswith("    ") or (block and not line.strip()):
            block.append(line[4:])
        elif block:
            blocks.append("\n".join(block).strip() + "\n")
            block = []
    if block:
        blocks.append("\n".join(block).strip() + "\n")
    return next((code for code in blocks if "class " in code), "")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, help="the guide's page on game objects and components")
    parser.add_argument("--mcs", required=True)
    parser.add_argument("--api", required=True, help="pelko's C# API, the Pelko.dll that game projects reference")
    arguments = parser.parse_args()
    code = example(arguments.page)
    if "[GameEntry]" not in code:
        sys.exit(f"the guide's example marks no entry with [GameEntry]:\n{code}")
    with tempfile.TemporaryDirectory(prefix="pelko-guide-") as folder:
        source = os.path.join(folder, "Example.cs")
        with open(source, "w", encoding="utf-8") as file:
            file.write(code)
        result = subprocess.run([arguments.mcs, "-nologo", "-warnaserror+", "-target:library", "-unsafe+",
                                 "-r:" + arguments.api, "-out:" + os.path.join(folder, "Game.dll"), source])
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
